/*
 * Saves a texture image as a PNG beside a surface file under the first free numbered name, and
 * deletes such images again by name.
 */
#include "formats/niTextureImages.h"

#include "formats/niPathText.h"
#include "image/niPNGFile.h"

#include <filesystem>

namespace niTypes {

bool saveTextureImage(const niImage<unsigned char>& image, const std::string& surfacePath, std::string& name)
{
    const std::filesystem::path folder = folderOf(surfacePath);
    const std::string stem = stemOf(surfacePath);
    std::error_code error;
    // For a surface scan.wrl the names tried are scan_0.png, scan_1.png and so on; a check that
    // fails counts as absent and ends the search.
    for (unsigned n = 0;; ++n) {
        name = stem + "_" + std::to_string(n) + ".png";
        if (!std::filesystem::exists(folder / name, error))
            break;
    }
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
