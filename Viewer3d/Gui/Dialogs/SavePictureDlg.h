#pragma once

#include <wx/dialog.h>

class wxCheckBox;
class wxRadioButton;
class wxSpinCtrl;

namespace Zantor::Viewer3d::Gui::Dialogs {

// What a picture of the view is made of.
struct PictureChoice
{
    int width = 0;
    int height = 0;
    // Without it the picture is transparent where no surface is.
    bool background = true;
    bool toolbar = true;
};

// Asks for the picture File > Save picture writes: the view's size or a size typed in (up to
// 8192 x 8192), with or without the background (transparent without) and the toolbar.
class SavePictureDlg : public wxDialog
{
  public:
    SavePictureDlg(wxWindow* parent, const wxSize& viewSize);

    PictureChoice choice() const;

    wxRadioButton& otherSize() const { return *m_otherSize; }
    wxSpinCtrl& widthField() const { return *m_width; }
    wxSpinCtrl& heightField() const { return *m_height; }
    wxCheckBox& backgroundBox() const { return *m_background; }
    wxCheckBox& toolbarBox() const { return *m_toolbar; }

  private:
    void enableSize();

    wxSize m_viewSize;
    wxRadioButton* m_viewSizeButton = nullptr;
    wxRadioButton* m_otherSize = nullptr;
    wxSpinCtrl* m_width = nullptr;
    wxSpinCtrl* m_height = nullptr;
    wxCheckBox* m_background = nullptr;
    wxCheckBox* m_toolbar = nullptr;
};

} // namespace Zantor::Viewer3d::Gui::Dialogs
