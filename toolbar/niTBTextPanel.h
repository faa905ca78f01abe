#pragma once

#include "toolbar/niTBImage.h"

#include <wx/colour.h>
#include <wx/font.h>

#include <string>

namespace niControls {

// Lines of text on a stretched background along the bottom of the view: the view's hint
// panel. Its picture is rebuilt when drawn after the text, the style or the size changed.
class niTBTextPanel : public niTBImage
{
  public:
    static constexpr int kMinimumWidth = 300;

    niTBTextPanel();

    // Lines split at "\n", tabs shown as four spaces; the height becomes the text's.
    void setText(const std::wstring& text);
    const std::wstring& getText() const { return text; }
    void setBackgroundPicture(const niTypes::niImage<unsigned char>& picture);
    void resetStyle();
    // The tools' hint: a non-empty text is shown in white on the dark rounded background;
    // an empty one resets the style and hides the panel.
    void showHint(const std::wstring& hint);

    // The width for a viewport of that width.
    int widthFor(int viewportWidth) const;
    // Width and height of the text with the paddings, in the panel's font.
    wxSize measureText() const;
    int getHeight() const { return height; }

    void draw() override;

    // The tools' 15 x 24 background: a light rim, a dark border and a dark fill.
    static niTypes::niImage<unsigned char> hintBackground();

    wxColour textColour;
    wxColour backgroundColour;
    wxFont font;
    int margin = 0;
    int lineSpacing = 0;
    int paddingX = 0;
    int paddingY = 0;
    int leftOffset = 0;
    int rightOffset = 0;
    int bottomOffset = 0;

  private:
    bool rebuild(int viewportWidth, int viewportHeight);

    std::wstring text;
    niTypes::niImage<unsigned char> background;
    int height = 100;
    bool dirty = true;
};

} // namespace niControls
