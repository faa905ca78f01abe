#include "toolbar/niGlyphLists.h"

#include "platform/gl/GLExtensions.h"
#include "platform/gl/GlyphBitmaps.h"
#include "toolbar/niFont.h"
#include "toolbar/niPixelUnpacking.h"

#include <GL/gl.h>

#include <deque>
#include <vector>

namespace niControls {

namespace {

// Built fonts in the order of their first use. Entries stay where they are for the life of the
// process; the cache is never destroyed, so no font outlives the toolkit at exit.
std::deque<niGlyphLists>& glyphCache()
{
    static auto* cache = new std::deque<niGlyphLists>;
    return *cache;
}

unsigned nextFreeName = kFirstGlyphListName;

// Compiles one display list per glyph from firstName on, in character code order: each draws
// the glyph with its baseline on the raster position and advances the position by the glyph's
// width. Returns false, with no lists left behind, when a list cannot be built.
bool buildGlyphBitmapLists(const std::vector<Zantor::Platform::GlyphBitmap>& glyphs, unsigned firstName)
{
    const int count = static_cast<int>(glyphs.size());
    // An error left by earlier drawing must not be taken for ours.
    while (glGetError() != GL_NO_ERROR) {
    }
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    niSetTightUnpacking();
    // A bitmap of zero size makes some drivers fail the list; advance-only glyphs get one
    // blank pixel instead.
    const GLubyte blank = 0;
    for (int code = 0; code < count; ++code) {
        const Zantor::Platform::GlyphBitmap& glyph = glyphs[code];
        glNewList(firstName + code, GL_COMPILE);
        if (glyph.visible)
            glBitmap(glyph.width, glyph.height, 0.0f, static_cast<float>(glyph.descent),
                     static_cast<float>(glyph.width), 0.0f, glyph.bits.data());
        else
            glBitmap(1, 1, 0.0f, 0.0f, static_cast<float>(glyph.width), 0.0f, &blank);
        glEndList();
    }
    glPopClientAttrib();
    if (glGetError() == GL_NO_ERROR)
        return true;
    glDeleteLists(firstName, count);
    return false;
}

} // namespace

const niGlyphLists* niGetGlyphLists(const wxFont& font)
{
    std::deque<niGlyphLists>& cache = glyphCache();
    for (const niGlyphLists& entry : cache) {
        if (entry.font == font)
            return &entry;
    }
    if (!Zantor::Platform::hasCurrentGLContext())
        return nullptr;
    const std::vector<Zantor::Platform::GlyphBitmap> glyphs =
        Zantor::Platform::rasteriseGlyphs(font, kGlyphCount);
    if (glyphs.empty())
        return nullptr;
    if (!buildGlyphBitmapLists(glyphs, nextFreeName) && !buildGlyphBitmapLists(glyphs, nextFreeName))
        return nullptr;
    // The font's last name stays an empty list, so that code 255 draws nothing.
    glNewList(nextFreeName + kGlyphCount, GL_COMPILE);
    glEndList();
    cache.push_back({font, nextFreeName});
    nextFreeName += kGlyphListNames;
    return &cache.back();
}

void niDraw3DText(const std::string& text, float x, float y, float z, const wxFont* font)
{
    static const auto* defaultFont = new wxFont(niMakeFont("Arial", 12));
    const niGlyphLists* lists = niGetGlyphLists(font ? *font : *defaultFont);
    if (!lists)
        return;
    glPushAttrib(GL_LIST_BIT);
    glListBase(lists->firstName);
    glRasterPos3f(x, y, z);
    glCallLists(static_cast<GLsizei>(text.size()), GL_UNSIGNED_BYTE, text.data());
    glPopAttrib();
}

} // namespace niControls
