#pragma once

#include "cli/render/RenderOptions.h"

#include <string>

namespace Zantor::Render {

// Reads the options' input, draws it off-screen and writes the picture as a PNG to the options'
// output. Returns the exit status: 0, or 1 after one line "program: reason" on standard error.
int runRenderJob(const RenderOptions& options, const std::string& program);

} // namespace Zantor::Render
