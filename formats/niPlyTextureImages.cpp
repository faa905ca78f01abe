#include "formats/niPlyTextureImages.h"

#include "geometry/niTextureSurface.h"
#include "image/niImageFile.h"
#include "image/niPNGFile.h"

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

void removePlyTextureImages(const std::string& path)
{
    const std::filesystem::path base = imageBase(path);
    if (std::filesystem::remove(withSuffix(base, ".png")))
        return;
    int i = 0;
    while (std::filesystem::remove(withSuffix(base, "_" + std::to_string(i) + ".png")))
        ++i;
}

bool savePlyTextureImages(const niTextureSurface& surface, const std::string& path)
{
    const std::filesystem::path base = imageBase(path);
    const niTextureMaterial& whole = surface.wholeTexture();
    if (surface.hasWholeTexture() && whole.image && !whole.image->empty())
        return savePNG(*whole.image, withSuffix(base, ".png").wstring());
    const std::vector<niTextureMaterial>& materials = surface.materials();
    for (std::size_t i = 0; i < materials.size(); ++i) {
        const auto& image = materials[i].image;
        if (image && !image->empty() &&
            !savePNG(*image, withSuffix(base, "_" + std::to_string(i) + ".png").wstring()))
            return false;
    }
    return true;
}

} // namespace niTypes
