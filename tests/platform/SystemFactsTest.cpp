// Machine facts read from the kernel's text files, here from small copies of them.

#include "platform/sys/MemoryFacts.h"
#include "platform/sys/ProcessorFacts.h"
#include "platform/sys/VideoControllerFacts.h"
#include "tests/platform/ConfigSandbox.h"

#include <gtest/gtest.h>

using namespace Zantor::Platform;
using OrvaneTests::ConfigSandbox;

namespace {

// Two packages of two logical processors each; the second package's first record
// differs so that a package is known to be taken from its own first record.
const char* const twoPackages =
    "processor\t: 0\nvendor_id\t: GenuineIntel\ncpu family\t: 6\nmodel\t\t: 85\n"
    "model name\t: Xeon A\nstepping\t: 7\ncpu MHz\t\t: 2499.6\nphysical id\t: 0\n"
    "flags\t\t: fpu lm sse\naddress sizes\t: 46 bits physical, 48 bits virtual\n\n"
    "processor\t: 1\nvendor_id\t: GenuineIntel\nphysical id\t: 0\n\n"
    "processor\t: 2\nvendor_id\t: GenuineIntel\ncpu family\t: 6\nmodel\t\t: 85\n"
    "model name\t: Xeon B\nstepping\t: 4\nphysical id\t: 1\nflags\t\t: fpu sse\n\n"
    "processor\t: 3\nvendor_id\t: GenuineIntel\nphysical id\t: 1\n";

TEST(SystemFactsTest, ProcessorsAreCountedByPackage)
{
    const HardwareObjects objects = processorObjectsFromCpuInfo(twoPackages, "x86_64");
    ASSERT_EQ(objects.size(), 2u);
    const HardwareProperties& first = objects[0];
    EXPECT_EQ(first.at("DeviceID"), "CPU0");
    EXPECT_EQ(first.at("Name"), "Xeon A");
    EXPECT_EQ(first.at("Manufacturer"), "GenuineIntel");
    // cpu MHz 2499.6 from the first record is expected as 2500, so the clock speed is rounded
    // rather than cut off.
    EXPECT_EQ(first.at("CurrentClockSpeed"), "2500");
    EXPECT_EQ(first.at("Architecture"), "x64");
    EXPECT_EQ(first.at("AddressWidth"), "64");
    EXPECT_EQ(first.at("DataWidth"), "64");
    EXPECT_EQ(first.at("Level"), "6");
    // Revision packs model and stepping as model*256 + stepping: 85*256 + 7 = 21767.
    EXPECT_EQ(first.at("Revision"), std::to_string(85 * 256 + 7));
    EXPECT_EQ(first.at("Description"), "x86_64 Family 6 Model 85 Stepping 7");
    EXPECT_EQ(objects[1].at("DeviceID"), "CPU1");
    EXPECT_EQ(objects[1].at("Name"), "Xeon B");
    // The second package's first record has no lm flag and no address sizes line, and its
    // DataWidth is expected as 32.
    EXPECT_EQ(objects[1].at("DataWidth"), "32");
    // The second package has no cpu MHz line, so the property is left out rather than set to zero.
    EXPECT_EQ(objects[1].count("CurrentClockSpeed"), 0u);

    ProcessorSummary summary;
    readCpuInfoSummary(twoPackages, 4096, summary);
    // The summary takes level, model and stepping from the first record, so Xeon B's stepping 4
    // does not appear.
    EXPECT_EQ(summary.level, 6);
    EXPECT_EQ(summary.model, 85);
    EXPECT_EQ(summary.stepping, 7);
    // The expected 0x7fffffffefff equals 2^47 − 4096 − 1, which ties it to the 48 virtual address
    // bits in the text and the 4096 passed in.
    EXPECT_EQ(summary.maxApplicationAddress, 0x7fffffffefffL);
}

TEST(SystemFactsTest, CpuInfoWithoutNumbersLeavesThemUnknown)
{
    const char* const armLike = "processor\t: 0\nBogoMIPS\t: 48.00\nCPU implementer\t: 0x41\n\n"
                                "processor\t: 1\nBogoMIPS\t: 48.00\n";
    const HardwareObjects objects = processorObjectsFromCpuInfo(armLike, "aarch64");
    // Two processor records without a physical id line are expected to collapse into a single
    // object.
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].at("Architecture"), "ARM64");
    for (const char* unknown : {"Level", "Stepping", "Name", "DataWidth", "Description"})
        EXPECT_EQ(objects[0].count(unknown), 0u) << unknown;

    ProcessorSummary summary;
    readCpuInfoSummary(armLike, 4096, summary);
    // Numbers missing from the text are reported as -1 in the summary rather than as zero.
    EXPECT_EQ(summary.level, -1);
    EXPECT_EQ(summary.maxApplicationAddress, -1);
    // Empty text gives no objects at all.
    EXPECT_TRUE(processorObjectsFromCpuInfo("", "x86_64").empty());
}

TEST(SystemFactsTest, MemoryStatusCountsSwapAsVirtualMemory)
{
    const MemoryStatus status = memoryStatusFromMemInfo("MemTotal:       8000 kB\nMemFree:        1000 kB\n"
                                                        "MemAvailable:   3000 kB\nSwapTotal:      2000 kB\n"
                                                        "SwapFree:       500 kB\n");
    ASSERT_TRUE(status.known);
    // Values given in kB are multiplied by 1024 to give bytes.
    EXPECT_EQ(status.totalPhysical, 8000u * 1024);
    EXPECT_EQ(status.availablePhysical, 3000u * 1024);
    EXPECT_EQ(status.totalVirtual, 10000u * 1024);
    // Virtual totals add swap to memory: 8000 + 2000 = 10000 kB in total, and MemAvailable 3000 +
    // SwapFree 500 = 3500 kB available.
    EXPECT_EQ(status.availableVirtual, 3500u * 1024);

    // Without a MemAvailable line, MemFree is expected as the available figure.
    EXPECT_EQ(memoryStatusFromMemInfo("MemTotal: 100 kB\nMemFree: 40 kB\n").availablePhysical, 40u * 1024);
    // Text with no recognized fields is marked as unknown.
    EXPECT_FALSE(memoryStatusFromMemInfo("garbage\n").known);
}

TEST(SystemFactsTest, VideoControllersAreTheCardsOfTheDrmFolder)
{
    ConfigSandbox sandbox;
    const std::filesystem::path drm = sandbox.root() / "drm";
    ConfigSandbox::writeFile(drm / "card0/device/vendor", "0x8086\n");
    ConfigSandbox::writeFile(drm / "card0/device/device", "0x3e9b\n");
    std::filesystem::create_directories(sandbox.root() / "drivers/i915");
    // The driver name comes from the name of the folder the driver link points to, here i915.
    std::filesystem::create_directory_symlink(sandbox.root() / "drivers/i915", drm / "card0/device/driver");
    std::filesystem::create_directories(drm / "card0-HDMI-A-1");
    // card0-HDMI-A-1 and renderD128 are expected to be skipped, which leaves only card0 and card1.
    std::filesystem::create_directories(drm / "renderD128");
    std::filesystem::create_directories(drm / "card1/device");

    const HardwareObjects objects = videoControllerObjects(drm.string());
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].at("DeviceID"), "VideoController1");
    // The vendor and device files are read as hex and upper-cased into the ID, so 0x8086 and
    // 0x3e9b give VEN_8086&DEV_3E9B.
    EXPECT_EQ(objects[0].at("PNPDeviceID"), "PCI\\VEN_8086&DEV_3E9B");
    EXPECT_EQ(objects[0].at("InstalledDisplayDrivers"), "i915");
    // DeviceIDs count from 1, so card1 becomes VideoController2.
    EXPECT_EQ(objects[1].at("DeviceID"), "VideoController2");
    // card1 has no vendor or device file, so it still appears but without a PNPDeviceID.
    EXPECT_EQ(objects[1].count("PNPDeviceID"), 0u);
    // A missing drm folder yields an empty list rather than an error.
    EXPECT_TRUE(videoControllerObjects((sandbox.root() / "missing").string()).empty());
}

} // namespace
