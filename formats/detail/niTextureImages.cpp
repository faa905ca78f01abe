/*
 * Reads and writes texture images that sit beside a surface file, named relative to its folder.
 * saveTextureImage picks the first free stem_n.png name and returns it. removeTextureImages
 * deletes those names again, so a failed save can undo the images it had already written.
 */
#include "formats/detail/niTextureImages.h"

#include "formats/detail/niPathText.h"
#include "image/niImageFile.h"
#include "image/niPNGFile.h"

#include <exception>
#include <filesystem>

namespace niTypes {

std::shared_ptr<niImage<unsigned char>> loadTextureFile(const std::filesystem::path& file,
                                                        std::string& reason)
{
    std::error_code error;
    // The error_code overload reports an error as "not a regular file" instead of throwing, and a
    // folder counts as missing too.
    if (!std::filesystem::is_regular_file(file, error)) {
        reason = "the file does not exist";
        return nullptr;
    }
    auto image = std::make_shared<niImage<unsigned char>>();
    try {
        if (loadImage(*image, widePath(file)))
            return image;
        reason = "the image cannot be decoded";
    } catch (const std::exception& exception) {
        // A throw during decoding is reported with its own message.
        reason = exception.what();
    }
    return nullptr;
}

bool saveTextureImage(const niImage<unsigned char>& image, const std::string& surfacePath, std::string& name)
{
    const std::filesystem::path folder = folderOf(surfacePath);
    const std::string stem = stemOf(surfacePath);
    std::error_code error;
    // With mesh_0.png and mesh_1.png present, the name becomes mesh_2.png. A name whose check
    // fails counts as free.
    for (unsigned n = 0;; ++n) {
        name = stem + "_" + std::to_string(n) + ".png";
        if (!std::filesystem::exists(folder / name, error))
            break;
    }
    // widePath is empty for a path that does not convert, and the save then fails.
    return savePNG(image, widePath(folder / name));
}

void removeTextureImages(const std::vector<std::string>& names, const std::string& surfacePath)
{
    const std::filesystem::path folder = folderOf(surfacePath);
    std::error_code ignored;
    for (const std::string& name : names)
        if (!name.empty())
            std::filesystem::remove(folder / name, ignored);
}

} // namespace niTypes
