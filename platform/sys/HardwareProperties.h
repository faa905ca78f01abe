#pragma once

#include <map>
#include <string>
#include <vector>

namespace Zantor::Platform {

// One device of a hardware class (a processor package, a memory bank, a video
// controller): property name to its value as text. A property the machine does not
// tell is absent.
using HardwareProperties = std::map<std::string, std::string>;
using HardwareObjects = std::vector<HardwareProperties>;

} // namespace Zantor::Platform
