/*
 * Renders text into pictures through wxWidgets memory DCs. A picture's blue-green-red samples are
 * copied into a 24-bit bitmap, text is drawn on it with the DC, and the pixels are copied back.
 * The library offers text measuring, a text picture whose alpha follows the drawn pixels, text
 * over a horizontally stretched background, and several lines drawn at given places. The
 * narrow-string entry points convert with the current wx conversion and forward to the wide ones.
 */
#include "toolbar/niTextPicture.h"

#include "image/niImageStretch.h"
#include "toolbar/niFont.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace niControls {

namespace {

// Room around the text in a text picture: the shadow and a margin.
constexpr int kTextMargin = 6;

wxString toWxString(const std::string& text)
{
    return wxString(text.c_str(), *wxConvCurrent);
}

// A bitmap holding the first three samples of each pixel of a blue-green-red(-alpha) picture.
wxBitmap toBitmap(const niTypes::niImage<unsigned char>& picture)
{
    // The wxImage holds red-green-blue, so the first and third samples swap; stepping by channels
    // skips any alpha sample.
    wxImage image(picture.width, picture.height, false);
    unsigned char* rgb = image.GetData();
    for (int y = 0; y < picture.height; ++y) {
        const unsigned char* source = picture.row(y);
        for (int x = 0; x < picture.width; ++x, source += picture.channels, rgb += 3) {
            rgb[0] = source[2];
            rgb[1] = source[1];
            rgb[2] = source[0];
        }
    }
    return wxBitmap(image, 24);
}

// The bitmap's pixels written back into the first three samples of each pixel of picture.
void readBack(const wxBitmap& bitmap, niTypes::niImage<unsigned char>& picture)
{
    // The bitmap must have the picture's size, since rgb is walked in step with the picture. Alpha
    // samples are never written.
    const wxImage image = bitmap.ConvertToImage();
    const unsigned char* rgb = image.GetData();
    for (int y = 0; y < picture.height; ++y) {
        unsigned char* target = picture.row(y);
        for (int x = 0; x < picture.width; ++x, target += picture.channels, rgb += 3) {
            target[0] = rgb[2];
            target[1] = rgb[1];
            target[2] = rgb[0];
        }
    }
}

void drawText(wxBitmap& bitmap, const wxFont& font, const wxString& text, const wxColour& colour, wxPoint at,
              const wxPoint* shadowAt)
{
    wxMemoryDC dc(bitmap);
    dc.SetFont(font);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    if (shadowAt) {
        dc.SetTextForeground(*wxBLACK);
        // The shadow is drawn first, so the text overwrites it where the two overlap.
        dc.DrawText(text, *shadowAt);
    }
    // Only red, green and blue are used, because the 24-bit bitmap has no alpha.
    dc.SetTextForeground(wxColour(colour.Red(), colour.Green(), colour.Blue()));
    dc.DrawText(text, at);
}

// A tightly packed 4-channel copy of a 3- or 4-channel picture.
niTypes::niImage<unsigned char> withAlphaChannel(const niTypes::niImage<unsigned char>& picture)
{
    niTypes::niImage<unsigned char> result(picture.width, picture.height, 4, -1);
    for (int y = 0; y < picture.height; ++y) {
        const unsigned char* source = picture.row(y);
        unsigned char* target = result.row(y);
        for (int x = 0; x < picture.width; ++x, source += picture.channels, target += 4) {
            std::copy(source, source + 3, target);
            // A 3-channel source gets full opacity.
            target[3] = picture.channels == 4 ? source[3] : 255;
        }
    }
    return result;
}

} // namespace

wxSize niMeasureText(const wxFont& font, const wxString& text)
{
    // The 1x1 bitmap only gives the DC something to draw on; the extent depends on the font and
    // the text.
    wxBitmap target(1, 1, 24);
    wxMemoryDC dc(target);
    dc.SetFont(font);
    return dc.GetTextExtent(text);
}

bool niTextToPicture(const std::string& text, niTypes::niImage<unsigned char>& picture,
                     const wxColour& colour, const wxFont* font, bool mirror)
{
    return niWideTextToPicture(toWxString(text), picture, colour, font, mirror);
}

bool niWideTextToPicture(const wxString& wideText, niTypes::niImage<unsigned char>& picture,
                         const wxColour& colour, const wxFont* font, bool mirror)
{
    const wxFont textFont = font ? *font : niMakeFont("Arial", 12);
    const wxSize size = niMeasureText(textFont, wideText);
    // Rejects negative extents and any size whose added margin would overflow int, before anything
    // is allocated.
    if (size.x < 0 || size.y < 0 || size.x > INT_MAX - kTextMargin || size.y > INT_MAX - kTextMargin)
        throw std::invalid_argument("niImage::create - invalid image size");

    // kTextMargin leaves room for the text at (3,3) and the shadow at (2,4): a 50 x 14 text gets a
    // 56 x 20 picture.
    niTypes::niImage<unsigned char> colours(size.x + kTextMargin, size.y + kTextMargin, 3, -1);
    // The picture starts all black, because black pixels are treated as transparent below.
    std::fill(colours.data, colours.data + colours.size, 0);
    wxBitmap bitmap = toBitmap(colours);
    const wxPoint shadowAt(2, 4);
    drawText(bitmap, textFont, wideText, colour, wxPoint(3, 3), &shadowAt);
    readBack(bitmap, colours);

    niTypes::niImage<unsigned char> result = withAlphaChannel(colours);
    const unsigned char alpha = colour.Alpha();
    for (int y = 0; y < result.height; ++y) {
        unsigned char* pixel = result.row(y);
        for (int x = 0; x < result.width; ++x, pixel += 4)
            pixel[3] = std::max({pixel[0], pixel[1], pixel[2]}) < 1 ? 0 : alpha;
    }
    if (mirror)
        result.mirror(0);
    picture = std::move(result);
    return true;
}

bool niTextOntoBackground(const std::string& text, const wxColour& colour, const wxFont* font,
                          const niTypes::niImage<unsigned char>& background,
                          niTypes::niImage<unsigned char>& picture, const niTextOnBackgroundLayout& layout)
{
    return niWideTextOntoBackground(toWxString(text), colour, font, background, picture, layout);
}

bool niWideTextOntoBackground(const wxString& wideText, const wxColour& colour, const wxFont* font,
                              const niTypes::niImage<unsigned char>& background,
                              niTypes::niImage<unsigned char>& picture,
                              const niTextOnBackgroundLayout& layout)
{
    if (background.empty() || (background.channels != 3 && background.channels != 4))
        return false;
    // The default font size follows the background height less 4, and is at least 3: a 24-pixel
    // background gives 20.
    const wxFont textFont = font ? *font : niMakeFont("Arial", std::max(3, background.height - 4));
    const wxSize size = niMeasureText(textFont, wideText);
    // A layout width of 0 means the picture fits the text: the text width plus offsetX.
    const int width = layout.width != 0 ? layout.width : size.x + layout.offsetX;
    // A negative stretchColumn selects the background's middle column.
    const int column = layout.stretchColumn < 0 ? background.width / 2 : layout.stretchColumn;

    niTypes::niImage<unsigned char> result;
    if (!niTypes::niStretchImage(background, result, width, column))
        return false;
    wxBitmap bitmap = toBitmap(result);
    // Centres the text vertically on the background: height 24 and text height 16 give y 4, which
    // offsetY then shifts.
    const int y = (background.height - size.y) / 2;
    // The shadow sits one pixel to the right of and below the text.
    const wxPoint shadowAt(layout.offsetX + 1, y + layout.offsetY + 1);
    drawText(bitmap, textFont, wideText, colour, wxPoint(layout.offsetX, y + layout.offsetY),
             layout.shadow ? &shadowAt : nullptr);
    readBack(bitmap, result);
    picture = std::move(result);
    return true;
}

bool niDrawTexts(niTypes::niImage<unsigned char>& picture, const std::vector<niPlacedText>& lines,
                 const wxColour& colour, const wxFont& font)
{
    // Only a non-empty picture with 3 or 4 channels is accepted; anything else returns false and
    // is left unchanged.
    if (picture.empty() || (picture.channels != 3 && picture.channels != 4))
        return false;
    wxBitmap bitmap = toBitmap(picture);
    {
        // The inner scope ends the memory DC before readBack, so the bitmap is released with its
        // drawn pixels in place.
        wxMemoryDC dc(bitmap);
        dc.SetFont(font);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc.SetTextForeground(wxColour(colour.Red(), colour.Green(), colour.Blue()));
        for (const niPlacedText& line : lines)
            dc.DrawText(line.text, line.x, line.y);
    }
    // Alpha samples of a 4-channel picture keep their values; only the colour samples change.
    readBack(bitmap, picture);
    return true;
}

} // namespace niControls
