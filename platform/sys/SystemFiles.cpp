/*
 * Small readers for /proc and /sys files: a whole file's text, its first line, and a folder's
 * sorted entry names. readSystemValue builds on readSystemFile, and failures come back as nothing
 * or an empty list rather than as errors.
 */
#include "platform/sys/SystemFiles.h"

#include <algorithm>
#include <dirent.h>
#include <fstream>
#include <iterator>

namespace Zantor::Platform {

std::optional<std::string> readSystemFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // Reads to the end of the stream rather than by file size.
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        return std::nullopt;
    return text;
}

std::optional<std::string> readSystemValue(const std::string& path)
{
    std::optional<std::string> text = readSystemFile(path);
    if (!text)
        return std::nullopt;
    // Cuts at the first newline, or keeps everything when there is none: "2\n" gives "2". An empty
    // first line gives nothing even when later lines hold text.
    std::string line = text->substr(0, text->find('\n'));
    if (line.empty())
        return std::nullopt;
    return line;
}

std::vector<std::string> folderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(dir);
    // readdir gives no set order. Sorting by name puts "index10" before "index2".
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace Zantor::Platform
