#pragma once

#include <string>

namespace niTypes {

// The maker text that every surface writer puts into its files.
inline constexpr const char* kMakerText = "File exported by Zantor Group 3D Scanning Solutions";

// The maker's web address, written after the maker text.
inline constexpr const char* kMakerWebAddress = "https://www.zantorgroup.com";

// The maker text and the web address in one text, for formats with a single text field.
inline std::string makerTextWithAddress()
{
    return std::string(kMakerText) + ", " + kMakerWebAddress;
}

} // namespace niTypes
