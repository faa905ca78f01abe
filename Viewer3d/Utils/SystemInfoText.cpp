/*
 * Builds the "System info" and "Open GL Info" sections of the crash report's info text from
 * hardware facts gathered through the platform layer. collectSystemFacts queries those facts once,
 * adding the GL driver strings to the first video controller, and systemInfoText then renders the
 * facts. It renders a processor summary, a memory status and three property tables whose headings
 * and property orders are fixed here. Every value the machine did not report prints as "failed get
 * property" instead of being left out, so each section keeps its shape.
 */
#include "Viewer3d/Utils/SystemInfoText.h"

#include "platform/sys/VideoControllerFacts.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <initializer_list>
#include <vector>

namespace Zantor::Viewer3d::Utils {

namespace {

struct HardwareClass
{
    const char* heading;
    // Properties print in this order for each object, and any the object lacks still get a line.
    std::vector<const char*> properties; // in print order
};

// Headings and the property names are printed as they are; the names also go through propertyLabel
// to form the labels.
const HardwareClass processorClass{"Processor  -  Win32_Processor",
                                   {"AddressWidth",
                                    "Architecture",
                                    "Availability",
                                    "CPUStatus",
                                    "CurrentClockSpeed",
                                    "DataWidth",
                                    "Description",
                                    "DeviceID",
                                    "ExtClock",
                                    "Family",
                                    "L2CacheSize",
                                    "L2CacheSpeed",
                                    "Level",
                                    "LoadPercentage",
                                    "Manufacturer",
                                    "MaximumClockSpeed",
                                    "Name",
                                    "PNPDeviceID",
                                    "ProcessorId",
                                    "ProcessorType",
                                    "Revision",
                                    "Role",
                                    "SocketDesignation",
                                    "StatusInformation",
                                    "Stepping",
                                    "UniqueId",
                                    "UpgradeMethod",
                                    "Version",
                                    "VoltageCaps"}};

const HardwareClass memoryClass{"Physical Mymory -  Win32_PhysicalMemory",
                                {"BankLabel",
                                 "Capacity",
                                 "Caption",
                                 "CreationClassName",
                                 "DataWidth",
                                 "Description",
                                 "DeviceLocator",
                                 "FormFactor",
                                 "HotSwappable",
                                 "InstallDate",
                                 "InterleaveDataDepth",
                                 "InterleavePosition",
                                 "Manufacturer",
                                 "MemoryType",
                                 "Model",
                                 "Name",
                                 "OtherIdentifyingInfo",
                                 "PartNumber",
                                 "PositionInRow",
                                 "PoweredOn",
                                 "Removable",
                                 "Replaceable",
                                 "SerialNumber",
                                 "SKU",
                                 "Speed",
                                 "Status",
                                 "Tag",
                                 "TotalWidth",
                                 "TypeDetail",
                                 "Version"}};

const HardwareClass videoControllerClass{"Video Controller  -  Win32_VideoController",
                                         {"AcceleratorCapabilities",
                                          "AdapterCompatibility",
                                          "AdapterDACType",
                                          "AdapterRAM",
                                          "Availability",
                                          "CapabilityDescriptions",
                                          "Caption",
                                          "ColorTableEntries",
                                          "ConfigManagerErrorCode",
                                          "ConfigManagerUserConfig",
                                          "CreationClassName",
                                          "CurrentBitsPerPixel",
                                          "CurrentHorizontalResolution",
                                          "CurrentNumberOfColors",
                                          "CurrentNumberOfColumns",
                                          "CurrentNumberOfRows",
                                          "CurrentRefreshRate",
                                          "CurrentScanMode",
                                          "CurrentVerticalResolution",
                                          "Description",
                                          "DeviceID",
                                          "DeviceSpecificPens",
                                          "DitherType",
                                          "DriverDate",
                                          "DriverVersion",
                                          "ErrorCleared",
                                          "ErrorDescription",
                                          "ICMIntent",
                                          "ICMMethod",
                                          "InfFilename",
                                          "InfSection",
                                          "InstallDate",
                                          "InstalledDisplayDrivers",
                                          "LastErrorCode",
                                          "MaxMemorySupported",
                                          "MaxNumberControlled",
                                          "MaxRefreshRate",
                                          "MinRefreshRate",
                                          "Monochrome",
                                          "Name",
                                          "NumberOfColorPlanes",
                                          "NumberOfVideoPages",
                                          "PNPDeviceID",
                                          "PowerManagementCapabilities",
                                          "PowerManagementSupported",
                                          "ProtocolSupported",
                                          "ReservedSystemPaletteEntries",
                                          "SpecificationVersion",
                                          "Status",
                                          "StatusInfo",
                                          "SystemCreationClassName",
                                          "SystemName",
                                          "SystemPaletteEntries",
                                          "TimeOfLastReset",
                                          "VideoArchitecture",
                                          "VideoMemoryType",
                                          "VideoMode",
                                          "VideoModeDescription",
                                          "VideoProcessor"}};

template <typename... Args> std::string format(const char* pattern, Args... args)
{
    char buffer[256];
    // snprintf returns the length the full text would have, which can exceed the buffer. Taking
    // the minimum keeps the copy within the 255 characters actually written, so longer text is cut
    // off; a negative result means an encoding error and gives an empty string.
    const int length = std::snprintf(buffer, sizeof buffer, pattern, args...);
    return length < 0 ? std::string() : std::string(buffer, std::min<size_t>(length, sizeof buffer - 1));
}

// A number line, or the failure text when the machine did not tell the number.
std::string numberLine(const char* pattern, const char* label, long value)
{
    // A negative value marks a number the machine did not report; otherwise the pattern prints it
    // with its own "\r\n" prefix.
    return value < 0 ? std::string("\r\n") + label + " : failed get property" : format(pattern, value);
}

// The family line of an Intel processor level.
std::string intelFamily(int level)
{
    // Levels 3 to 6 get a tab-indented family line; any higher level gets a single line without
    // the tab, and levels below 3 add nothing.
    switch (level) {
    case 3:
        return "\r\n\tIntel 80386";
    case 4:
        return "\r\n\tIntel 80486";
    case 5:
        return "\r\n\tIntel Pentium";
    case 6:
        return "\r\n\tIntel Pentium Pro/Pentium II";
    default:
        return level > 6 ? "\r\nIntel Pentium III or higher Processor" : "";
    }
}

std::string architectureText(const Platform::ProcessorSummary& summary)
{
    using Platform::ProcessorArchitecture;
    switch (summary.architecture) {
    case ProcessorArchitecture::Intel: {
        std::string text = "Intel(R) Processor" + intelFamily(summary.level);
        // Model and stepping use negative values for unknown, and the line appears only when both
        // are known.
        if (summary.model >= 0 && summary.stepping >= 0)
            text += format("\r\n\tModel number : %d Stepping : %d", summary.model, summary.stepping);
        return text;
    }
    case ProcessorArchitecture::Mips:
        return "MIPS Processor\r\n\tMIPS R4000";
    case ProcessorArchitecture::Alpha:
        return "Alpha Processor";
    case ProcessorArchitecture::PowerPc:
        return "PPC Processor";
    case ProcessorArchitecture::Ia64:
        return "Intel Architecture IA-64";
    case ProcessorArchitecture::Amd64:
        return "AMD 64 bit Processor";
    case ProcessorArchitecture::Unknown:
        break;
    }
    // Unknown falls out of the switch to here; listing every enumerator in the switch lets the
    // compiler warn about a new, unhandled one.
    return "Unknown Processor Architecture";
}

// A share as "%f" prints it, but with '.' whatever the process locale says.
std::string percentText(std::uint64_t part, std::uint64_t whole)
{
    // A zero total would divide by zero, so it prints as no share at all.
    if (whole == 0)
        return "0.000000";
    // part * 1e8 / whole is the share in millionths of a percent, rounded. For example, part 3 and
    // whole 8 give 37500000, printed as "37.500000".
    const auto millionths =
        static_cast<unsigned long long>(static_cast<long double>(part) * 1e8L / whole + 0.5L);
    return format("%llu.%06llu", millionths / 1000000, millionths % 1000000);
}

std::string hardwareSection(const HardwareClass& hardwareClass, const Platform::HardwareObjects& objects)
{
    std::string text = hardwareClass.heading;
    // One block per object, each ending with a blank line; with no objects the section is just the
    // heading.
    for (const Platform::HardwareProperties& object : objects) {
        for (const char* name : hardwareClass.properties) {
            const auto it = object.find(name);
            text +=
                "\n" + propertyLabel(name) + " " + (it != object.end() ? it->second : "failed get property");
        }
        text += "\n";
    }
    return text;
}

} // namespace

SystemFacts collectSystemFacts(const std::optional<Platform::GLDriverStrings>& gl)
{
    SystemFacts facts;
    facts.processor = Platform::processorSummary();
    facts.processors = Platform::processorObjects();
    facts.memory = Platform::memoryStatus();
    facts.memoryBanks = Platform::physicalMemoryObjects();
    facts.videoControllers = Platform::videoControllerObjects();
    if (gl)
        addGLDriver(facts.videoControllers, *gl);
    return facts;
}

void addGLDriver(Platform::HardwareObjects& videoControllers, const Platform::GLDriverStrings& gl)
{
    // Without any reported controller, a placeholder with only a DeviceID is added so the GL
    // strings still have an object to go into.
    if (videoControllers.empty())
        videoControllers.push_back({{"DeviceID", "VideoController1"}});
    Platform::HardwareProperties& controller = videoControllers.front();
    // Only GL strings that are present are added; the renderer string fills four properties at
    // once.
    if (gl.renderer)
        for (const char* name : {"Caption", "Description", "Name", "VideoProcessor"})
            controller.emplace(name, *gl.renderer);
    if (gl.vendor)
        controller.emplace("AdapterCompatibility", *gl.vendor);
    if (gl.version)
        controller.emplace("DriverVersion", *gl.version);
}

// Splits a property name into words by putting two spaces before a capital that follows a
// non-capital, or that ends a run of capitals before a lowercase letter. "PNPDeviceID" becomes
// "PNP  Device  ID:" and "L2CacheSize" becomes "L2  Cache  Size:", since the digit counts as a
// non-capital.
std::string propertyLabel(const std::string& name)
{
    std::string label;
    for (size_t i = 0; i < name.size(); ++i) {
        const bool upper = std::isupper(static_cast<unsigned char>(name[i]));
        const bool afterWordEnd = i > 0 && !std::isupper(static_cast<unsigned char>(name[i - 1]));
        const bool endsCapitals = i > 0 && std::isupper(static_cast<unsigned char>(name[i - 1])) &&
                                  i + 1 < name.size() &&
                                  std::islower(static_cast<unsigned char>(name[i + 1]));
        if (upper && (afterWordEnd || endsCapitals))
            label += "  ";
        label += name[i];
    }
    return label + ":";
}

std::string processorText(const Platform::ProcessorSummary& summary)
{
    // Each number line starts with "\r\n" and the text ends with "\n", so the next section starts
    // on its own line.
    return architectureText(summary) + numberLine("\r\nPage Size : %ld", "Page Size", summary.pageSize) +
           numberLine("\r\nMin Application Address : %ld", "Min Application Address",
                      summary.minApplicationAddress) +
           numberLine("\r\nMax Application Address : %ld", "Max Application Address",
                      summary.maxApplicationAddress) +
           numberLine("\r\nTotal number of processors : %ld", "Total number of processors",
                      summary.processors) +
           numberLine("\r\nMemory Allocation Granuality : %ld", "Memory Allocation Granuality",
                      summary.allocationGranularity) +
           "\n";
}

std::string memoryStatusText(const Platform::MemoryStatus& status)
{
    // When the status could not be read, the whole memory block shrinks to the one failure line.
    if (!status.known)
        return "\nfailed get property";
    // Integer division rounds down, so 1572863 bytes report as 1 MB.
    const auto megabytes = [](std::uint64_t bytes) { return static_cast<long>(bytes / (1024 * 1024)); };
    return format("\nTotal Physical memory installed : %ld MB : Total Virtual Memory : %ld MB",
                  megabytes(status.totalPhysical), megabytes(status.totalVirtual)) +
           format("\nTotal available Physical Memory : %ld MB , ", megabytes(status.availablePhysical)) +
           percentText(status.availablePhysical, status.totalPhysical) + " percent Free" +
           format("\nTotal available Virtual Memory : %ld MB , ", megabytes(status.availableVirtual)) +
           percentText(status.availableVirtual, status.totalVirtual) + " percent Free";
}

std::string systemInfoText(const SystemFacts& facts)
{
    // Sections come in a fixed order (processor summary, processor table, memory status, memory
    // banks, video controllers), each with its own heading.
    return processorText(facts.processor) + "\nWMI INFORMATION\n" +
           hardwareSection(processorClass, facts.processors) + "\n\n       System memory status." +
           memoryStatusText(facts.memory) + "\n\nWMI Memory Info\n" +
           hardwareSection(memoryClass, facts.memoryBanks) + "\n\nWMI Video Controller Info\n" +
           hardwareSection(videoControllerClass, facts.videoControllers);
}

// Absent strings are left out without a failure line. Renderer and vendor do not appear here;
// addGLDriver puts them among the video controller's properties.
std::string openGLText(const Platform::GLDriverStrings& gl)
{
    std::string text;
    if (gl.version)
        text += "\nVersion: " + *gl.version + "\n";
    if (gl.extensions)
        text += "\nExtensions: " + *gl.extensions + "\n";
    if (gl.shadingLanguageVersion)
        text += "\nGLSL version: " + *gl.shadingLanguageVersion + "\n";
    return text;
}

} // namespace Zantor::Viewer3d::Utils
