#pragma once

// The folder of the built program and the files beside it (ORVANE_RUNTIME_DIR, set
// by CTest).

#include <cstdlib>
#include <string>

namespace OrvaneTests {

inline std::string runtimeFolder()
{
    const char* folder = std::getenv("ORVANE_RUNTIME_DIR");
    return folder ? folder : "ORVANE_RUNTIME_DIR-is-not-set";
}

} // namespace OrvaneTests
