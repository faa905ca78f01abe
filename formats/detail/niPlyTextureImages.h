#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace niTypes {

class niLoadWarnings;
class niTextureSurface;

// Texture images beside a PLY file are named after it: base + ".png" for the whole-surface
// texture (or a single material), base + "_" + i + ".png" for material i, where base is the
// file's path without its extension.

// Loads the images of the surface's textures; a missing or unreadable image leaves its
// texture without one and is reported in warnings. namedImages holds, per texture (the
// whole-surface texture, else each material), the image name a "TextureFile" comment gave,
// relative to the file's folder, or an empty name; a named image is tried first, then
// PNG, JPEG and BMP by the file's name.
void loadPlyTextureImages(niTextureSurface& surface, const std::string& path,
                          const std::vector<std::string>& namedImages, niLoadWarnings* warnings);

// Removes the PNG images an earlier save left, except those in kept: base.png, or else
// base_0.png, base_1.png, ... up to the first that does not exist. An image that cannot be
// removed stays.
void removePlyTextureImages(const std::string& path, const std::vector<std::filesystem::path>& kept);

// Saves the whole-surface texture's image, or else every material's image, as PNG, each
// replacing a file of its name, and lists the files written; false when an image cannot be
// written.
bool savePlyTextureImages(const niTextureSurface& surface, const std::string& path,
                          std::vector<std::filesystem::path>& written);

} // namespace niTypes
