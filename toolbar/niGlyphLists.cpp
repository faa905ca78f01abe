#include "toolbar/niGlyphLists.h"

#include "toolbar/GlyphBitmaps.h"
#include "toolbar/niFont.h"

#include <GL/gl.h>

#include <deque>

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

} // namespace

const niGlyphLists* niGetGlyphLists(const wxFont& font)
{
    std::deque<niGlyphLists>& cache = glyphCache();
    for (const niGlyphLists& entry : cache) {
        if (entry.font == font)
            return &entry;
    }
    if (!niHasCurrentGLContext())
        return nullptr;
    if (!niBuildGlyphBitmapLists(font, nextFreeName, kGlyphCount) &&
        !niBuildGlyphBitmapLists(font, nextFreeName, kGlyphCount))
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
