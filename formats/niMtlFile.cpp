/*
 * Reads the material blocks of an MTL file into a map by name, and writes an MTL file of numbered
 * white materials with optional texture maps. readMtl finds each newmtl line and hands the stream
 * to readBlock, which reads colours and the diffuse map until an empty line.
 */
#include "formats/niMtlFile.h"

#include "formats/niMakerText.h"
#include "formats/niPathText.h"
#include "formats/niTextScan.h"
#include "formats/niTextWriter.h"
#include "image/niImageFile.h"

#include <filesystem>
#include <fstream>

namespace niTypes {

namespace {

constexpr std::string_view kNewMaterial = "newmtl ";
constexpr std::string_view kTextureMap = "map_Kd ";

bool startsWith(const std::string& line, std::string_view prefix)
{
    return line.compare(0, prefix.size(), prefix) == 0;
}

// Three numbers after a keyword of three characters ("Kd "); the colour stays when they
// cannot be read.
void readColour(const std::string& line, niPoint3<float>& colour)
{
    // Offset 3 passes the two-letter keyword and its blank; the colour is replaced only after all
    // three numbers parse.
    const char* p = line.c_str() + 3;
    const char* end = line.c_str() + line.size();
    niPoint3<float> read;
    for (int i = 0; i < 3; ++i) {
        p = niTextScan::skipBlanks(p);
        if (!niTextScan::number(p, end, read[i]))
            return;
    }
    colour = read;
}

void readTexture(const std::string& line, std::size_t at, const std::filesystem::path& folder,
                 niMtlMaterial& material)
{
    // The name is the rest of the line, blanks included. The image is cleared first, so a later
    // map_Kd line whose image fails to load does not leave an earlier image in place.
    material.textureFile = line.substr(at + kTextureMap.size());
    material.image.reset();
    auto image = std::make_shared<niImage<unsigned char>>();
    if (loadImage(*image, widePath(folder / material.textureFile)))
        material.image = image;
}

// Reads the lines of one material block after its "newmtl" line.
void readBlock(std::istream& in, const std::filesystem::path& folder, niMtlMaterial& material)
{
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // An empty line ends the block; readMtl then skips lines until the next newmtl.
        if (line.empty())
            return;
        if (startsWith(line, "Ka "))
            readColour(line, material.ambient);
        else if (startsWith(line, "Kd "))
            readColour(line, material.diffuse);
        else if (startsWith(line, "Ks "))
            readColour(line, material.specular);
        else if (const std::size_t at = line.find(kTextureMap); at <= 1)
            readTexture(line, at, folder, material);
    }
}

} // namespace

std::string mtlMaterialName(std::size_t i)
{
    return "material_" + std::to_string(i);
}

bool readMtl(const std::string& path, niMtlMaterials& materials)
{
    materials.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::string line;
    while (std::getline(in, line)) {
        if (!startsWith(line, kNewMaterial))
            continue;
        if (line.back() == '\r')
            line.pop_back();
        niMtlMaterial material;
        readBlock(in, folder, material);
        // A repeated name replaces the earlier material.
        materials[line.substr(kNewMaterial.size())] = std::move(material);
    }
    return true;
}

bool writeMtl(const std::string& path, const std::vector<std::string>& imageFiles, niTextWriter& out)
{
    if (!out.open(path))
        return false;
    out << "# " << kMakerText << "\n# " << kMakerWebAddress << "\n\n";
    // One material more than images: the last, number imageFiles.size(), has no map and matches
    // the usemtl line of the faces no texture covers.
    for (std::size_t i = 0; i <= imageFiles.size(); ++i) {
        out << kNewMaterial << mtlMaterialName(i) << "\nKa 1 1 1\nKd 1 1 1\nKs 1 1 1\n";
        if (i < imageFiles.size() && !imageFiles[i].empty())
            out << kTextureMap << imageFiles[i] << '\n';
        out << '\n';
    }
    return out.finish();
}

} // namespace niTypes
