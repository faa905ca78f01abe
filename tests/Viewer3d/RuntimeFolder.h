#pragma once

// The folder of the built program and the files beside it: ORVANE_RUNTIME_DIR,
// or the build's own folder when the variable is not set.

#include <cstdlib>
#include <string>

namespace OrvaneTests {

inline std::string runtimeFolder()
{
    const char* folder = std::getenv("ORVANE_RUNTIME_DIR");
    return folder && folder[0] ? folder : ORVANE_BUILD_RUNTIME_DIR;
}

} // namespace OrvaneTests
