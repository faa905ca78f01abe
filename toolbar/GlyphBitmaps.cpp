#include "toolbar/GlyphBitmaps.h"

#include "toolbar/niPixelUnpacking.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <algorithm>
#include <vector>

namespace niControls {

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

// The glyph's pixels as 1-bit rows, bottom row first, as glBitmap reads them with an unpack
// alignment of 1.
std::vector<GLubyte> packGlyph(const wxImage& strip, const GlyphBox& box)
{
    const int rowBytes = (box.width + 7) / 8;
    std::vector<GLubyte> bits(static_cast<size_t>(rowBytes) * box.height, 0);
    for (int y = 0; y < box.height; ++y) {
        const int stripRow = box.height - 1 - y;
        for (int x = 0; x < box.width; ++x) {
            if (strip.GetRed(box.left + x, stripRow) >= kInkThreshold)
                bits[static_cast<size_t>(y) * rowBytes + x / 8] |= static_cast<GLubyte>(0x80 >> (x % 8));
        }
    }
    return bits;
}

} // namespace

bool niHasCurrentGLContext()
{
    return glXGetCurrentContext() != nullptr;
}

bool niBuildGlyphBitmapLists(const wxFont& font, unsigned firstName, int count)
{
    if (!font.IsOk() || count < 1)
        return false;
    wxBitmap measureTarget(1, 1, 24);
    wxMemoryDC measure(measureTarget);
    measure.SetFont(font);
    const std::vector<GlyphBox> boxes = layOutGlyphs(measure, count);
    const wxImage strip = drawGlyphStrip(font, boxes);

    // An error left by earlier drawing must not be taken for ours.
    while (glGetError() != GL_NO_ERROR) {
    }
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    niSetTightUnpacking();
    // A bitmap of zero size makes some drivers fail the list; advance-only glyphs get one
    // blank pixel instead.
    const GLubyte blank = 0;
    for (int code = 0; code < count; ++code) {
        const GlyphBox& box = boxes[code];
        glNewList(firstName + code, GL_COMPILE);
        if (box.visible) {
            const std::vector<GLubyte> bits = packGlyph(strip, box);
            glBitmap(box.width, box.height, 0.0f, static_cast<float>(box.descent),
                     static_cast<float>(box.width), 0.0f, bits.data());
        } else {
            glBitmap(1, 1, 0.0f, 0.0f, static_cast<float>(box.width), 0.0f, &blank);
        }
        glEndList();
    }
    glPopClientAttrib();
    if (glGetError() == GL_NO_ERROR)
        return true;
    glDeleteLists(firstName, count);
    return false;
}

} // namespace niControls
