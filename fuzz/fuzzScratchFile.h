#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace niTypes {

// Writes bytes into name inside a temporary folder of this process (made at the first call,
// removed when the process ends) and returns the file's path. Each call replaces the file.
std::string writeScratchFile(const std::string& name, const uint8_t* bytes, size_t length);

} // namespace niTypes
