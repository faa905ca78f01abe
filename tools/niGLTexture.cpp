/*
 * Turns a byte image into a GL 2D texture and deletes such textures. The caller keeps the handle
 * in name: an upload with 0 creates the texture, later uploads update it in place, and
 * deleteTexture sets it back to 0 so the next upload creates a new one.
 */
#include "tools/niGLTexture.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace niControls {

namespace {

// The GL source format of an image with channels interleaved samples per pixel; 0 for none.
GLenum sourceFormat(int channels)
{
    switch (channels) {
    case 1:
        return GL_LUMINANCE;
    case 2:
        return GL_LUMINANCE_ALPHA;
    case 3:
        return GL_BGR;
    case 4:
        return GL_BGRA;
    default:
        return 0;
    }
}

} // namespace

void uploadTexture(unsigned int& name, const niTypes::niImage<unsigned char>& image)
{
    // Returns before any GL call, so name and the bound texture stay as they were.
    const GLenum format = sourceFormat(image.channels);
    if (image.empty() || image.width <= 0 || image.height <= 0 || format == 0)
        return;
    // GL takes rows of whole pixels only; rows with other padding are packed first.
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * image.channels;
    const unsigned char* pixels = image.data;
    std::vector<unsigned char> packed;
    // Example: width 5 with 3 channels gives rowBytes 15; a rowLength of 16 makes every row get
    // copied into packed, so the rows lie 15 bytes apart.
    if (static_cast<std::size_t>(image.rowLength) != rowBytes) {
        packed.resize(rowBytes * image.height);
        for (int y = 0; y < image.height; ++y)
            std::copy_n(image.row(y), rowBytes, &packed[rowBytes * y]);
        pixels = packed.data();
    }
    // Alignment 1 lets rows like those 15-byte ones be read without padding; a row length of 0
    // makes GL take each row as width pixels.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);

    bool sameSize = false;
    if (name == 0) {
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    } else {
        glBindTexture(GL_TEXTURE_2D, name);
        GLint width = 0;
        GLint height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        // glTexSubImage2D cannot resize a texture, so a size change has to go through
        // glTexImage2D.
        sameSize = width == image.width && height == image.height;
    }
    if (sameSize)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width, image.height, format, GL_UNSIGNED_BYTE, pixels);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, format, GL_UNSIGNED_BYTE,
                     pixels);
    // Puts back the GL default of 4 for later uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

void deleteTexture(unsigned int& name)
{
    if (name != 0)
        glDeleteTextures(1, &name);
    // Reset even when name is already 0, so a second call does nothing.
    name = 0;
}

} // namespace niControls
