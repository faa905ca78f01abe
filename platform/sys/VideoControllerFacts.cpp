/*
 * Lists a DRM class folder and builds one property set per "cardN" entry from the files under that
 * entry's device link. Each set holds the PCI vendor and device ids, the bound driver's name and
 * the VRAM total, each only where it can be read. Entries are visited in sorted name order and
 * numbered from 1 in that order.
 */
#include "platform/sys/VideoControllerFacts.h"

#include "platform/sys/SystemFiles.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <unistd.h>

namespace Zantor::Platform {

namespace {

bool isCardName(const std::string& name)
{
    // Needs at least one character after "card", and all of them digits: "card0" passes, while
    // "card0-HDMI-A-1" and "renderD128" do not.
    return name.size() > 4 && name.compare(0, 4, "card") == 0 &&
           std::all_of(name.begin() + 4, name.end(), [](unsigned char c) { return std::isdigit(c); });
}

// "0x8086" as "8086".
std::string pciId(const std::string& text)
{
    // "0x10de" becomes "10DE".
    std::string id = text.rfind("0x", 0) == 0 ? text.substr(2) : text;
    std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return std::toupper(c); });
    return id;
}

std::optional<std::string> linkTargetName(const std::string& link)
{
    char target[PATH_MAX];
    // readlink does not add a terminating NUL, so the returned length bounds the text. The last
    // path part of "../../drivers/i915" is "i915".
    const ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
    if (length <= 0)
        return std::nullopt;
    const std::string path(target, static_cast<size_t>(length));
    return path.substr(path.find_last_of('/') + 1);
}

} // namespace

HardwareObjects videoControllerObjects(const std::string& drmFolder)
{
    HardwareObjects objects;
    for (const std::string& name : folderEntries(drmFolder)) {
        if (!isCardName(name))
            continue;
        const std::string device = drmFolder + "/" + name + "/device";
        // Numbered by the cards found so far plus one, so entries that are skipped leave no gaps.
        HardwareProperties properties{{"DeviceID", "VideoController" + std::to_string(objects.size() + 1)}};
        const std::optional<std::string> vendor = readSystemValue(device + "/vendor");
        const std::optional<std::string> product = readSystemValue(device + "/device");
        // Needs both ids: "0x1002" and "0x73bf" give "PCI\VEN_1002&DEV_73BF".
        if (vendor && product)
            properties["PNPDeviceID"] = "PCI\\VEN_" + pciId(*vendor) + "&DEV_" + pciId(*product);
        if (const std::optional<std::string> driver = linkTargetName(device + "/driver"))
            properties["InstalledDisplayDrivers"] = *driver;
        // Copied as read. When the file is absent, AdapterRAM is left out.
        if (const std::optional<std::string> memory = readSystemValue(device + "/mem_info_vram_total"))
            properties["AdapterRAM"] = *memory;
        objects.push_back(std::move(properties));
    }
    return objects;
}

} // namespace Zantor::Platform
