/*
 * Turns the argument lists of the render and thumbnail programs into a RenderCommand. Both parsers
 * first scan every argument for --help, -h or --version, which win outright; otherwise
 * walkArguments steps through the arguments with an ArgumentWalk, hands each one that starts with
 * '-' to a per-program lambda, and collects the rest as the two file names. The lambdas read
 * option values through the walk and turn them into settings with the Choice tables or parseSide.
 * Any error stops the walk and returns a Fail command carrying one message.
 */
#include "cli/render/RenderOptions.h"

#include <cstdlib>
#include <utility>

namespace Zantor::Render {

namespace {

// Thumbnails of files above this size draw a point sample of the surface.
constexpr std::uintmax_t kThumbnailSampleAboveBytes = 32u << 20;

// One word accepted on the command line and the setting it selects; each table's order is also the
// order listOf names the words in.
template <typename Value> struct Choice
{
    const char* name;
    Value value;
};

constexpr Choice<RenderOptions::Mode> kModes[] = {{"solid", RenderOptions::Mode::Solid},
                                                  {"wire", RenderOptions::Mode::Wire},
                                                  {"points", RenderOptions::Mode::Points},
                                                  {"wireoversolid", RenderOptions::Mode::WireOverSolid}};
constexpr Choice<RenderOptions::Shading> kShadings[] = {{"smooth", RenderOptions::Shading::Smooth},
                                                        {"flat", RenderOptions::Shading::Flat}};
constexpr Choice<RenderOptions::Background> kBackgrounds[] = {
    {"gradient", RenderOptions::Background::Gradient},
    {"white", RenderOptions::Background::White},
    {"transparent", RenderOptions::Background::Transparent}};
constexpr Choice<RenderOptions::View> kViews[] = {{"home", RenderOptions::View::Home},
                                                  {"fit", RenderOptions::View::Fit},
                                                  {"front", RenderOptions::View::Front},
                                                  {"top", RenderOptions::View::Top},
                                                  {"iso", RenderOptions::View::Iso}};

// Back faces lit, or black as the viewer draws them by default.
constexpr Choice<bool> kBackFaces[] = {{"lit", true}, {"black", false}};

// The action keeps its default, Fail, so only error needs setting.
RenderCommand failed(std::string error)
{
    RenderCommand command;
    command.error = std::move(error);
    return command;
}

// Exact, case-sensitive match; value is left untouched when nothing matches, so the option's
// earlier setting survives a failed parse.
template <typename Value, std::size_t N>
bool choose(const Choice<Value> (&choices)[N], const std::string& text, Value& value)
{
    for (const Choice<Value>& choice : choices) {
        if (text == choice.name) {
            value = choice.value;
            return true;
        }
    }
    return false;
}

// Joins the words with commas and a final "or": kShadings gives "smooth or flat", kModes gives
// "solid, wire, points or wireoversolid".
template <typename Value, std::size_t N> std::string listOf(const Choice<Value> (&choices)[N])
{
    std::string list;
    for (std::size_t i = 0; i < N; ++i)
        list += std::string(i == 0 ? "" : (i + 1 == N ? " or " : ", ")) + choices[i].name;
    return list;
}

// A whole decimal number from 1 to kMaxPictureSide, nothing else.
bool parseSide(const std::string& text, int& side)
{
    // Digits only, so a sign, space or decimal point fails; the five-digit limit keeps strtol in
    // range, and leading zeros pass ("00016" is 16).
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value < 1 || value > kMaxPictureSide)
        return false;
    side = static_cast<int>(value);
    return true;
}

bool parseSize(const std::string& text, int& width, int& height)
{
    // Splits at the first 'x': "1024x768" gives 1024 and 768; "1024X768" fails, and in "10x20x30"
    // the height "20x30" fails parseSide.
    const std::size_t x = text.find('x');
    return x != std::string::npos && parseSide(text.substr(0, x), width) &&
           parseSide(text.substr(x + 1), height);
}

// Walks the arguments; option handlers take their value through next().
class ArgumentWalk
{
  public:
    explicit ArgumentWalk(const std::vector<std::string>& walked) : arguments(walked) {}

    // done and current are only valid between construction and the end of the loop that owns the
    // walk.
    bool done() const { return index >= arguments.size(); }
    const std::string& current() const { return arguments[index]; }
    void advance() { ++index; }
    // The value after the current option; false when there is none.
    bool next(std::string& value)
    {
        if (index + 1 >= arguments.size())
            return false;
        // Leaves index on the value, so the loop's advance() moves past it: with "--mode wire",
        // the next step starts after "wire".
        value = arguments[++index];
        return true;
    }

  private:
    // A reference: the walk must not outlive the vector it was built on.
    const std::vector<std::string>& arguments;
    std::size_t index = 0;
};

// --help and --version anywhere win over everything else.
bool askedFor(const std::vector<std::string>& arguments, const char* option)
{
    // Scans every argument, option values included, so "--mode --help" also asks for help.
    for (const std::string& argument : arguments) {
        if (argument == option)
            return true;
    }
    return false;
}

bool informational(const std::vector<std::string>& arguments, RenderCommand& command)
{
    // Help is checked first, so asking for both help and version prints the usage.
    if (askedFor(arguments, "--help") || askedFor(arguments, "-h")) {
        command.action = RenderCommand::Action::Help;
        return true;
    }
    if (askedFor(arguments, "--version")) {
        command.action = RenderCommand::Action::Version;
        return true;
    }
    return false;
}

bool isOption(const std::string& argument)
{
    // A lone "-" is not an option and is taken as a file name.
    return argument.size() > 1 && argument[0] == '-';
}

template <typename Value, std::size_t N>
bool takeChoice(ArgumentWalk& walk, const Choice<Value> (&choices)[N], Value& value, std::string& error)
{
    // Copied because after next() the walk's current argument is the value, not the option.
    const std::string option = walk.current();
    std::string text;
    if (!walk.next(text)) {
        error = option + " needs a value: " + listOf(choices);
        return false;
    }
    if (!choose(choices, text, value)) {
        error = "bad " + option + " '" + text + "': expected " + listOf(choices);
        return false;
    }
    return true;
}

bool unknown(const std::string& argument, std::string& error)
{
    // Always false, so a handler can return its result directly.
    error = "unknown option " + argument + " (see --help)";
    return false;
}

// Hands each option to handleOption (which takes its values from the walk) and the other
// arguments, which must be exactly two, to the options as input and output.
template <typename OptionHandler>
bool walkArguments(const std::vector<std::string>& arguments, RenderOptions& options, const char* usage,
                   const OptionHandler& handleOption, std::string& error)
{
    // Options and file names may be interleaved; the first non-option is the input and the second
    // the output.
    std::vector<std::string> files;
    for (ArgumentWalk walk(arguments); !walk.done(); walk.advance()) {
        if (!isOption(walk.current()))
            files.push_back(walk.current());
        else if (!handleOption(walk, error))
            return false;
    }
    // Catches both too few and too many file names, e.g. a stray third argument.
    if (files.size() != 2) {
        error = std::string("expected ") + usage + " (see --help)";
        return false;
    }
    options.input = files[0];
    options.output = files[1];
    return true;
}

} // namespace

RenderCommand parseRenderCommand(const std::vector<std::string>& arguments)
{
    RenderCommand command;
    if (informational(arguments, command))
        return command;
    RenderOptions& options = command.options;
    // Writes straight into command.options; a repeated option overwrites the earlier one, so the
    // last one wins.
    const auto option = [&options](ArgumentWalk& walk, std::string& error) {
        const std::string argument = walk.current();
        if (argument == "--mode")
            return takeChoice(walk, kModes, options.mode, error);
        if (argument == "--shading")
            return takeChoice(walk, kShadings, options.shading, error);
        if (argument == "--background")
            return takeChoice(walk, kBackgrounds, options.background, error);
        if (argument == "--view")
            return takeChoice(walk, kViews, options.view, error);
        if (argument == "--back-faces")
            return takeChoice(walk, kBackFaces, options.lightBackFaces, error);
        if (argument == "--no-texture") {
            options.texture = false;
            return true;
        }
        // Every option not matched above ends here as unknown, so only --size falls through.
        if (argument != "--size")
            return unknown(argument, error);
        std::string text;
        // When --size is last, next() fails and text stays empty, so the message shows ''.
        if (walk.next(text) && parseSize(text, options.width, options.height))
            return true;
        error = "bad --size '" + text + "': expected WIDTHxHEIGHT, each from 1 to " +
                std::to_string(kMaxPictureSide);
        return false;
    };
    std::string error;
    if (!walkArguments(arguments, options, "INPUT OUTPUT.png", option, error))
        return failed(error);
    command.action = RenderCommand::Action::Render;
    return command;
}

RenderCommand parseThumbnailCommand(const std::vector<std::string>& arguments)
{
    RenderCommand command;
    if (informational(arguments, command))
        return command;
    RenderOptions& options = command.options;
    // The thumbnail's fixed settings go in before the walk; only --back-faces and the size can
    // change options afterwards.
    options.background = RenderOptions::Background::Transparent;
    options.view = RenderOptions::View::Fit;
    options.sampleAboveBytes = kThumbnailSampleAboveBytes;
    // Draws 2 x 2 pixels for each thumbnail pixel, which shrinkPicture then averages.
    options.supersampling = 2;
    bool sized = false;
    const auto option = [&options, &sized](ArgumentWalk& walk, std::string& error) {
        const std::string argument = walk.current();
        if (argument == "--back-faces")
            return takeChoice(walk, kBackFaces, options.lightBackFaces, error);
        if (argument != "-s" && argument != "--size")
            return unknown(argument, error);
        std::string text;
        // parseSide writes width only on success; the height is copied from it so the picture is
        // square.
        if (!walk.next(text) || !parseSide(text, options.width)) {
            error = "bad size '" + text + "': expected a number from 1 to " + std::to_string(kMaxPictureSide);
            return false;
        }
        options.height = options.width;
        sized = true;
        return true;
    };
    std::string error;
    if (!walkArguments(arguments, options, "-s SIZE INPUT OUTPUT", option, error))
        return failed(error);
    // Without this check the RenderOptions default of 1024x768 would silently apply.
    if (!sized)
        return failed("expected -s SIZE (see --help)");
    command.action = RenderCommand::Action::Render;
    return command;
}

const char* renderUsage()
{
    // The defaults listed here repeat the initializers of RenderOptions; a change to one must be
    // made in the other.
    return "usage: orvane-render INPUT OUTPUT.png [options]\n"
           "Draws a surface file (PLY, STL, OBJ, VRML) into a PNG picture, without a display.\n"
           "\n"
           "  --size WxH          picture size in pixels (default 1024x768)\n"
           "  --mode MODE         solid, wire, points or wireoversolid (default solid)\n"
           "  --shading SHADING   smooth or flat (default smooth)\n"
           "  --no-texture        draw textured surfaces in their plain colour\n"
           "  --background BG     gradient, white or transparent (default gradient)\n"
           "  --view VIEW         home (the viewer's start camera), fit, front, top or iso\n"
           "                      (default fit: the home direction, fitted to the surface)\n"
           "  --back-faces FACES  lit or black: triangles seen from behind are lit, or black\n"
           "                      as the viewer draws them (default lit)\n"
           "  --help              this text\n"
           "  --version           the program's version\n"
           "\n"
           "Exit status 0 on success, 1 with one line on standard error on any failure.\n";
}

const char* thumbnailUsage()
{
    // Lists only the options the parseThumbnailCommand handler accepts; the transparent
    // background, fit view and sampling are fixed there.
    return "usage: orvane-thumbnailer -s SIZE INPUT OUTPUT\n"
           "Writes a PNG thumbnail of a surface file (PLY, STL, OBJ, VRML), at most SIZE x SIZE\n"
           "pixels, with a transparent background, without a display. Large files are drawn as a\n"
           "point sample of their surface.\n"
           "\n"
           "  -s, --size SIZE     the thumbnail's side in pixels\n"
           "  --back-faces FACES  lit or black: triangles seen from behind are lit, or black\n"
           "                      as the viewer draws them (default lit)\n"
           "  --help              this text\n"
           "  --version           the program's version\n"
           "\n"
           "Exit status 0 on success, 1 with one line on standard error on any failure.\n";
}

} // namespace Zantor::Render
