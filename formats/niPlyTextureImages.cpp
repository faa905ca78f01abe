#include "formats/niPlyTextureImages.h"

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
    return std::filesystem::path(path).replace_extension();
}

std::filesystem::path withSuffix(const std::filesystem::path& base, const std::string& suffix)
{
    std::filesystem::path name = base;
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

} // namespace

void loadPlyTextureImages(niTextureSurface& surface, const std::string& path)
{
    const std::filesystem::path base = imageBase(path);
    if (surface.hasWholeTexture()) {
        surface.wholeTexture().image = loadFirstImage(base);
        return;
    }
    std::vector<niTextureMaterial>& materials = surface.materials();
    for (std::size_t m = 0; m < materials.size(); ++m) {
        std::shared_ptr<Image> image;
        if (materials.size() == 1)
            image = loadFirstImage(base);
        if (!image)
            image = loadFirstImage(withSuffix(base, "_" + std::to_string(m)));
        materials[m].image = image;
    }
}

void removePlyTextureImages(const std::string& path, const std::vector<std::filesystem::path>& kept)
{
    const auto removeUnlessKept = [&kept](const std::filesystem::path& image) {
        std::error_code error;
        if (!std::filesystem::exists(image, error))
            return false;
        // The save itself is done: an image that stays costs nothing but room.
        if (std::find(kept.begin(), kept.end(), image) == kept.end())
            std::filesystem::remove(image, error);
        return true;
    };
    const std::filesystem::path base = imageBase(path);
    if (removeUnlessKept(withSuffix(base, ".png")))
        return;
    int i = 0;
    while (removeUnlessKept(withSuffix(base, "_" + std::to_string(i) + ".png")))
        ++i;
}

bool savePlyTextureImages(const niTextureSurface& surface, const std::string& path,
                          std::vector<std::filesystem::path>& written)
{
    const std::filesystem::path base = imageBase(path);
    const auto save = [&written](const niImage<unsigned char>& image, const std::filesystem::path& name) {
        written.push_back(name);
        return savePNG(image, name.wstring());
    };
    const niTextureMaterial& whole = surface.wholeTexture();
    if (surface.hasWholeTexture() && whole.image && !whole.image->empty())
        return save(*whole.image, withSuffix(base, ".png"));
    const std::vector<niTextureMaterial>& materials = surface.materials();
    for (std::size_t i = 0; i < materials.size(); ++i) {
        const auto& image = materials[i].image;
        if (image && !image->empty() && !save(*image, withSuffix(base, "_" + std::to_string(i) + ".png")))
            return false;
    }
    return true;
}

} // namespace niTypes
