#pragma once

#include <optional>
#include <string>

namespace Zantor::Platform {

// The identification strings of the OpenGL driver behind the current context. A
// member is empty when the driver does not return that string.
struct GLDriverStrings
{
    std::optional<std::string> vendor;
    std::optional<std::string> renderer;
    std::optional<std::string> version;
    std::optional<std::string> extensions;
    std::optional<std::string> shadingLanguageVersion;
};

// The strings of the context current on the calling thread; nothing without one.
std::optional<GLDriverStrings> currentGLDriverStrings();

} // namespace Zantor::Platform
