#include "tools/niGLTexture.h"

#include <GL/gl.h>

namespace niControls {

namespace {

GLenum sourceFormat(int channels)
{
    if (channels == 3)
        return GL_BGR;
    if (channels == 4)
        return GL_BGRA;
    return GL_LUMINANCE;
}

} // namespace

void uploadTexture(unsigned int& name, const niTypes::niImage<unsigned char>& image)
{
    if (image.empty() || image.width <= 0 || image.height <= 0)
        return;
    const GLenum format = sourceFormat(image.channels);
    const int pixelSize = format == GL_LUMINANCE ? 1 : image.channels;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, image.rowLength / pixelSize);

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
        sameSize = width == image.width && height == image.height;
    }
    if (sameSize)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width, image.height, format, GL_UNSIGNED_BYTE,
                        image.data);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, format, GL_UNSIGNED_BYTE,
                     image.data);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

void deleteTexture(unsigned int& name)
{
    if (name != 0)
        glDeleteTextures(1, &name);
    name = 0;
}

} // namespace niControls
