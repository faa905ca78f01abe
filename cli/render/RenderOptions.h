#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Zantor::Render {

// How a picture of a surface file is made: what is drawn, how, from where and how big.
struct RenderOptions
{
    enum class Mode
    {
        Solid,
        Wire,
        Points,
        WireOverSolid
    };
    enum class Shading
    {
        Smooth,
        Flat
    };
    enum class Background
    {
        Gradient,
        White,
        Transparent
    };
    // Home is the viewer's start camera; the others look at the surface from a direction and
    // fit it into the picture (fit keeps the home direction).
    enum class View
    {
        Home,
        Fit,
        Front,
        Top,
        Iso
    };

    std::string input;
    std::string output;
    int width = 1024;
    int height = 768;
    Mode mode = Mode::Solid;
    Shading shading = Shading::Smooth;
    bool texture = true;
    Background background = Background::Gradient;
    View view = View::Fit;
    // Lights the faces turned away from the viewer from behind instead of leaving them black as
    // the viewer does (many files have triangles that face inwards: a picture of one would be a
    // black silhouette).
    bool lightBackFaces = true;
    // Draws factor x factor pixels for each pixel of the picture and averages them (thumbnails:
    // smooth edges and textures at small sizes).
    int supersampling = 1;
    // Files larger than this many bytes are drawn as a point sample of their triangles, so that
    // reading the file dominates the time; 0 draws every triangle whatever the size.
    std::uintmax_t sampleAboveBytes = 0;
};

// The largest picture side accepted on the command line.
inline constexpr int kMaxPictureSide = 16384;

// What a command line asks for; error is set (and the action is Fail) for a bad one.
struct RenderCommand
{
    enum class Action
    {
        Render,
        Help,
        Version,
        Fail
    };
    Action action = Action::Fail;
    RenderOptions options;
    std::string error;
};

// orvane-render INPUT OUTPUT.png [--size WxH] [--mode ...] [--shading ...] [--no-texture]
//               [--background ...] [--view ...] [--back-faces ...] | --help | --version
RenderCommand parseRenderCommand(const std::vector<std::string>& arguments);

// orvane-thumbnailer -s SIZE INPUT OUTPUT [--back-faces ...] | --help | --version: a SIZE x SIZE picture with
// a transparent background and the fit view, drawn as a point sample for large files.
RenderCommand parseThumbnailCommand(const std::vector<std::string>& arguments);

// The usage texts printed by --help.
const char* renderUsage();
const char* thumbnailUsage();

} // namespace Zantor::Render
