/*
 * Finds, loads, saves and removes the image files that go with a PLY surface's textures, all named
 * from the surface path with its extension dropped. Loading fills either the whole-surface texture
 * or each material. For each it tries a named image, then PNG, JPEG and BMP candidates, and
 * reports a texture left without image as a warning. Saving writes PNGs under the same naming, and
 * removal deletes the names a save uses.
 */
#include "formats/niPlyTextureImages.h"

#include "formats/niLoadWarnings.h"
#include "formats/niTextureImages.h"
#include "geometry/niTextureSurface.h"
#include "image/niBMPFile.h"
#include "image/niJPEGFile.h"
#include "image/niPNGFile.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <utility>

namespace niTypes {

namespace {

using Image = niImage<unsigned char>;

// replace_extension() with no argument drops the extension, so "scan/mesh.ply" gives "scan/mesh";
// a path without extension is left as it is.
std::filesystem::path imageBase(const std::string& path)
{
    return std::filesystem::path(path).replace_extension();
}

std::filesystem::path withSuffix(const std::filesystem::path& base, const std::string& suffix)
{
    std::filesystem::path name = base;
    // += appends to the last component without a separator, so "scan/mesh" plus "_0.png" gives
    // "scan/mesh_0.png".
    name += suffix;
    return name;
}

using ImageLoader = bool (*)(Image&, const std::wstring&);

// The first of base + ".png", ".jpg", ".bmp" that loads; null when none does. A file that makes its
// reader throw counts as unreadable.
std::shared_ptr<Image> loadFirstImage(const std::filesystem::path& base)
{
    const std::pair<const char*, ImageLoader> readers[] = {
        {".png", loadPNG}, {".jpg", loadJPEG}, {".bmp", loadBMP}};
    for (const auto& [extension, loader] : readers) {
        // Each reader gets a fresh image, so a partly filled image from a reader that failed or
        // threw is never returned.
        auto image = std::make_shared<Image>();
        try {
            if (loader(*image, withSuffix(base, extension).wstring()))
                return image;
        } catch (const std::exception&) {
        }
    }
    return nullptr;
}

// The image of one texture: the named one, else the first of base + ".png", ".jpg", ".bmp"
// that loads (first those of the file's own name when own is set). A texture left without
// image is reported under the name it was looked for by.
std::shared_ptr<Image> loadTextureImage(const std::filesystem::path& base, const std::string& named, bool own,
                                        const std::string& suffix, niLoadWarnings* warnings)
{
    // This reason is reported when no image was named; loadTextureFile is given it and can replace
    // it with its own cause, which the warning then carries.
    std::string reason = "no image file beside the surface file";
    if (!named.empty())
        if (auto image = loadTextureFile(base.parent_path() / named, reason))
            return image;
    // own is set for a lone material, letting it pick up base.png, base.jpg and base.bmp before
    // the numbered base_0 candidates.
    if (own)
        if (auto image = loadFirstImage(base))
            return image;
    if (auto image = loadFirstImage(withSuffix(base, suffix)))
        return image;
    // With no named image, material 2 of "mesh.ply" is reported as "mesh_2.png", and the whole
    // texture, whose suffix is empty, as "mesh.png".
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
        // Indices past the end count as unnamed, so namedImages may be shorter than the number of
        // textures.
        return i < namedImages.size() ? namedImages[i] : std::string();
    };
    // A whole-surface texture takes precedence: materials get no images loaded then.
    if (surface.hasWholeTexture()) {
        surface.wholeTexture().image = loadTextureImage(base, nameOf(0), false, "", warnings);
        return;
    }
    std::vector<niTextureMaterial>& materials = surface.materials();
    for (std::size_t m = 0; m < materials.size(); ++m)
        materials[m].image =
            loadTextureImage(base, nameOf(m), materials.size() == 1, "_" + std::to_string(m), warnings);
}

void removePlyTextureImages(const std::string& path)
{
    const std::filesystem::path base = imageBase(path);
    // remove returns false when the file does not exist, so the numbered files are only looked for
    // when base.png is absent.
    if (std::filesystem::remove(withSuffix(base, ".png")))
        return;
    int i = 0;
    // Stops at the first gap: with base_1.png missing, base_2.png and later stay on disk.
    while (std::filesystem::remove(withSuffix(base, "_" + std::to_string(i) + ".png")))
        ++i;
}

bool savePlyTextureImages(const niTextureSurface& surface, const std::string& path)
{
    const std::filesystem::path base = imageBase(path);
    const niTextureMaterial& whole = surface.wholeTexture();
    // The whole texture is written only when it holds a non-empty image; otherwise the materials
    // are tried.
    if (surface.hasWholeTexture() && whole.image && !whole.image->empty())
        return savePNG(*whole.image, withSuffix(base, ".png").wstring());
    const std::vector<niTextureMaterial>& materials = surface.materials();
    for (std::size_t i = 0; i < materials.size(); ++i) {
        const auto& image = materials[i].image;
        // Materials without a non-empty image are skipped but keep their index in the name; the
        // first failed write returns false and leaves earlier files on disk.
        if (image && !image->empty() &&
            !savePNG(*image, withSuffix(base, "_" + std::to_string(i) + ".png").wstring()))
            return false;
    }
    return true;
}

} // namespace niTypes
