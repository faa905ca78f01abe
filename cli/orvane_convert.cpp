// orvane-convert: loads a surface file and prints what it holds, or converts it to another
// file; the formats are chosen by the file extensions, as in the viewer.
//
//   orvane-convert INPUT           one line: vertices, triangles, textures, images
//   orvane-convert INPUT OUTPUT    loads INPUT and saves it as OUTPUT
//
// Exit code 0 on success, 1 with the failure message on standard error. What a load had to
// leave out (an image that cannot be read, parts of the file that are not read) is printed on
// standard error as warnings; the exit code stays 0.

#include "formats/niLoadWarnings.h"
#include "formats/niSurfaceFiles.h"
#include "geometry/niPolySurface.h"

#include <cstdio>
#include <filesystem>
#include <string>

using namespace niTypes;

namespace {

int failure(const std::string& message)
{
    std::fprintf(stderr, "orvane-convert: %s\n", message.c_str());
    return 1;
}

void printWarnings(const niLoadWarnings& warnings, const std::string& input)
{
    const std::string name = std::filesystem::path(input).filename().string();
    for (const niLoadWarning& warning : warnings.list())
        std::fprintf(stderr, "orvane-convert: warning: %s\n", loadWarningText(warning, name).c_str());
}

int imageCount(const niPolySurface& surface)
{
    int count = surface.wholeTexture().image ? 1 : 0;
    for (const niTextureMaterial& material : surface.materials())
        count += material.image ? 1 : 0;
    return count;
}

void describe(const niPolySurface& surface)
{
    std::printf("vertices %zu triangles %zu whole-surface texture %s texture materials %zu images %d\n",
                surface.vertices().size(), surface.triangles().size(),
                surface.hasWholeTexture() ? "yes" : "no", surface.materials().size(), imageCount(surface));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3)
        return failure("usage: orvane-convert INPUT [OUTPUT]");
    const std::string input = argv[1];
    niPolySurface surface;
    std::string reason;
    niLoadWarnings warnings;
    if (!loadSurface(surface, input, &reason, &warnings))
        return failure(std::string(kCantLoadSurface) + input + ": " + reason);
    printWarnings(warnings, input);
    if (argc == 2) {
        describe(surface);
        return 0;
    }
    const std::string output = argv[2];
    if (!saveSurface(surface, output, &reason))
        return failure("Can't save surface " + output + ": " + reason);
    return 0;
}
