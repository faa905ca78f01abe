#pragma once

#include <wx/font.h>

#include <string>

namespace niControls {

// One font's bitmap glyph lists: the glyph of character code c is display list firstName + c.
struct niGlyphLists
{
    wxFont font;
    unsigned firstName = 0;
};

// Display-list names handed to the first font; each font takes kGlyphListNames of them.
constexpr unsigned kFirstGlyphListName = 2000;
constexpr unsigned kGlyphListNames = 256;
// Character codes 0 .. kGlyphCount - 1 have glyphs; higher codes draw nothing.
constexpr int kGlyphCount = 255;

// The glyph lists of font, built in the current GL context on first use and kept for the
// life of the process. Null without a current GL context or when the lists cannot be built.
const niGlyphLists* niGetGlyphLists(const wxFont& font);

// Writes text at the model point (x, y, z) under the current matrices; the glyphs keep
// their pixel size. Without a font, "Arial" of 12 pixels is used. Draws nothing without
// glyph lists.
void niDraw3DText(const std::string& text, float x, float y, float z, const wxFont* font = nullptr);

} // namespace niControls
