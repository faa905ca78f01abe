#pragma once

#include "geometry/niPoint3.h"
#include "image/niImage.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace niTypes {

class niLoadWarnings;
class niTextWriter;

// One material of an MTL file.
struct niMtlMaterial
{
    std::string textureFile;
    niPoint3<float> ambient{1, 1, 1};
    niPoint3<float> diffuse{1, 1, 1};
    niPoint3<float> specular{1, 1, 1};
    // The "map_Kd" image when it loaded.
    std::shared_ptr<niImage<unsigned char>> image;
};

using niMtlMaterials = std::map<std::string, niMtlMaterial>;

// Reads the materials of an MTL file and their "map_Kd" images (relative to the MTL file's
// folder, '\\' read as a folder separator). A material block runs from its "newmtl" line to the
// first empty line or the next "newmtl" line; keywords may be followed by any blanks and tabs,
// names are trimmed. Images that cannot be read go to warnings. False when the file cannot be
// opened.
bool readMtl(const std::string& path, niMtlMaterials& materials, niLoadWarnings* warnings = nullptr);

// Writes an MTL file with one material "material_<i>" per entry of imageFiles (i counting
// from 0; an empty name gives a material without "map_Kd") and a last material without
// image for the untextured triangles. The file is finished in out but not yet committed
// (niTextWriter::commit replaces an earlier file); false when it cannot be written.
bool writeMtl(const std::string& path, const std::vector<std::string>& imageFiles, niTextWriter& out);

// The name of the i-th material of files written here.
std::string mtlMaterialName(std::size_t i);

} // namespace niTypes
