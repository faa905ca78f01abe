#include "image/niImageFile.h"

#include "image/niBMPFile.h"
#include "image/niJPEGFile.h"
#include "image/niPNGFile.h"

#include <algorithm>
#include <cctype>
#include <exception>

namespace niTypes {

namespace {

bool loadByExtension(niImage<unsigned char>& image, const std::wstring& path)
{
    const size_t dot = path.rfind(L'.');
    std::string extension;
    if (dot != std::wstring::npos) {
        for (size_t i = dot; i < path.size(); ++i) {
            const wchar_t c = path[i];
            extension += c < 128 ? static_cast<char>(std::tolower(static_cast<int>(c))) : '?';
        }
    }
    if (extension == ".bmp") {
        return loadBMP(image, path);
    }
    if (extension == ".jpg") {
        return loadJPEG(image, path);
    }
    if (extension == ".png") {
        return loadPNG(image, path);
    }
    return false;
}

} // namespace

bool loadImage(niImage<unsigned char>& image, const std::wstring& path)
{
    // Some readers throw for layouts they do not decode (a BMP of fewer than 8 bits per
    // pixel): for the caller that is one more file that cannot be read.
    try {
        return loadByExtension(image, path);
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace niTypes
