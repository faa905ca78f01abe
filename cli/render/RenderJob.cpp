#include "cli/render/RenderJob.h"

#include "cli/render/DrawingWarmUp.h"
#include "cli/render/HugePageHeap.h"
#include "cli/render/SurfaceColour.h"
#include "cli/render/SurfacePicture.h"
#include "cli/render/TriangleSample.h"
#include "formats/niSurfaceFiles.h"
#include "geometry/niPolySurface.h"
#include "image/niPNGFile.h"
#include "platform/gl/OffscreenGLContext.h"
#include "tools/niPolySurfRenderer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <optional>

namespace Zantor::Render {

using niTypes::niPolySurface;
using Zantor::Platform::OffscreenGLContext;

namespace {

// Room for what the GL driver allocates for a large picture of a large surface.
constexpr std::size_t kHeapReserve = std::size_t(256) << 20;

// zlib's fastest level.
constexpr int kFastestCompression = 1;

int failure(const std::string& program, std::string message)
{
    for (char& c : message) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    std::fprintf(stderr, "%s: %s\n", program.c_str(), message.c_str());
    return 1;
}

// Loading the GL driver and compiling its programs for the drawing state cost about as much as
// reading a mid-sized surface file, so the context is made and warmed up on a helper thread
// while the file is read, and handed over when both are done.
std::future<std::unique_ptr<OffscreenGLContext>> startContext(const RenderOptions& drawn)
{
    return std::async(std::launch::async, [drawn] {
        auto context = std::make_unique<OffscreenGLContext>();
        if (context->isValid())
            warmUpDrawing(drawn);
        context->release();
        return context;
    });
}

bool wantsSample(const RenderOptions& options)
{
    if (options.sampleAboveBytes == 0)
        return false;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(options.input, error);
    return !error && size > options.sampleAboveBytes;
}

std::shared_ptr<niPolySurface> loadWhole(const std::string& path, std::string& reason)
{
    auto surface = std::make_shared<niPolySurface>();
    if (!niTypes::loadSurface(*surface, path, &reason))
        return nullptr;
    return surface;
}

bool savePicture(const niTypes::niImage<unsigned char>& picture, const std::string& path, std::string& error)
{
    std::ofstream output(path, std::ios::binary | std::ios::trunc);
    // Pictures are written once and read rarely: the fastest compression keeps the time low.
    bool saved = output && niTypes::savePNG(picture, output, kFastestCompression);
    output.close();
    saved = saved && !output.fail();
    if (saved)
        return true;
    error = "Can't write " + path;
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return false;
}

} // namespace

int runRenderJob(const RenderOptions& options, const std::string& program)
{
    reserveHugePageHeap(kHeapReserve);
    // A sample is drawn filled and without its textures.
    const bool sampled = wantsSample(options);
    RenderOptions drawn = options;
    if (sampled) {
        drawn.mode = RenderOptions::Mode::Solid;
        drawn.texture = false;
    }
    auto pendingContext = startContext(drawn);
    std::string reason;
    // About one grown triangle per pixel; a sample has triangles whenever its surface has.
    const std::shared_ptr<niPolySurface> surface =
        sampled ? loadTriangleSample(options.input, static_cast<std::size_t>(options.width) * options.height,
                                     reason)
                : loadWhole(options.input, reason);
    if (!surface)
        return failure(program, niTypes::kCantLoadSurface + options.input + ": " + reason);
    if (surface->triangles().empty())
        return failure(program, options.input + " holds no triangles to draw");
    auto renderer = std::make_shared<niControls::niPolySurfRenderer>();
    renderer->setSurface(surface, std::nullopt, kSurfaceColour[0], kSurfaceColour[1], kSurfaceColour[2], L"");

    const std::unique_ptr<OffscreenGLContext> context = pendingContext.get();
    if (!context->isValid() || !context->makeCurrent())
        return failure(program, "no OpenGL without a display: " + context->error());
    renderer->prepareResources();
    niTypes::niImage<unsigned char> picture;
    std::string error;
    const bool made = drawSurfacePicture(renderer, drawn, picture, error);
    renderer->releaseResources();
    if (!made || !savePicture(picture, options.output, error))
        return failure(program, error);
    return 0;
}

} // namespace Zantor::Render
