// The system information text of the crash report, from given machine facts.

#include "Viewer3d/Utils/SystemInfoText.h"

#include <gtest/gtest.h>

using namespace Zantor::Viewer3d::Utils;
using Zantor::Platform::ProcessorArchitecture;
using Zantor::Platform::ProcessorSummary;

namespace {

// Words are joined by two spaces: a capital after a lower-case letter or digit starts a word, and
// so does the last capital of a run before lower case. So PNPDeviceID gives PNP, Device and ID,
// while SKU stays whole.
TEST(SystemInfoTextTest, PropertyLabelsSplitWordsAndCapitalRuns)
{
    const std::pair<const char*, const char*> cases[] = {
        {"CurrentClockSpeed", "Current  Clock  Speed:"},
        {"L2CacheSize", "L2  Cache  Size:"},
        {"PNPDeviceID", "PNP  Device  ID:"},
        {"CPUStatus", "CPU  Status:"},
        {"SKU", "SKU:"},
        {"Name", "Name:"},
    };
    for (const auto& [name, label] : cases)
        EXPECT_EQ(propertyLabel(name), label);
}

// Intel adds a family line from level and a model and stepping line. Amd64 gets only its name
// line. Unset addresses print failed get property. Lines end in CR LF, but the text ends in a
// single LF.
TEST(SystemInfoTextTest, ProcessorLinesFollowTheArchitecture)
{
    ProcessorSummary intel;
    intel.architecture = ProcessorArchitecture::Intel;
    intel.level = 6;
    intel.model = 158;
    intel.stepping = 10;
    intel.pageSize = 4096;
    intel.minApplicationAddress = 65536;
    intel.maxApplicationAddress = 3221225471;
    intel.processors = 4;
    intel.allocationGranularity = 4096;
    EXPECT_EQ(processorText(intel),
              "Intel(R) Processor\r\n\tIntel Pentium Pro/Pentium II"
              "\r\n\tModel number : 158 Stepping : 10\r\nPage Size : 4096"
              "\r\nMin Application Address : 65536\r\nMax Application Address : 3221225471"
              "\r\nTotal number of processors : 4\r\nMemory Allocation Granuality : 4096\n");

    ProcessorSummary unknownAddresses;
    unknownAddresses.architecture = ProcessorArchitecture::Amd64;
    unknownAddresses.pageSize = 4096;
    unknownAddresses.processors = 2;
    unknownAddresses.allocationGranularity = 4096;
    EXPECT_EQ(processorText(unknownAddresses),
              "AMD 64 bit Processor\r\nPage Size : 4096"
              "\r\nMin Application Address : failed get property"
              "\r\nMax Application Address : failed get property"
              "\r\nTotal number of processors : 2\r\nMemory Allocation Granuality : 4096\n");

    ProcessorSummary other;
    EXPECT_EQ(processorText(other).rfind("Unknown Processor Architecture\r\n", 0), 0u);
}

// Shifting by 20 makes whole megabytes; the free share is available over total, so 3072 of 8192
// prints as 37.500000. A value-initialised status, with known false, prints only the failure text.
TEST(SystemInfoTextTest, MemoryStatusInMegabytesWithFreeShare)
{
    Zantor::Platform::MemoryStatus status;
    status.known = true;
    status.totalPhysical = 8192ull << 20;
    status.availablePhysical = 3072ull << 20;
    status.totalVirtual = 10240ull << 20;
    status.availableVirtual = 5120ull << 20;
    EXPECT_EQ(memoryStatusText(status),
              "\nTotal Physical memory installed : 8192 MB : Total Virtual Memory : 10240 MB"
              "\nTotal available Physical Memory : 3072 MB , 37.500000 percent Free"
              "\nTotal available Virtual Memory : 5120 MB , 50.000000 percent Free");
    EXPECT_EQ(memoryStatusText({}), "\nfailed get property");
}

// Every expected property of each section is printed, and missing ones get failed get property.
// The blank line before the second Address Width shows that each processor gets its own block.
// addGLDriver adds one video controller built from the GL vendor and renderer strings.
TEST(SystemInfoTextTest, SectionsPrintEveryPropertyAndWhatIsUnknown)
{
    SystemFacts facts;
    facts.processors = {{{"Name", "Test CPU"}, {"Level", "6"}}, {{"Name", "Second CPU"}}};
    Zantor::Platform::GLDriverStrings gl;
    gl.renderer = "llvmpipe";
    gl.vendor = "Mesa";
    addGLDriver(facts.videoControllers, gl);

    const std::string text = systemInfoText(facts);
    EXPECT_NE(
        text.find("\nWMI INFORMATION\nProcessor  -  Win32_Processor\nAddress  Width: failed get property\n"),
        std::string::npos);
    EXPECT_NE(text.find("\nLevel: 6\n"), std::string::npos);
    EXPECT_NE(text.find("\nName: Test CPU\n"), std::string::npos);
    EXPECT_NE(text.find("\nVoltage  Caps: failed get property\n\nAddress  Width:"), std::string::npos);
    EXPECT_NE(text.find("Physical Mymory -  Win32_PhysicalMemory\n\nWMI Video Controller Info\n"),
              std::string::npos);
    EXPECT_NE(text.find("\nAdapter  Compatibility: Mesa\n"), std::string::npos);
    EXPECT_NE(text.find("\nVideo  Processor: llvmpipe\n"), std::string::npos);
    EXPECT_NE(text.find("\nDevice  ID: VideoController1\n"), std::string::npos);
}

} // namespace
