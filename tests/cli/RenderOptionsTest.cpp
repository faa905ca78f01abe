/*
 * Tests parseRenderCommand and parseThumbnailCommand, which turn a list of argument words into a
 * RenderCommand holding an action (Render, Help, Version or Fail), the parsed options and an error
 * text. Command lines are written as plain strings and split into words by words, so no quoting is
 * needed. The tests cover the defaults, every render option placed before, between and after the
 * two file names, help and version winning over anything else, a one-line reason for each kind of
 * bad input, and the thumbnail defaults with its required size.
 */
#include "cli/render/RenderOptions.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace Zantor::Render;

namespace {

std::vector<std::string> words(const std::string& line)
{
    // Splits on any whitespace; an empty line gives no words, which the "" case below relies on.
    std::istringstream in(line);
    std::vector<std::string> result;
    for (std::string word; in >> word;)
        result.push_back(word);
    return result;
}

using Action = RenderCommand::Action;

TEST(RenderOptions, ParsesEveryOptionAndKeepsDefaultsOtherwise)
{
    // With no options, the defaults are a 1024 by 768 picture, the Fit view, a gradient
    // background, sampling off (0) and lit back faces.
    const RenderCommand plain = parseRenderCommand(words("in.ply out.png"));
    ASSERT_EQ(plain.action, Action::Render);
    EXPECT_EQ(plain.options.input, "in.ply");
    EXPECT_EQ(plain.options.output, "out.png");
    EXPECT_EQ(plain.options.width, 1024);
    EXPECT_EQ(plain.options.height, 768);
    EXPECT_EQ(plain.options.view, RenderOptions::View::Fit);
    EXPECT_EQ(plain.options.background, RenderOptions::Background::Gradient);
    EXPECT_EQ(plain.options.sampleAboveBytes, 0u);
    EXPECT_TRUE(plain.options.lightBackFaces);

    // Options come before, between and after the two plain words, which are still taken as input
    // and then output.
    const RenderCommand full = parseRenderCommand(
        words("--size 320x200 in.stl --mode wireoversolid --shading flat "
              "--no-texture --background transparent --view iso out.png --back-faces black"));
    ASSERT_EQ(full.action, Action::Render) << full.error;
    EXPECT_EQ(full.options.input, "in.stl");
    EXPECT_EQ(full.options.output, "out.png");
    EXPECT_EQ(full.options.width, 320);
    EXPECT_EQ(full.options.height, 200);
    EXPECT_EQ(full.options.mode, RenderOptions::Mode::WireOverSolid);
    EXPECT_EQ(full.options.shading, RenderOptions::Shading::Flat);
    EXPECT_FALSE(full.options.texture);
    EXPECT_EQ(full.options.background, RenderOptions::Background::Transparent);
    EXPECT_EQ(full.options.view, RenderOptions::View::Iso);
    EXPECT_FALSE(full.options.lightBackFaces);
    EXPECT_TRUE(parseRenderCommand(words("a b --back-faces lit")).options.lightBackFaces);
}

TEST(RenderOptions, HelpAndVersionWinOverEverythingElse)
{
    // --bogus would fail on its own, yet --help still wins, and --version counts even after the
    // file names.
    EXPECT_EQ(parseRenderCommand(words("--bogus --help")).action, Action::Help);
    EXPECT_EQ(parseRenderCommand(words("a b --version")).action, Action::Version);
    EXPECT_EQ(parseThumbnailCommand(words("-h")).action, Action::Help);
    EXPECT_EQ(parseThumbnailCommand(words("--version")).action, Action::Version);
}

TEST(RenderOptions, RefusesBadCommandLinesWithAReason)
{
    // Each case pairs a command line with a piece of text its error must contain.
    const struct
    {
        const char* line;
        const char* said;
    } cases[] = {
        {"", "expected INPUT OUTPUT.png"},
        {"in.ply", "expected INPUT OUTPUT.png"},
        {"a b c", "expected INPUT OUTPUT.png"},
        {"a b --frobnicate", "unknown option --frobnicate"},
        {"a b --size", "bad --size ''"},
        {"a b --size 100", "bad --size '100'"},
        {"a b --size 0x10", "bad --size '0x10'"},
        {"a b --size 16385x10", "bad --size '16385x10'"},
        {"a b --size 10x-5", "bad --size '10x-5'"},
        {"a b --size 10x10x10", "bad --size '10x10x10'"},
        {"a b --mode", "--mode needs a value: solid, wire, points or wireoversolid"},
        {"a b --mode shaded", "bad --mode 'shaded': expected solid, wire, points or wireoversolid"},
        {"a b --view side", "bad --view 'side'"},
        {"a b --background black", "bad --background 'black'"},
        {"a b --shading phong", "bad --shading 'phong'"},
        {"a b --back-faces", "--back-faces needs a value: lit or black"},
        {"a b --back-faces viewer", "bad --back-faces 'viewer': expected lit or black"},
    };
    for (const auto& c : cases) {
        const RenderCommand command = parseRenderCommand(words(c.line));
        EXPECT_EQ(command.action, Action::Fail) << c.line;
        EXPECT_NE(command.error.find(c.said), std::string::npos) << c.line << " said: " << command.error;
        // The error must fit on one line.
        EXPECT_EQ(command.error.find('\n'), std::string::npos) << c.line;
    }
}

TEST(RenderOptions, ThumbnailIsSquareTransparentFittedAndSampledWhenLarge)
{
    // -s sets both width and height. A thumbnail is also forced to a transparent background and
    // the Fit view, with sampling and supersampling switched on.
    const RenderCommand command = parseThumbnailCommand(words("-s 128 in.ply out.png"));
    ASSERT_EQ(command.action, Action::Render) << command.error;
    EXPECT_EQ(command.options.width, 128);
    EXPECT_EQ(command.options.height, 128);
    EXPECT_EQ(command.options.background, RenderOptions::Background::Transparent);
    EXPECT_EQ(command.options.view, RenderOptions::View::Fit);
    EXPECT_GT(command.options.sampleAboveBytes, 0u);
    EXPECT_TRUE(command.options.lightBackFaces);
    EXPECT_GT(command.options.supersampling, 1);
    // --size also works in the thumbnailer, given one number.
    EXPECT_EQ(parseThumbnailCommand(words("in.ply --size 64 out.png")).options.width, 64);
    EXPECT_FALSE(parseThumbnailCommand(words("-s 64 a b --back-faces black")).options.lightBackFaces);

    // Refused: no size at all, -s without a number, a zero size, a WxH size, a single file name,
    // --mode (which the thumbnailer refuses) and an unknown back-face value.
    for (const char* bad : {"in.ply out.png", "-s in.ply out.png", "-s 0 in.ply out.png", "-s 12x12 a b",
                            "-s 64 in.ply", "-s 64 a b --mode wire", "-s 64 a b --back-faces dark"})
        EXPECT_EQ(parseThumbnailCommand(words(bad)).action, Action::Fail) << bad;
}

} // namespace
