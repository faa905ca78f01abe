/*
 * Finds, loads, saves and removes the texture images of a PLY file, naming them after the file's
 * path without its extension. Loading fills the whole-surface texture when there is one, otherwise
 * each material. For each it tries the named image first, then names built from the base in PNG,
 * JPEG and BMP order, and reports every texture left without an image. Saving writes base.png or
 * base_i.png and lists each name it tries. Removal probes the same names, so a caller can clear
 * the images an earlier save left while keeping the ones just written.
 */
#include "formats/detail/niPlyTextureImages.h"

#include "formats/detail/niTextureImages.h"
#include "formats/niLoadWarnings.h"
#include "geometry/niTextureSurface.h"
#include "image/niImageFile.h"
#include "image/niPNGFile.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace niTypes {

namespace {

using Image = niImage<unsigned char>;

std::filesystem::path imageBase(const std::string& path)
{
    // With no argument, replace_extension drops the extension: "a/mesh.ply" gives "a/mesh", and a
    // name without an extension stays unchanged.
    return std::filesystem::path(path).replace_extension();
}

std::filesystem::path withSuffix(const std::filesystem::path& base, const std::string& suffix)
{
    std::filesystem::path name = base;
    // += appends to the name's text with no separator, unlike /: "a/mesh" plus "_0" gives
    // "a/mesh_0".
    name += suffix;
    return name;
}

// The first of base + ".png", ".jpg", ".bmp" that loads; null when none does.
std::shared_ptr<Image> loadFirstImage(const std::filesystem::path& base)
{
    for (const char* extension : {".png", ".jpg", ".bmp"}) {
        auto image = std::make_shared<Image>();
        if (loadImage(*image, withSuffix(base, extension).wstring()))
            return image;
    }
    return nullptr;
}

// The image of one texture: the named one, else the first of base + ".png", ".jpg", ".bmp"
// that loads (first those of the file's own name when own is set). A texture left without
// image is reported under the name it was looked for by.
std::shared_ptr<Image> loadTextureImage(const std::filesystem::path& base, const std::string& named, bool own,
                                        const std::string& suffix, niLoadWarnings* warnings)
{
    // This is the reason given when no name was supplied. When a named file fails, loadTextureFile
    // replaces it, and that reason is the one reported if the search by file name also fails.
    std::string reason = "no image file beside the surface file";
    if (!named.empty())
        if (auto image = loadTextureFile(base.parent_path() / named, reason))
            return image;
    // own is set only for a lone material, so "mesh.png" is tried before "mesh_0.png".
    if (own)
        if (auto image = loadFirstImage(base))
            return image;
    // For the whole texture the suffix is empty, so this tries the base itself. For material 2 it
    // tries base_2 with .png, .jpg and .bmp.
    if (auto image = loadFirstImage(withSuffix(base, suffix)))
        return image;
    // For example, an unnamed material 1 of "a/mesh.ply" is reported as "mesh_1.png".
    const std::string looked = named.empty() ? withSuffix(base, suffix + ".png").filename().string() : named;
    warn(warnings, niLoadWarningKind::TextureUnreadable, looked, reason);
    return nullptr;
}

} // namespace

void loadPlyTextureImages(niTextureSurface& surface, const std::string& path,
                          const std::vector<std::string>& namedImages, niLoadWarnings* warnings)
{
    const std::filesystem::path base = imageBase(path);
    const auto nameOf = [&](std::size_t i) {
        // Fewer names than textures is allowed; the textures past the end count as unnamed.
        return i < namedImages.size() ? namedImages[i] : std::string();
    };
    // A whole-surface texture takes precedence, and the materials are then left without loaded
    // images.
    if (surface.hasWholeTexture()) {
        surface.wholeTexture().image = loadTextureImage(base, nameOf(0), false, "", warnings);
        return;
    }
    std::vector<niTextureMaterial>& materials = surface.materials();
    for (std::size_t m = 0; m < materials.size(); ++m)
        materials[m].image =
            loadTextureImage(base, nameOf(m), materials.size() == 1, "_" + std::to_string(m), warnings);
}

void removePlyTextureImages(const std::string& path, const std::vector<std::filesystem::path>& kept)
{
    const auto removeUnlessKept = [&kept](const std::filesystem::path& image) {
        std::error_code error;
        // The first name that does not exist ends the probing. When exists reports an error, the
        // name counts as missing.
        if (!std::filesystem::exists(image, error))
            return false;
        // The save itself is done: an image that stays costs nothing but room.
        if (std::find(kept.begin(), kept.end(), image) == kept.end())
            std::filesystem::remove(image, error);
        // The function returns true for a kept file or one that could not be removed, so the
        // numbered probing continues past it.
        return true;
    };
    const std::filesystem::path base = imageBase(path);
    // Once base.png exists, the numbered names are not looked at.
    if (removeUnlessKept(withSuffix(base, ".png")))
        return;
    int i = 0;
    // The probing stops at the first gap: with base_0.png and base_2.png present, only base_0.png
    // is handled.
    while (removeUnlessKept(withSuffix(base, "_" + std::to_string(i) + ".png")))
        ++i;
}

bool savePlyTextureImages(const niTextureSurface& surface, const std::string& path,
                          std::vector<std::filesystem::path>& written)
{
    const std::filesystem::path base = imageBase(path);
    const auto save = [&written](const niImage<unsigned char>& image, const std::filesystem::path& name) {
        // The name is listed before the write, so a file whose write failed is still among the
        // written names.
        written.push_back(name);
        return savePNG(image, name.wstring());
    };
    const niTextureMaterial& whole = surface.wholeTexture();
    // A whole texture without pixels falls through to the materials.
    if (surface.hasWholeTexture() && whole.image && !whole.image->empty())
        return save(*whole.image, withSuffix(base, ".png"));
    const std::vector<niTextureMaterial>& materials = surface.materials();
    for (std::size_t i = 0; i < materials.size(); ++i) {
        const auto& image = materials[i].image;
        // A material without pixels is skipped but keeps its number, so material 2 still goes to
        // base_2.png. The first failed write returns at once, and the files before it stay in the
        // written list.
        if (image && !image->empty() && !save(*image, withSuffix(base, "_" + std::to_string(i) + ".png")))
            return false;
    }
    return true;
}

} // namespace niTypes
