#pragma once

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

// Removes the PNG images an earlier save left: base.png, or else base_0.png, base_1.png, ...
// up to the first that does not exist. Throws std::filesystem::filesystem_error when a file
// exists but cannot be removed.
void removePlyTextureImages(const std::string& path);

// Saves the whole-surface texture's image, or else every material's image, as PNG; false
// when an image cannot be written.
bool savePlyTextureImages(const niTextureSurface& surface, const std::string& path);

} // namespace niTypes
