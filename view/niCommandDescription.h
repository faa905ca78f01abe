#pragma once

#include <cstdint>
#include <string>

namespace niControls {

// One row of a command listener's table: its own code, the exact command text and a help line.
struct niCommandDescription
{
    std::int32_t code;
    std::string name;
    std::string description;
};

} // namespace niControls
