#pragma once

#include "platform/sys/HardwareProperties.h"

#include <string>

namespace Zantor::Platform {

// One object per display card of a DRM class folder (/sys/class/drm: "card0",
// "card1", ..., not their connectors or render nodes), with its PCI ids and kernel
// driver where the folder tells them.
HardwareObjects videoControllerObjects(const std::string& drmFolder = "/sys/class/drm");

} // namespace Zantor::Platform
