/*
 * Builds the save-picture dialog: two radio buttons choosing the view's size or a typed size,
 * width and height fields limited to 1 up to the render window's largest picture side, and
 * background and toolbar boxes that both start checked. The fields start at the view's size and
 * are enabled only while "Other size" is selected; enableSize keeps that in step on every radio
 * change. choice() reads the controls each time it is called.
 */
#include "Viewer3d/Gui/Dialogs/SavePictureDlg.h"

#include "Viewer3d/Gui/Dialogs/DialogLayout.h"
#include "view/niRenderWindow.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

namespace Zantor::Viewer3d::Gui::Dialogs {

SavePictureDlg::SavePictureDlg(wxWindow* parent, const wxSize& viewSize)
    : wxDialog(parent, wxID_ANY, _("Save picture")), m_viewSize(viewSize)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    m_viewSizeButton = new wxRadioButton(
        this, wxID_ANY,
        wxString::Format(_("Size of the view (%d x %d)"), viewSize.GetWidth(), viewSize.GetHeight()),
        wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_otherSize = new wxRadioButton(this, wxID_ANY, _("Other size:"));
    constexpr int kMax = niControls::niRenderWindow::kMaxPictureSide;
    m_width = new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS,
                             1, kMax, viewSize.GetWidth());
    m_height = new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                              wxSP_ARROW_KEYS, 1, kMax, viewSize.GetHeight());
    auto* size = new wxBoxSizer(wxHORIZONTAL);
    size->Add(m_otherSize, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    size->Add(m_width, 0, wxALIGN_CENTER_VERTICAL);
    size->Add(new wxStaticText(this, wxID_ANY, " x "), 0, wxALIGN_CENTER_VERTICAL);
    size->Add(m_height, 0, wxALIGN_CENTER_VERTICAL);
    m_background = new wxCheckBox(this, wxID_ANY, _("Background (transparent without)"));
    m_background->SetValue(true);
    m_toolbar = new wxCheckBox(this, wxID_ANY, _("Toolbar"));
    m_toolbar->SetValue(true);
    column->Add(m_viewSizeButton, 0, wxALL, 8);
    column->Add(size, 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);
    column->Add(m_background, 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);
    column->Add(m_toolbar, 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);
    column->Add(okCancelRow(*this), 0, wxALL | wxALIGN_RIGHT, 8);
    SetSizer(column);
    // This comes after SetSizer because fitAtLeast reads the sizer; the dialog is 320 x 200 unless
    // the controls need more room.
    fitAtLeast(*this, wxSize(320, 200));
    // Enter takes the picture as it is offered.
    if (auto* ok = dynamic_cast<wxButton*>(FindWindow(wxID_OK)))
        ok->SetDefault();
    m_viewSizeButton->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { enableSize(); });
    m_otherSize->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { enableSize(); });
    // Sets the fields' state for whichever radio button is selected at start, since no radio event
    // is sent for it.
    enableSize();
}

void SavePictureDlg::enableSize()
{
    m_width->Enable(m_otherSize->GetValue());
    m_height->Enable(m_otherSize->GetValue());
}

PictureChoice SavePictureDlg::choice() const
{
    PictureChoice picked;
    // Example: with a view of 800 x 600 and "Other size" set to 1920 x 1080, the result is 1920 x
    // 1080; with the view-size radio selected it is 800 x 600, whatever the fields hold.
    picked.width = m_otherSize->GetValue() ? m_width->GetValue() : m_viewSize.GetWidth();
    picked.height = m_otherSize->GetValue() ? m_height->GetValue() : m_viewSize.GetHeight();
    picked.background = m_background->GetValue();
    picked.toolbar = m_toolbar->GetValue();
    return picked;
}

} // namespace Zantor::Viewer3d::Gui::Dialogs
