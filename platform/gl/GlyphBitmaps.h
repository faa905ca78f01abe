#pragma once

#include <wx/font.h>

#include <vector>

// Glyphs of a font rasterised by the toolkit, as the 1-bit pictures GL bitmap fonts are made of.
namespace Zantor::Platform {

struct GlyphBitmap
{
    int width = 0;
    int height = 0;
    // Rows below the baseline.
    int descent = 0;
    // False for codes without a visible glyph (control codes, spaces): those only advance by
    // width, and bits is empty.
    bool visible = false;
    // Rows of (width + 7) / 8 bytes, bottom row first, most significant bit leftmost.
    std::vector<unsigned char> bits;
};

// The glyphs of character codes 0 .. count - 1 of font; empty when the font is not usable or
// count is below 1.
std::vector<GlyphBitmap> rasteriseGlyphs(const wxFont& font, int count);

} // namespace Zantor::Platform
