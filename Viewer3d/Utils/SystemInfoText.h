#pragma once

#include "platform/gl/GLDriverStrings.h"
#include "platform/sys/HardwareProperties.h"
#include "platform/sys/MemoryFacts.h"
#include "platform/sys/ProcessorFacts.h"

#include <string>

namespace Zantor::Viewer3d::Utils {

// What the crash report tells of the machine.
struct SystemFacts
{
    Platform::ProcessorSummary processor;
    Platform::HardwareObjects processors;
    Platform::MemoryStatus memory;
    Platform::HardwareObjects memoryBanks;
    Platform::HardwareObjects videoControllers;
};

// The facts of this machine; the video controllers named with the driver strings of the
// current GL context when there is one.
SystemFacts collectSystemFacts(const std::optional<Platform::GLDriverStrings>& gl);

// Gives the first video controller (or a new one when none is known) the names of the
// GL driver, where the controller does not have them already.
void addGLDriver(Platform::HardwareObjects& videoControllers, const Platform::GLDriverStrings& gl);

// The printed label of a property: its name split into words, two blanks apart, and a
// colon ("CurrentClockSpeed" gives "Current  Clock  Speed:").
std::string propertyLabel(const std::string& name);

// The processor lines: architecture, then page size, address range, processor count
// and allocation unit.
std::string processorText(const Platform::ProcessorSummary& summary);

// The memory-status lines, sizes in MB.
std::string memoryStatusText(const Platform::MemoryStatus& status);

// The system information text: processor lines, then the processor, memory and video
// controller sections, each property printed with its label.
std::string systemInfoText(const SystemFacts& facts);

// The driver lines of the OpenGL section, each only when the driver returned it.
std::string openGLText(const Platform::GLDriverStrings& gl);

} // namespace Zantor::Viewer3d::Utils
