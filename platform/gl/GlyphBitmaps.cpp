#include "platform/gl/GlyphBitmaps.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <algorithm>
#include <vector>

namespace Zantor::Platform {

namespace {

struct GlyphBox
{
    int left;
    int width;
    int height;
    int descent;
    bool visible;
};

// Gap between glyphs on the strip, so that smoothing of one glyph never reaches the next.
constexpr int kGlyphGap = 4;
// Samples at or above this value become set bits.
constexpr unsigned char kInkThreshold = 128;

wxString glyphText(int code)
{
    return wxString(wxUniChar(static_cast<unsigned>(code)));
}

// Control codes have no glyph of their own.
bool isControlCode(int code)
{
    return code < 0x20 || (code >= 0x7f && code < 0xa0);
}

// Measures every glyph and gives each its place on one strip picture.
std::vector<GlyphBox> layOutGlyphs(wxMemoryDC& dc, int count)
{
    std::vector<GlyphBox> boxes(count);
    int left = 0;
    for (int code = 0; code < count; ++code) {
        wxCoord width = 0;
        wxCoord height = 0;
        wxCoord descent = 0;
        if (!isControlCode(code))
            dc.GetTextExtent(glyphText(code), &width, &height, &descent);
        const bool visible = width > 0 && height > 0 && !wxIsspace(wxUniChar(static_cast<unsigned>(code)));
        boxes[code] = {left, width, height, descent, visible};
        if (visible)
            left += width + kGlyphGap;
    }
    return boxes;
}

// The strip with every visible glyph drawn white on black at its place.
wxImage drawGlyphStrip(const wxFont& font, const std::vector<GlyphBox>& boxes)
{
    int width = 1;
    int height = 1;
    for (const GlyphBox& box : boxes) {
        if (!box.visible)
            continue;
        width = std::max(width, box.left + box.width);
        height = std::max(height, box.height);
    }
    wxBitmap strip(width, height, 24);
    {
        wxMemoryDC dc(strip);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        dc.SetFont(font);
        dc.SetTextForeground(*wxWHITE);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        for (int code = 0; code < static_cast<int>(boxes.size()); ++code) {
            if (boxes[code].visible)
                dc.DrawText(glyphText(code), boxes[code].left, 0);
        }
    }
    return strip.ConvertToImage();
}

// The glyph's pixels as 1-bit rows, bottom row first, most significant bit leftmost.
std::vector<unsigned char> packGlyph(const wxImage& strip, const GlyphBox& box)
{
    const int rowBytes = (box.width + 7) / 8;
    std::vector<unsigned char> bits(static_cast<size_t>(rowBytes) * box.height, 0);
    for (int y = 0; y < box.height; ++y) {
        const int stripRow = box.height - 1 - y;
        for (int x = 0; x < box.width; ++x) {
            if (strip.GetRed(box.left + x, stripRow) >= kInkThreshold)
                bits[static_cast<size_t>(y) * rowBytes + x / 8] |=
                    static_cast<unsigned char>(0x80 >> (x % 8));
        }
    }
    return bits;
}

} // namespace

std::vector<GlyphBitmap> rasteriseGlyphs(const wxFont& font, int count)
{
    if (!font.IsOk() || count < 1)
        return {};
    wxBitmap measureTarget(1, 1, 24);
    wxMemoryDC measure(measureTarget);
    measure.SetFont(font);
    const std::vector<GlyphBox> boxes = layOutGlyphs(measure, count);
    const wxImage strip = drawGlyphStrip(font, boxes);

    std::vector<GlyphBitmap> glyphs(count);
    for (int code = 0; code < count; ++code) {
        const GlyphBox& box = boxes[code];
        GlyphBitmap& glyph = glyphs[code];
        glyph.width = box.width;
        glyph.height = box.height;
        glyph.descent = box.descent;
        glyph.visible = box.visible;
        if (box.visible)
            glyph.bits = packGlyph(strip, box);
    }
    return glyphs;
}

} // namespace Zantor::Platform
