#include "tools/niImageFromXPM.h"

#include "image/niImageKeyColour.h"

#include <wx/image.h>

#include <algorithm>
#include <stdexcept>

namespace niTypes {

niImage<unsigned char> niImageFromXPM(const char* const* xpm)
{
    // Decoded straight into a wx image: a bitmap made from lines that are not an icon fails
    // with a wx assertion instead of coming back invalid.
    const wxImage icon = xpm != nullptr ? wxImage(xpm) : wxImage();
    if (!icon.IsOk() || icon.GetWidth() < 1 || icon.GetHeight() < 1)
        throw std::invalid_argument("niImage::create - invalid image size");
    const int width = icon.GetWidth();
    const int height = icon.GetHeight();
    niImage<unsigned char> image(width, height, 3, width * 3);
    std::copy_n(icon.GetData(), image.size, image.data);
    niKeyColourToAlpha(image, niIconKeyColour);
    return image;
}

} // namespace niTypes
