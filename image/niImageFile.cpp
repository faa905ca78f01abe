#include "image/niImageFile.h"

#include "image/niBMPFile.h"
#include "image/niJPEGFile.h"
#include "image/niPNGFile.h"

#include <algorithm>
#include <cctype>

namespace niTypes {

bool loadImage(niImage<unsigned char>& image, const std::wstring& path)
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

} // namespace niTypes
