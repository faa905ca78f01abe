#pragma once

#include "platform/sys/HardwareProperties.h"

#include <string>

namespace Zantor::Platform {

enum class ProcessorArchitecture
{
    Intel,
    Mips,
    Alpha,
    PowerPc,
    Ia64,
    Amd64,
    Unknown
};

// What the process sees of its processors and address space. -1 marks a number the
// machine does not tell.
struct ProcessorSummary
{
    ProcessorArchitecture architecture = ProcessorArchitecture::Unknown;
    int level = -1; // the processor family
    int model = -1;
    int stepping = -1;
    long pageSize = -1;
    long minApplicationAddress = -1;
    long maxApplicationAddress = -1;
    long processors = -1;
    long allocationGranularity = -1;
};

// The architecture this program was built for (the one the system runs it as).
ProcessorArchitecture processArchitecture();

// The summary of this machine.
ProcessorSummary processorSummary();

// The summary's processor numbers (level, model, stepping) and the highest user
// address, from the text of /proc/cpuinfo.
void readCpuInfoSummary(const std::string& cpuInfo, long pageSize, ProcessorSummary& summary);

// One object per processor package, with the properties of the processor class that
// the text of /proc/cpuinfo tells. The machine name is that of uname ("x86_64").
HardwareObjects processorObjectsFromCpuInfo(const std::string& cpuInfo, const std::string& machine);

// The same for this machine, with cache sizes and clock limits from /sys.
HardwareObjects processorObjects();

} // namespace Zantor::Platform
