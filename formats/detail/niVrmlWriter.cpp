#include "formats/detail/niVrml.h"

#include "formats/detail/niMakerText.h"
#include "formats/detail/niTextWriter.h"
#include "formats/detail/niTextureImages.h"
#include "geometry/niPolySurface.h"

#include <algorithm>

namespace niTypes {

// The arrays of one IndexedFaceSet; empty ones are not written.
struct niVrml::FaceSet
{
    const std::vector<niPoint3<float>>* coordinates = nullptr;
    std::string coordinatesName;
    std::vector<niPoint3<int>> coordIndex;
    const std::vector<niPoint2<float>>* texCoordinates = nullptr;
    const std::vector<niPoint3<float>>* normals = nullptr;
    std::string normalsName;
    std::vector<niPoint3<int>> texCoordIndex;
};

namespace {

void writeIndices(niTextWriter& out, const char* field, const std::vector<niPoint3<int>>& triangles)
{
    out << field << "[\n";
    for (const niPoint3<int>& t : triangles)
        out << t.x << ' ' << t.y << ' ' << t.z << " -1 ";
    out << "]\n";
}

} // namespace

std::string niVrml::newName(const std::string& base)
{
    for (int n = 0;; ++n) {
        std::string name = base + "_" + std::to_string(n);
        if (std::find(m_written.begin(), m_written.end(), name) == m_written.end())
            return name;
    }
}

void niVrml::writeHeader(niTextWriter& out)
{
    out << "#VRML V2.0 utf8 \n\n"
        << "WorldInfo \n{ \n\t info  \"" << makerTextWithAddress() << "\" \n} \n  \n"
        << "NavigationInfo \n{ \n\t type [ \"EXAMINE\" \"ANY\" ]\n\t headlight\tTRUE \n\t speed " << 1.0
        << "\n} \n\n"
        << "Group \n{ \nchildren \n[ \n\nTransform \n{ \ntranslation 0 0 0 \nrotation\t0 0 0 0 \nscale 1 1 1 "
           "\n"
        << "scaleOrientation\t0 0 1 0 \nchildren \n[ \n";
}

// "USE name" for a named array already written (true: nothing more to write), else its DEF.
bool niVrml::writeName(niTextWriter& out, const std::string& name)
{
    if (name.empty())
        return false;
    if (std::find(m_written.begin(), m_written.end(), name) != m_written.end()) {
        out << "USE " << name << " \n";
        return true;
    }
    out << "DEF " << name << ' ';
    m_written.push_back(name);
    return false;
}

// A coordinate or normal node: "USE name" when it was written before, else its points.
void niVrml::writePointNode(niTextWriter& out, const char* field, const std::string& name,
                            const char* opening, const std::vector<niPoint3<float>>& points)
{
    out << field;
    if (writeName(out, name))
        return;
    out << opening;
    for (const niPoint3<float>& p : points)
        out << double(p.x) << ' ' << double(p.y) << ' ' << double(p.z) << ' ';
    out << "]\n}\n";
}

void niVrml::writeFaceSet(niTextWriter& out, const FaceSet& set)
{
    out << "geometry IndexedFaceSet\n{ \nconvex FALSE \nsolid FALSE \n";
    if (!set.coordinates->empty())
        writePointNode(out, "coord ", set.coordinatesName, "Coordinate\n{\npoint [\n", *set.coordinates);
    if (!set.coordIndex.empty())
        writeIndices(out, "coordIndex ", set.coordIndex);
    if (set.texCoordinates && !set.texCoordinates->empty()) {
        out << "texCoord TextureCoordinate\n{\npoint [\n";
        for (const niPoint2<float>& c : *set.texCoordinates)
            out << double(c.x) << ' ' << 1.0 - double(c.y) << ' ';
        out << "]\n}\n";
    }
    if (!set.normals->empty())
        writePointNode(out, "normal ", set.normalsName, "Normal\n{\nvector [\n", *set.normals);
    if (!set.texCoordIndex.empty())
        writeIndices(out, "texCoordIndex ", set.texCoordIndex);
    out << "} \n";
}

// The appearance; an image with pixels is saved as PNG beside the file and named in the URL.
// A failed image write fails the whole save (see write()).
void niVrml::writeAppearance(niTextWriter& out, const std::shared_ptr<niImage<unsigned char>>& image,
                             const std::string& path)
{
    out << "appearance Appearance\n{\nmaterial Material\n{ \ndiffuseColor 1 1 1 \nspecularColor 0 0 0 \n"
        << "emissiveColor 0 0 0 \nshininess 0 \ntransparency 0 \n} \n";
    if (hasPixels(image)) {
        std::string name;
        if (!saveTextureImage(*image, path, name))
            m_imageFailed = true;
        m_savedImages.push_back(name);
        out << "texture ImageTexture\n{ \nurl \"" << name << "\"\nrepeatS TRUE \nrepeatT TRUE \n} \n";
    }
    out << "}\n";
}

void niVrml::writeShape(niTextWriter& out, const FaceSet& set,
                        const std::shared_ptr<niImage<unsigned char>>& image, const std::string& path)
{
    out << "Shape\n{\n";
    writeFaceSet(out, set);
    writeAppearance(out, image, path);
    out << "}\n";
}

// One shape per texture material and one for the triangles no material covers; without
// materials one shape with the whole-surface texture.
void niVrml::writeSurface(niTextWriter& out, const niPolySurface& surface, const std::string& path)
{
    const auto& triangles = surface.triangles();
    FaceSet set;
    set.coordinates = &surface.vertices();
    set.normals = &surface.vertexNormals();
    if (!surface.hasMaterials()) {
        set.coordIndex = triangles;
        set.texCoordinates = &surface.wholeTexture().coordinates;
        writeShape(out, set, surface.wholeTexture().image, path);
        return;
    }
    set.coordinatesName = newName("_COORD");
    set.normalsName = newName("_NORMALS");
    std::vector<bool> covered(triangles.size(), false);
    for (const niTextureMaterial& material : surface.materials()) {
        set.coordIndex.clear();
        for (const int t : material.triangles) {
            set.coordIndex.push_back(triangles.at(static_cast<std::size_t>(t)));
            covered[static_cast<std::size_t>(t)] = true;
        }
        set.texCoordinates = &material.coordinates;
        set.texCoordIndex = material.indices;
        writeShape(out, set, material.image, path);
    }
    set.coordIndex.clear();
    for (std::size_t t = 0; t < triangles.size(); ++t)
        if (!covered[t])
            set.coordIndex.push_back(triangles[t]);
    if (set.coordIndex.empty())
        return;
    set.texCoordinates = nullptr;
    set.texCoordIndex.clear();
    writeShape(out, set, nullptr, path);
}

bool niVrml::write(const std::string& path, const niPolySurface* surfaces, std::size_t count)
{
    niTextWriter out;
    if (!out.open(path))
        return false;
    out.precision(32);
    m_written.clear();
    m_savedImages.clear();
    m_imageFailed = false;
    writeHeader(out);
    for (std::size_t i = 0; i < count; ++i)
        writeSurface(out, surfaces[i], path);
    out << "] \n} \n] \n} \n";
    // A file naming an image that was not written is not kept: the earlier file stays, and
    // the images of the failed save go again (they never replace a file).
    if (!m_imageFailed && out.close())
        return true;
    removeTextureImages(m_savedImages, path);
    return false;
}

} // namespace niTypes
