#pragma once

#include "platform/sys/HardwareProperties.h"

#include <cstdint>
#include <string>

namespace Zantor::Platform {

// Memory sizes in bytes. Virtual memory is what the system can commit: physical
// memory and swap together.
struct MemoryStatus
{
    bool known = false;
    std::uint64_t totalPhysical = 0;
    std::uint64_t availablePhysical = 0;
    std::uint64_t totalVirtual = 0;
    std::uint64_t availableVirtual = 0;
};

// The status from the text of /proc/meminfo; not known when it lacks MemTotal.
MemoryStatus memoryStatusFromMemInfo(const std::string& memInfo);

// The status of this machine (/proc/meminfo, or the sysinfo call when it is unreadable).
MemoryStatus memoryStatus();

// The physical memory as objects of the memory class: the banks are known only to the
// firmware tables, which need privileges, so this is one object for all of memory.
HardwareObjects physicalMemoryObjects();

} // namespace Zantor::Platform
