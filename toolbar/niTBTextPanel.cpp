/*
 * Builds the hint panel's picture. The text is split into lines and measured in the panel's font,
 * then drawn over either a one-colour fill or a background stretched to the panel size, and placed
 * a fixed distance above the viewport's bottom-left. The setters only record the new height or
 * mark the panel dirty. draw rebuilds when the panel is dirty or no longer fits the viewport, and
 * then hands over to image drawing.
 */
#include "toolbar/niTBTextPanel.h"

#include "image/niImageStretch.h"
#include "toolbar/niTextPicture.h"
#include "toolbar/niToolbarGL.h"

#include <wx/tokenzr.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace niControls {

namespace {

std::vector<wxString> splitLines(const std::wstring& text)
{
    wxString all(text);
    // Tabs become four spaces before measuring, so the measured widths match what is drawn.
    all.Replace("\t", "    ");
    std::vector<wxString> lines;
    // wxTOKEN_RET_EMPTY_ALL keeps empty tokens, so blank lines still take height: "a\n\nb" gives
    // three lines.
    wxStringTokenizer tokens(all, "\n", wxTOKEN_RET_EMPTY_ALL);
    while (tokens.HasMoreTokens())
        lines.push_back(tokens.GetNextToken());
    // Guarantees at least one line, so the line count used in measureText is never zero.
    if (lines.empty())
        lines.emplace_back();
    return lines;
}

// A blue-green-red-alpha picture of one colour.
niTypes::niImage<unsigned char> plainPicture(int width, int height, const wxColour& colour)
{
    niTypes::niImage<unsigned char> picture(width, height, 4, -1);
    for (int y = 0; y < height; ++y) {
        unsigned char* pixel = picture.row(y);
        for (int x = 0; x < width; ++x, pixel += 4) {
            pixel[0] = colour.Blue();
            pixel[1] = colour.Green();
            pixel[2] = colour.Red();
            pixel[3] = colour.Alpha();
        }
    }
    return picture;
}

} // namespace

niTBTextPanel::niTBTextPanel()
{
    resetStyle();
    setAnchor(TOP_LEFT);
}

void niTBTextPanel::resetStyle()
{
    textColour = wxColour(0, 0, 0, 200);
    backgroundColour = wxColour(190, 190, 230, 200);
    // dirty is set at the end so the next draw rebuilds with these values.
    font = wxFont(10, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Arial");
    margin = 8;
    lineSpacing = 2;
    paddingX = 5;
    paddingY = 5;
    leftOffset = 138;
    rightOffset = 105;
    bottomOffset = 5;
    dirty = true;
}

void niTBTextPanel::setText(const std::wstring& value)
{
    text = value;
    // The height is fixed here, from the text; the width is only settled per viewport in rebuild.
    height = measureText().GetHeight();
    dirty = true;
}

void niTBTextPanel::setBackgroundPicture(const niTypes::niImage<unsigned char>& value)
{
    background = value;
    dirty = true;
}

void niTBTextPanel::showHint(const std::wstring& hint)
{
    if (hint.empty()) {
        resetStyle();
        // Dropping the hint background makes the next rebuild use the plain backgroundColour fill.
        background = niTypes::niImage<unsigned char>();
        setVisible(false);
        return;
    }
    font = wxFont(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Verdana");
    margin = 5;
    paddingX = 8;
    paddingY = 5;
    setText(hint);
    setVisible(true);
    background = hintBackground();
    textColour = wxColour(255, 255, 255, 255);
    // The hint font and paddings were set before setText, so its measurement already used them;
    // this adds only one extra pixel.
    height = measureText().GetHeight() + 1;
    dirty = true;
}

// Example: viewport 800, margin 8 and offsets 138 and 105 give 800 - 16 - 243 = 541.
int niTBTextPanel::widthFor(int viewportWidth) const
{
    // The panel fills the room between the offsets, but never gets narrower than the minimum.
    return std::max(kMinimumWidth, viewportWidth - 2 * margin - leftOffset - rightOffset);
}

wxSize niTBTextPanel::measureText() const
{
    const std::vector<wxString> lines = splitLines(text);
    int width = 0;
    int total = 0;
    for (const wxString& line : lines) {
        const wxSize size = niMeasureText(font, line.empty() ? wxString(" ") : line);
        width = std::max(width, size.GetWidth());
        total += size.GetHeight();
    }
    const int count = static_cast<int>(lines.size());
    // Spacing is added only between lines: three lines of 14 pixels, spacing 2 and padding 5 give
    // 42 + 4 + 10 = 56.
    return {width + 2 * paddingX, total + (count - 1) * lineSpacing + 2 * paddingY};
}

bool niTBTextPanel::rebuild(int viewportWidth, int viewportHeight)
{
    const int width = widthFor(viewportWidth);
    // A height below one is refused; the old picture and the dirty flag stay, so the next draw
    // tries again.
    if (height < 1)
        return false;
    niTypes::niImage<unsigned char> result;
    try {
        if (background.empty())
            result = plainPicture(width, height, backgroundColour);
        else if (!niTypes::niStretchImage(background, result, width, height, background.width / 2,
                                          background.height / 2))
            return false;
    } catch (const std::invalid_argument&) {
        // An invalid_argument from building or stretching ends the rebuild with false, and dirty
        // stays set.
        return false;
    }
    std::vector<niPlacedText> placed;
    int y = paddingY;
    for (const wxString& line : splitLines(text)) {
        placed.push_back({line, paddingX, y});
        // Steps by each line's own height, measured as in measureText, so the placement matches
        // the height set earlier.
        y += niMeasureText(font, line.empty() ? wxString(" ") : line).GetHeight() + lineSpacing;
    }
    if (!niDrawTexts(result, placed, textColour, font))
        return false;
    picture = std::move(result);
    // The picture's top is placed so its bottom sits bottomOffset + margin above the viewport's
    // bottom: viewport 600, picture 56, offset 5 and margin 8 give y 531.
    setPosition({static_cast<float>(margin + leftOffset),
                 static_cast<float>(viewportHeight - bottomOffset - picture.height - margin), 0.0f});
    setAnchor(TOP_LEFT);
    dirty = false;
    return true;
}

void niTBTextPanel::draw()
{
    // Without a toolbar the viewport is all zero, so widthFor yields kMinimumWidth.
    const std::array<int, 4> view = getToolbar() ? getToolbar()->viewport() : std::array<int, 4>{0, 0, 0, 0};
    // Compares against what rebuild would produce now, so a viewport resize also triggers a
    // rebuild when nothing is dirty.
    const bool resized = picture.width != widthFor(view[2]) || picture.height != height ||
                         getPosition().y != static_cast<float>(view[3] - bottomOffset - height - margin);
    if (dirty || resized)
        rebuild(view[2], view[3]);
    // If rebuild returned false, the previous picture is drawn, or nothing when it is empty.
    niTBImage::draw();
}

niTypes::niImage<unsigned char> niTBTextPanel::hintBackground()
{
    constexpr int kWidth = 15;
    constexpr int kHeight = 24;
    const unsigned char rim[3] = {220, 220, 220};
    const unsigned char border[3] = {5, 5, 5};
    const unsigned char fill[3] = {36, 35, 34}; // blue, green, red
    niTypes::niImage<unsigned char> picture(kWidth, kHeight, 4, -1);
    // Starts fully transparent; pixels outside the rim keep alpha 0, which cuts the corners.
    std::fill(picture.data, picture.data + picture.size, 0);
    const auto paint = [&picture](int row, int first, int last, const unsigned char* colour) {
        for (int x = first; x <= last; ++x) {
            unsigned char* pixel = picture.row(row) + 4 * x;
            std::copy(colour, colour + 3, pixel);
            pixel[3] = 255;
        }
    };
    // Rows shrink toward the top and bottom: rows 0 and 23 span columns 3..11, rows 1 and 22 start
    // at column 2, rows 2 and 21 at column 1, and rows 3..20 span 0..14.
    for (int row : {0, kHeight - 1})
        paint(row, 3, 11, rim);
    for (int row : {1, kHeight - 2}) {
        paint(row, 2, 2, rim);
        paint(row, 12, 12, rim);
        paint(row, 3, 11, border);
    }
    for (int row : {2, kHeight - 3}) {
        paint(row, 1, 1, rim);
        paint(row, 13, 13, rim);
        paint(row, 2, 2, border);
        paint(row, 12, 12, border);
        paint(row, 3, 11, fill);
    }
    for (int row = 3; row <= kHeight - 4; ++row) {
        paint(row, 0, 0, rim);
        paint(row, 14, 14, rim);
        paint(row, 1, 1, border);
        paint(row, 13, 13, border);
        paint(row, 2, 12, fill);
    }
    return picture;
}

} // namespace niControls
