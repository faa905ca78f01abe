/*
 * Reads and writes material text files. readMtl reads the file line by line, and splitLine cuts
 * each line into a keyword and a value. A pending material collects Ka, Kd and Ks colours and a
 * map_Kd image. It is stored under its name at a blank line, at the next newmtl line or at the end
 * of the file. writeMtl writes one white material per image name plus one more, each named by
 * mtlMaterialName.
 */
#include "formats/detail/niMtlFile.h"

#include "formats/detail/niMakerText.h"
#include "formats/detail/niTextScan.h"
#include "formats/detail/niTextWriter.h"
#include "formats/detail/niTextureImages.h"
#include "formats/niLoadWarnings.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>

namespace niTypes {

namespace {

// The trailing blank lets writeMtl stream the material name straight after the keyword.
constexpr std::string_view kNewMaterial = "newmtl ";
constexpr std::string_view kTextureMap = "map_Kd ";

bool isBlank(char c)
{
    // '\r' counts as blank because getline on a binary stream leaves the '\r' of a Windows line
    // end in the line.
    return c == ' ' || c == '\t' || c == '\r';
}

// A line split into its keyword and the value after it, both without surrounding blanks.
struct MtlLine
{
    std::string_view keyword;
    std::string value;
};

MtlLine splitLine(const std::string& line)
{
    std::size_t first = 0;
    while (first < line.size() && isBlank(line[first]))
        ++first;
    std::size_t keywordEnd = first;
    while (keywordEnd < line.size() && !isBlank(line[keywordEnd]))
        ++keywordEnd;
    std::size_t valueStart = keywordEnd;
    while (valueStart < line.size() && isBlank(line[valueStart]))
        ++valueStart;
    std::size_t valueEnd = line.size();
    while (valueEnd > valueStart && isBlank(line[valueEnd - 1]))
        --valueEnd;
    // keyword views the caller's line, so it is only valid while that string lives. For example, "
    // Kd 1 0 0 \r" gives keyword "Kd" and value "1 0 0".
    return {std::string_view(line).substr(first, keywordEnd - first),
            line.substr(valueStart, valueEnd - valueStart)};
}

// Three numbers; the colour stays when they cannot be read.
void readColour(const std::string& value, niPoint3<float>& colour)
{
    const char* p = value.c_str();
    const char* end = p + value.size();
    // The numbers go into a temporary, so a short line such as "Kd 1 0" leaves the colour
    // unchanged.
    niPoint3<float> read;
    for (int i = 0; i < 3; ++i) {
        p = niTextScan::skipBlanks(p);
        if (!niTextScan::number(p, end, read[i]))
            return;
    }
    colour = read;
}

// Files made on Windows name images with '\\' between folders.
void readTexture(std::string name, const std::filesystem::path& folder, niMtlMaterial& material,
                 niLoadWarnings* warnings)
{
    std::replace(name.begin(), name.end(), '\\', '/');
    // textureFile keeps the name even when the image fails to load.
    material.textureFile = name;
    std::string reason;
    material.image = loadTextureFile(folder / name, reason);
    if (!material.image)
        warn(warnings, niLoadWarningKind::TextureUnreadable, name, reason);
}

} // namespace

std::string mtlMaterialName(std::size_t i)
{
    return "material_" + std::to_string(i);
}

bool readMtl(const std::string& path, niMtlMaterials& materials, niLoadWarnings* warnings)
{
    materials.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // store moves the pending material into materials, replacing an earlier one of the same name.
    // It then resets current, so that later lines are skipped by the !current branch until the
    // next newmtl.
    std::optional<std::pair<std::string, niMtlMaterial>> current;
    const auto store = [&] {
        if (current)
            materials[current->first] = std::move(current->second);
        current.reset();
    };
    std::string line;
    while (std::getline(in, line)) {
        const MtlLine parts = splitLine(line);
        if (parts.keyword == "newmtl") {
            store();
            current.emplace(parts.value, niMtlMaterial());
        } else if (parts.keyword.empty()) {
            store();
        } else if (!current) {
            continue;
        } else if (parts.keyword == "Ka") {
            readColour(parts.value, current->second.ambient);
        } else if (parts.keyword == "Kd") {
            readColour(parts.value, current->second.diffuse);
        } else if (parts.keyword == "Ks") {
            readColour(parts.value, current->second.specular);
        } else if (parts.keyword == "map_Kd" && !parts.value.empty()) {
            readTexture(parts.value, folder, current->second, warnings);
        }
    }
    store();
    return true;
}

bool writeMtl(const std::string& path, const std::vector<std::string>& imageFiles, niTextWriter& out)
{
    if (!out.open(path))
        return false;
    out << "# " << kMakerText << "\n# " << kMakerWebAddress << "\n\n";
    // The loop includes i == size for the last, untextured material. For example, two images give
    // material_0 and material_1 with maps and material_2 without one.
    for (std::size_t i = 0; i <= imageFiles.size(); ++i) {
        out << kNewMaterial << mtlMaterialName(i) << "\nKa 1 1 1\nKd 1 1 1\nKs 1 1 1\n";
        if (i < imageFiles.size() && !imageFiles[i].empty())
            out << kTextureMap << imageFiles[i] << '\n';
        out << '\n';
    }
    // The result of finish only; replacing an earlier file is left to the caller's commit.
    return out.finish();
}

} // namespace niTypes
