#pragma once

#include "image/niImage.h"

#include <wx/colour.h>
#include <wx/font.h>

#include <string>
#include <vector>

namespace niControls {

// Pictures of text for the toolbar: the text is drawn by the toolkit into a bitmap and read
// back into a picture in blue-green-red(-alpha) order, top row first. The narrow text is
// converted with the toolkit's current conversion.

// A 4-channel picture of text in colour with a one-pixel black shadow below left, 6 pixels
// larger than the text each way. Every pixel the text or its shadow touches gets colour's
// alpha; the rest is transparent. Without a font, "Arial" of 12 pixels is used. mirror
// turns the picture upside down. Throws std::invalid_argument "niImage::create - invalid
// image size" when the measured text size is unusable.
bool niTextToPicture(const std::string& text, niTypes::niImage<unsigned char>& picture,
                     const wxColour& colour, const wxFont* font = nullptr, bool mirror = false);
// The same for text that is already wide.
bool niWideTextToPicture(const wxString& text, niTypes::niImage<unsigned char>& picture,
                         const wxColour& colour, const wxFont* font = nullptr, bool mirror = false);

// Where and how niTextOntoBackground writes the text.
struct niTextOnBackgroundLayout
{
    // Background column repeated to widen the background; negative means the middle one.
    int stretchColumn = -1;
    // Left edge of the text; the top is offsetY below vertical centring.
    int offsetX = 0;
    int offsetY = 0;
    // Width of the picture; 0 means the text's width plus offsetX.
    int width = 0;
    // Draws a black copy of the text one pixel right and down first.
    bool shadow = false;
};

// The background picture (3 channels, or 4 with alpha, blue-green-red order) widened at the
// stretch column to the layout's width, with the text drawn on it in colour. The picture
// keeps the background's alpha. Without a font, "Arial" 4 pixels lower than the background
// (at least 3 pixels) is used. Returns false, picture unchanged, for an empty background,
// one of another channel count, or a stretch column outside the background.
bool niTextOntoBackground(const std::string& text, const wxColour& colour, const wxFont* font,
                          const niTypes::niImage<unsigned char>& background,
                          niTypes::niImage<unsigned char>& picture, const niTextOnBackgroundLayout& layout);
bool niWideTextOntoBackground(const wxString& text, const wxColour& colour, const wxFont* font,
                              const niTypes::niImage<unsigned char>& background,
                              niTypes::niImage<unsigned char>& picture,
                              const niTextOnBackgroundLayout& layout);

// A line of text and where its top-left corner goes.
struct niPlacedText
{
    wxString text;
    int x = 0;
    int y = 0;
};

// Draws the lines onto a 3- or 4-channel blue-green-red(-alpha) picture in colour (its alpha
// ignored) with a transparent background; the picture keeps its alpha. False, picture
// unchanged, for an empty picture or one of another channel count.
bool niDrawTexts(niTypes::niImage<unsigned char>& picture, const std::vector<niPlacedText>& lines,
                 const wxColour& colour, const wxFont& font);

// The size of text in font, in pixels.
wxSize niMeasureText(const wxFont& font, const wxString& text);

} // namespace niControls
