/*
 * Loads and saves surface files, choosing a format reader or writer by the file extension. A load
 * goes from surfaceFormatOf through loadInFolder, which sets the working folder to the file's
 * folder for the length of the call, to loadByFormat. A save first refuses a surface that has
 * points but no triangles in a format that holds triangles only, then calls saveByFormat.
 * Exceptions thrown along either path are caught and become false with their text as the reason.
 */
#include "formats/niSurfaceFiles.h"

#include "formats/detail/niFailWith.h"
#include "formats/detail/niPlacedSurface.h"
#include "formats/niObjFile.h"
#include "formats/niPlyFile.h"
#include "formats/niStlFile.h"
#include "formats/niVrmlFile.h"
#include "formats/niWorkingFolder.h"
#include "geometry/niPolySurface.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <utility>

namespace niTypes {

namespace {

std::string lowerCase(std::string text)
{
    // Each byte goes to std::tolower as unsigned char, because passing a negative char value is
    // undefined behaviour.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

bool loadByFormat(niSurfaceFormat format, niPolySurface& surface, const std::string& path,
                  std::string* reason, niLoadWarnings* warnings, niPlyFacePicks* picks)
{
    switch (format) {
    case niSurfaceFormat::PLY:
        // With picks, the picking loadPLY overload is used and warnings are not passed on.
        return picks ? loadPLY(surface, path, *picks, reason) : loadPLY(surface, path, reason, warnings);
    case niSurfaceFormat::STL:
        return loadSTL(surface, path, reason, warnings);
    case niSurfaceFormat::OBJ:
        return loadOBJ(surface, path, reason, warnings);
    case niSurfaceFormat::VRML:
        return loadVRML(surface, path, reason, warnings);
    default:
        return failWith(reason, "unsupported file type");
    }
}

bool saveByFormat(niSurfaceFormat format, const niPolySurface& surface, const std::string& path,
                  std::string* reason)
{
    switch (format) {
    case niSurfaceFormat::PLY:
        return savePLY(surface, path, true, false, true, reason);
    case niSurfaceFormat::STL:
        // STL is always written binary here, as the third argument of saveSTL selects.
        return saveSTL(surface, path, true, reason);
    case niSurfaceFormat::OBJ:
        return saveOBJ(surface, path, false, true, reason);
    case niSurfaceFormat::VRML:
        return saveVRML(surface, path, reason);
    default:
        return failWith(reason, "unsupported file type");
    }
}

// STL, OBJ and VRML files as written here hold triangles only: a point cloud saved in them
// could not be opened again.
bool holdsPoints(niSurfaceFormat format)
{
    // Unknown counts as holding points so that the points-only check lets it through; saveByFormat
    // then fails it as an unsupported file type.
    return format == niSurfaceFormat::PLY || format == niSurfaceFormat::Unknown;
}

} // namespace

niSurfaceFormat surfaceFormatOf(const std::string& path)
{
    // The text after the last '.' of the file name: a name that is only an extension (".ply")
    // has one too.
    const std::string file = std::filesystem::path(path).filename().string();
    const std::size_t dot = file.rfind('.');
    // A name without a dot gives an empty extension and so Unknown; "Part.STL" gives "stl", and
    // "a.tar.stl" also gives "stl".
    const std::string name = lowerCase(dot == std::string::npos ? std::string() : file.substr(dot + 1));
    if (name == "stl")
        return niSurfaceFormat::STL;
    if (name == "ply")
        return niSurfaceFormat::PLY;
    if (name == "obj")
        return niSurfaceFormat::OBJ;
    if (name == "wrl")
        return niSurfaceFormat::VRML;
    return niSurfaceFormat::Unknown;
}

namespace {

bool loadInFolder(niPolySurface& surface, const std::string& path, std::string* reason,
                  niLoadWarnings* warnings, niPlyFacePicks* picks)
{
    const niSurfaceFormat format = surfaceFormatOf(path);
    // An unknown extension fails before the working folder is changed.
    if (format == niSurfaceFormat::Unknown)
        return failWith(reason, "unsupported file type");
    try {
        // The path stays valid after the working folder has moved to the file's folder.
        const std::filesystem::path full = std::filesystem::absolute(path);
        niWorkingFolder folder(full.parent_path());
        // When the loader fails, its own reason is already set, and the false at the end returns
        // it unchanged.
        if (loadByFormat(format, surface, full.string(), reason, warnings, picks))
            return true;
    } catch (const std::exception& error) {
        // Failures from std::filesystem::absolute, from changing the folder or from a loader all
        // end here.
        return failWith(reason, error.what());
    }
    return false;
}

} // namespace

bool loadSurface(niPolySurface& surface, const std::string& path, std::string* reason,
                 niLoadWarnings* warnings)
{
    return loadInFolder(surface, path, reason, warnings, nullptr);
}

bool loadSurface(niPolySurface& surface, const std::string& path, niPlyFacePicks& picks, std::string* reason)
{
    // Both flags are cleared before the load, and only loadPLY receives picks, so any other format
    // leaves them false.
    picks.picked = false;
    picks.facesAreTriangles = false;
    return loadInFolder(surface, path, reason, nullptr, &picks);
}

bool saveSurface(const niPolySurface& surface, const std::string& path, std::string* reason)
{
    const niSurfaceFormat format = surfaceFormatOf(path);
    // The check needs a format without points, no triangles and at least one vertex; an empty
    // surface passes through to the writer, which decides for itself.
    if (!holdsPoints(format) && surface.triangles().empty() && !surface.vertices().empty())
        return failWith(reason,
                        "the surface has points only and no triangles; save it as PLY to keep the points");
    try {
        return saveByFormat(format, surface, path, reason);
    } catch (const std::exception& error) {
        return failWith(reason, error.what());
    }
}

bool saveSurface(niPolySurface& surface, const std::string& path, const niMatrix4d& placement,
                 std::string* reason)
{
    try {
        const niPlacedSurface placed(surface, placement);
        // The save runs inside the scope of placed, before its destructor runs.
        return saveSurface(std::as_const(surface), path, reason);
    } catch (const std::exception& error) {
        return failWith(reason, error.what());
    }
}

} // namespace niTypes
