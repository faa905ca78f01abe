#pragma once

#include <wx/font.h>

// The platform side of the view's bitmap fonts: glyphs rasterised by the toolkit and turned
// into OpenGL bitmap display lists.
namespace niControls {

// True when the calling thread has a current OpenGL context.
bool niHasCurrentGLContext();

// Compiles count display lists from firstName on, one per character code 0 .. count - 1 of
// font: each draws the glyph at the raster position, its baseline on the position, and
// advances the raster position by the glyph's width. Codes without a visible glyph only
// advance. Returns false, with no lists left behind, when a list cannot be built.
bool niBuildGlyphBitmapLists(const wxFont& font, unsigned firstName, int count);

} // namespace niControls
