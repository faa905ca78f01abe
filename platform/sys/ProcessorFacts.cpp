/*
 * Parses the text of /proc/cpuinfo into one key-to-value record per logical processor and turns
 * the records into a process summary and into one property set per processor package. cpuRecords
 * splits the text at blank lines, packages keeps the first record of each "physical id", and
 * processorProperties maps one record plus the uname machine name to property names.
 * processorSummary combines sysconf values, mmap_min_addr and the first record. processorObjects
 * then adds the level-2 cache size and the maximum clock from /sys, matching objects to package
 * records by position, so both lists must come from the same record order.
 */
#include "platform/sys/ProcessorFacts.h"

#include "platform/sys/SystemFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <sys/utsname.h>
#include <unistd.h>
#include <utility>

namespace Zantor::Platform {

namespace {

using CpuRecord = std::map<std::string, std::string>;

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The records of /proc/cpuinfo, one per logical processor, in file order.
std::vector<CpuRecord> cpuRecords(const std::string& cpuInfo)
{
    // Starts with one empty record so that fields before the first blank line have a place to go.
    // A line without a colon opens a new record only when the current one has fields, so runs of
    // blank lines never make empty records.
    std::vector<CpuRecord> records(1);
    std::istringstream lines(cpuInfo);
    for (std::string line; std::getline(lines, line);) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) {
            if (!records.back().empty())
                records.emplace_back();
            continue;
        }
        // Only the first colon splits, so values that hold colons stay whole. emplace keeps the
        // first value when a key repeats within one record.
        records.back().emplace(trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1)));
    }
    // The blank line after the last processor leaves an empty record, which is dropped here. Text
    // with no fields at all gives an empty vector.
    if (records.back().empty())
        records.pop_back();
    return records;
}

// A key with an empty value counts as absent, so callers treat "key :" like a missing key. The
// pointer is into the record and lives only as long as the record does.
const std::string* field(const CpuRecord& record, const char* key)
{
    const auto it = record.find(key);
    return it == record.end() || it->second.empty() ? nullptr : &it->second;
}

// A whole decimal number of a record; -1 when absent or not a number.
long number(const CpuRecord& record, const char* key)
{
    const std::string* text = field(record, key);
    if (!text)
        return -1;
    char* end = nullptr;
    const long value = std::strtol(text->c_str(), &end, 10);
    // Needs at least one digit and nothing after it: "6" gives 6, while "6a" and "-3" give -1.
    return end != text->c_str() && *end == '\0' && value >= 0 ? value : -1;
}

bool hasFlag(const CpuRecord& record, const std::string& flag)
{
    const std::string* flags = field(record, "flags");
    // Padding both sides with spaces matches whole words only, so "lm" is found in "fpu lm sse"
    // but not inside "lahf_lm".
    return flags && (" " + *flags + " ").find(" " + flag + " ") != std::string::npos;
}

bool isX86(const std::string& machine)
{
    // Takes "x86_64" and any four-letter "i?86", such as "i386" or "i686".
    return machine == "x86_64" ||
           (machine.size() == 4 && machine[0] == 'i' && machine.compare(2, 2, "86") == 0);
}

// The architecture texts of the processor class for a machine name of uname.
std::string architectureName(const std::string& machine)
{
    static const std::pair<const char*, const char*> prefixes[] = {
        {"x86_64", "x64"},      {"i386", "x86"},      {"i486", "x86"},
        {"i586", "x86"},        {"i686", "x86"},      {"ia64", "Itanium-based systems"},
        {"mips", "MIPS"},       {"alpha", "Alpha"},   {"ppc", "PowerPC"},
        {"powerpc", "PowerPC"}, {"aarch64", "ARM64"}, {"arm", "ARM"}};
    // The first matching prefix wins, so "armv7l" gives ARM and "ppc64le" gives PowerPC. An
    // unmatched name gives an empty text, and the caller then leaves Architecture out.
    for (const auto& [prefix, name] : prefixes)
        if (machine.rfind(prefix, 0) == 0)
            return name;
    return {};
}

HardwareProperties processorProperties(const CpuRecord& record, const std::string& machine, int index)
{
    // DeviceID counts from the caller's index: CPU0, CPU1, and so on.
    HardwareProperties properties{
        {"DeviceID", "CPU" + std::to_string(index)}, {"ProcessorType", "Central Processor"}, {"Role", "CPU"}};
    // 64 when the machine name contains "64" (x86_64, aarch64, ppc64le) or is "alpha", else 32. An
    // empty name, as from a failed uname, leaves AddressWidth out.
    if (!machine.empty())
        properties["AddressWidth"] =
            machine.find("64") != std::string::npos || machine == "alpha" ? "64" : "32";
    if (const std::string name = architectureName(machine); !name.empty())
        properties["Architecture"] = name;
    if (isX86(machine))
        properties["DataWidth"] = hasFlag(record, "lm") ? "64" : "32";
    // "2893.204" rounds to "2893". A value that is not a number reads as 0 through atof.
    if (const std::string* mhz = field(record, "cpu MHz"))
        properties["CurrentClockSpeed"] = std::to_string(std::lround(std::atof(mhz->c_str())));
    if (const std::string* vendor = field(record, "vendor_id"))
        properties["Manufacturer"] = *vendor;
    if (const std::string* name = field(record, "model name"))
        properties["Name"] = *name;

    const long family = number(record, "cpu family");
    const long model = number(record, "model");
    const long stepping = number(record, "stepping");
    if (family >= 0)
        properties["Level"] = std::to_string(family);
    if (stepping >= 0)
        properties["Stepping"] = std::to_string(stepping);
    // Revision packs the model above the stepping: model 158 and stepping 10 give 158*256+10 =
    // 40458, and the Version is "Model 158, Stepping 10".
    if (model >= 0 && stepping >= 0) {
        properties["Revision"] = std::to_string(model * 256 + stepping);
        properties["Version"] = "Model " + std::to_string(model) + ", Stepping " + std::to_string(stepping);
    }
    // For example "x86_64 Family 6 Model 158 Stepping 10"; it is written only when all three
    // numbers are known.
    if (family >= 0 && model >= 0 && stepping >= 0)
        properties["Description"] = machine + " Family " + std::to_string(family) + " Model " +
                                    std::to_string(model) + " Stepping " + std::to_string(stepping);
    return properties;
}

// The records grouped by package ("physical id"), each group as its first record, in
// order of appearance. Records without a package id form one package.
std::vector<CpuRecord> packages(const std::vector<CpuRecord>& records)
{
    std::vector<CpuRecord> firsts;
    std::vector<std::string> seen;
    for (const CpuRecord& record : records) {
        const std::string* id = field(record, "physical id");
        // Records without a package id all share the empty key, so together they count as one
        // package. A present but empty id counts the same way.
        const std::string key = id ? *id : std::string();
        bool known = false;
        for (const std::string& other : seen)
            known = known || other == key;
        if (known)
            continue;
        seen.push_back(key);
        firsts.push_back(record);
    }
    return firsts;
}

std::string machineName()
{
    utsname names{};
    // An empty name when uname fails.
    return uname(&names) == 0 ? names.machine : "";
}

// The size of the level-2 cache of one logical processor, in KB.
std::optional<std::string> levelTwoCacheKilobytes(long processor)
{
    const std::string folder = "/sys/devices/system/cpu/cpu" + std::to_string(processor) + "/cache";
    // Walks the cache index folders in sorted order and stops at the first whose level reads "2".
    // That folder's size is returned even when it is unreadable, and later folders are not tried.
    // A size of "256K" becomes "256".
    for (const std::string& index : folderEntries(folder)) {
        if (readSystemValue(folder + "/" + index + "/level") != std::optional<std::string>("2"))
            continue;
        std::optional<std::string> size = readSystemValue(folder + "/" + index + "/size");
        if (size && !size->empty() && size->back() == 'K')
            size->pop_back();
        return size;
    }
    return std::nullopt;
}

std::optional<std::string> maximumClockMegahertz(long processor)
{
    const std::optional<std::string> kilohertz = readSystemValue(
        "/sys/devices/system/cpu/cpu" + std::to_string(processor) + "/cpufreq/cpuinfo_max_freq");
    if (!kilohertz)
        return std::nullopt;
    // The /sys value is in kHz: 3600000 becomes "3600", with the division truncating.
    return std::to_string(std::atol(kilohertz->c_str()) / 1000);
}

} // namespace

// Chosen at compile time from the target's predefined macros. Targets not listed, ARM among them,
// give Unknown.
ProcessorArchitecture processArchitecture()
{
#if defined(__x86_64__)
    return ProcessorArchitecture::Amd64;
#elif defined(__i386__)
    return ProcessorArchitecture::Intel;
#elif defined(__ia64__)
    return ProcessorArchitecture::Ia64;
#elif defined(__mips__)
    return ProcessorArchitecture::Mips;
#elif defined(__alpha__)
    return ProcessorArchitecture::Alpha;
#elif defined(__powerpc__)
    return ProcessorArchitecture::PowerPc;
#else
    return ProcessorArchitecture::Unknown;
#endif
}

void readCpuInfoSummary(const std::string& cpuInfo, long pageSize, ProcessorSummary& summary)
{
    const std::vector<CpuRecord> records = cpuRecords(cpuInfo);
    // Empty text leaves every field of the summary as it was. Only the first record is read.
    if (records.empty())
        return;
    const CpuRecord& first = records.front();
    summary.level = static_cast<int>(number(first, "cpu family"));
    summary.model = static_cast<int>(number(first, "model"));
    summary.stepping = static_cast<int>(number(first, "stepping"));

    // "48 bits physical, 48 bits virtual": user space is the lower half of the virtual
    // addresses, less the guard page at its top.
    const std::string* sizes = field(first, "address sizes");
    // The number after the comma is the virtual width. atol skips the space and stops at " bits".
    const auto comma = sizes ? sizes->find(',') : std::string::npos;
    if (comma == std::string::npos || pageSize <= 0)
        return;
    const long virtualBits = std::atol(sizes->c_str() + comma + 1);
    // The bounds keep the shift within a long. With 48 bits and 4096-byte pages: (1<<47) - 4096 -
    // 1 = 0x7FFFFFFFEFFF. An unknown page size (-1 from sysconf) leaves the field at -1.
    if (virtualBits >= 2 && virtualBits < static_cast<long>(sizeof(long) * 8))
        summary.maxApplicationAddress = (1L << (virtualBits - 1)) - pageSize - 1;
}

ProcessorSummary processorSummary()
{
    ProcessorSummary summary;
    summary.architecture = processArchitecture();
    summary.pageSize = sysconf(_SC_PAGESIZE);
    summary.allocationGranularity = summary.pageSize; // mmap's unit
    // sysconf gives -1 on failure, which already matches the summary's "unknown" marker.
    summary.processors = sysconf(_SC_NPROCESSORS_ONLN);
    // The lowest address a process may map.
    if (const std::optional<std::string> minimum = readSystemValue("/proc/sys/vm/mmap_min_addr"))
        summary.minApplicationAddress = std::atol(minimum->c_str());
    if (const std::optional<std::string> cpuInfo = readSystemFile("/proc/cpuinfo"))
        readCpuInfoSummary(*cpuInfo, summary.pageSize, summary);
    return summary;
}

HardwareObjects processorObjectsFromCpuInfo(const std::string& cpuInfo, const std::string& machine)
{
    HardwareObjects objects;
    for (const CpuRecord& record : packages(cpuRecords(cpuInfo)))
        objects.push_back(processorProperties(record, machine, static_cast<int>(objects.size())));
    return objects;
}

HardwareObjects processorObjects()
{
    const std::optional<std::string> cpuInfo = readSystemFile("/proc/cpuinfo");
    if (!cpuInfo)
        return {};
    // Calls the same functions on the same text as processorObjectsFromCpuInfo, so firsts[i] is
    // the record behind objects[i].
    const std::vector<CpuRecord> firsts = packages(cpuRecords(*cpuInfo));
    HardwareObjects objects = processorObjectsFromCpuInfo(*cpuInfo, machineName());
    for (size_t i = 0; i < objects.size() && i < firsts.size(); ++i) {
        // The package's first logical processor names the /sys cpu folder. A missing "processor"
        // field (-1) falls back to cpu0.
        const long processor = std::max(number(firsts[i], "processor"), 0L);
        if (const auto cache = levelTwoCacheKilobytes(processor))
            objects[i]["L2CacheSize"] = *cache;
        if (const auto clock = maximumClockMegahertz(processor))
            objects[i]["MaximumClockSpeed"] = *clock;
    }
    return objects;
}

} // namespace Zantor::Platform
