#pragma once

#include <cstdint>

namespace niControls {

// The answer of a "get" command. The sender sets value to 0 before the call; other commands
// leave it as it is.
class niCommandResults
{
  public:
    virtual ~niCommandResults() = default;

    std::int32_t value = 0;
};

} // namespace niControls
