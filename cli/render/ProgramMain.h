#pragma once

#include "cli/render/RenderOptions.h"

#include <string>
#include <vector>

namespace Zantor::Render {

using CommandParser = RenderCommand (*)(const std::vector<std::string>& arguments);

// The whole of a picture program: parses argv with parse, prints usage for --help or the version
// for --version, or runs the render job. Returns the exit status; every failure prints one line
// "program: reason" on standard error.
int runPictureProgram(int argc, char** argv, const char* program, CommandParser parse, const char* usage);

} // namespace Zantor::Render
