#pragma once

#include "image/niImage.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace niTypes {

// True when the texture has an image with pixel data.
inline bool hasPixels(const std::shared_ptr<niImage<unsigned char>>& image)
{
    return image && !image->empty();
}

// Reads a texture image named in a surface file (BMP, JPEG or PNG by extension); null, with
// the reason, when the file is missing or cannot be decoded.
std::shared_ptr<niImage<unsigned char>> loadTextureFile(const std::filesystem::path& file,
                                                        std::string& reason);

// Saves image as PNG beside the surface file under the name stem + "_" + n + ".png", n the
// smallest number from 0 whose file does not exist yet (existing files are never
// overwritten). name receives the file name without folder, also when the write fails.
bool saveTextureImage(const niImage<unsigned char>& image, const std::string& surfacePath, std::string& name);

// Removes the images saveTextureImage wrote beside the surface file under the given names
// (empty names are skipped), when the save they belong to fails.
void removeTextureImages(const std::vector<std::string>& names, const std::string& surfacePath);

} // namespace niTypes
