/*
 * Gives this machine's memory sizes from /proc/meminfo, falling back to the sysinfo call when the
 * file cannot be read or lacks MemTotal. It also wraps the total physical size as one hardware
 * object. Both paths fill the same MemoryStatus, with the virtual sizes taken as physical memory
 * plus swap.
 */
#include "platform/sys/MemoryFacts.h"

#include "platform/sys/SystemFiles.h"

#include <map>
#include <sstream>
#include <sys/sysinfo.h>

namespace Zantor::Platform {

namespace {

// The "Name: 123 kB" lines of /proc/meminfo in bytes.
std::map<std::string, std::uint64_t> memInfoBytes(const std::string& memInfo)
{
    std::map<std::string, std::uint64_t> values;
    std::istringstream lines(memInfo);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string name;
        std::uint64_t kilobytes = 0;
        // A line "MemTotal: 16384 kB" reads the name "MemTotal:" and the number 16384, stored as
        // 16777216 under "MemTotal". Lines without a number or without the trailing colon are
        // skipped.
        if (words >> name >> kilobytes && name.size() > 1 && name.back() == ':')
            values[name.substr(0, name.size() - 1)] = kilobytes * 1024;
    }
    return values;
}

MemoryStatus memoryStatusFromSysinfo()
{
    struct sysinfo info
    {
    };
    MemoryStatus status;
    if (sysinfo(&info) != 0)
        return status;
    // sysinfo counts memory in units of mem_unit bytes; a unit of 0 is taken as 1.
    const std::uint64_t unit = info.mem_unit ? info.mem_unit : 1;
    status.known = true;
    status.totalPhysical = info.totalram * unit;
    // sysinfo reports no available figure, so free plus buffer memory stands in for it.
    status.availablePhysical = (info.freeram + info.bufferram) * unit;
    status.totalVirtual = (info.totalram + info.totalswap) * unit;
    status.availableVirtual = status.availablePhysical + info.freeswap * unit;
    return status;
}

} // namespace

MemoryStatus memoryStatusFromMemInfo(const std::string& memInfo)
{
    std::map<std::string, std::uint64_t> values = memInfoBytes(memInfo);
    MemoryStatus status;
    if (!values.count("MemTotal"))
        return status;
    status.known = true;
    status.totalPhysical = values["MemTotal"];
    // Kernels before 3.14 have no MemAvailable: free memory is the closest.
    status.availablePhysical = values.count("MemAvailable") ? values["MemAvailable"] : values["MemFree"];
    // A missing swap line reads as 0 through operator[], so on a machine without swap the virtual
    // sizes equal the physical ones.
    status.totalVirtual = status.totalPhysical + values["SwapTotal"];
    status.availableVirtual = status.availablePhysical + values["SwapFree"];
    return status;
}

MemoryStatus memoryStatus()
{
    if (const std::optional<std::string> memInfo = readSystemFile("/proc/meminfo")) {
        const MemoryStatus status = memoryStatusFromMemInfo(*memInfo);
        if (status.known)
            return status;
    }
    return memoryStatusFromSysinfo();
}

HardwareObjects physicalMemoryObjects()
{
    const MemoryStatus status = memoryStatus();
    if (!status.known)
        return {};
    return {{{"Capacity", std::to_string(status.totalPhysical)},
             {"Caption", "Physical Memory"},
             {"Description", "Physical Memory"},
             {"Name", "Physical Memory"},
             {"Tag", "Physical Memory 0"}}};
}

} // namespace Zantor::Platform
