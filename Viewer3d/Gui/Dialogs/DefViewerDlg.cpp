/*
 * Lists the four file types as check boxes in a two-by-two grid. Each box is checked when the
 * platform reports this program's desktop entry as the chosen default for the type's MIME type.
 * The installation check runs once, in the constructor; without the entry every box is cleared and
 * disabled, and the not-installed note is shown. On OK, TransferDataFromWindow walks the rows in
 * applyOrder, and apply compares each box with the current association, so only types whose state
 * changed are written.
 */
#include "Viewer3d/Gui/Dialogs/DefViewerDlg.h"

#include "Viewer3d/Gui/Dialogs/DialogLayout.h"
#include "platform/wx/DefaultApplications.h"

#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace Zantor::Viewer3d::Gui::Dialogs {

// In the order of the check boxes: two rows of two.
const std::array<DefViewerDlg::FileType, 4> DefViewerDlg::kFileTypes = {{
    {"*.obj", ".obj", "model/obj"},
    {"*.ply", ".ply", "model/x-ply"},
    {"*.stl", ".stl", "model/stl"},
    {"*.wrl", ".wrl", "model/vrml"},
}};

namespace {

// The rows of kFileTypes in the order they are written on OK: ".ply", ".stl", ".obj", ".wrl".
const size_t applyOrder[] = {1, 2, 0, 3};

bool isOurs(const DefViewerDlg::FileType& type)
{
    // Asked afresh on each call, so apply compares against the association as it is when OK is
    // pressed, not as it was when the dialog opened.
    return Platform::chosenDefaultFor(type.mimeType) == DefViewerDlg::kDesktopId;
}

} // namespace

DefViewerDlg::DefViewerDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, _("Set as default viewer")),
      m_installed(Platform::isDesktopEntryInstalled(kDesktopId))
{
    auto* types = new wxStaticBoxSizer(wxVERTICAL, this, wxEmptyString);
    auto* grid = new wxGridSizer(2, 2, 15, 15);
    for (size_t i = 0; i < kFileTypes.size(); ++i) {
        m_boxes[i] = new wxCheckBox(types->GetStaticBox(), wxID_ANY, kFileTypes[i].label);
        // The && short-circuits: when the entry is missing the platform is not queried and the box
        // stays cleared.
        m_boxes[i]->SetValue(m_installed && isOurs(kFileTypes[i]));
        m_boxes[i]->Enable(m_installed);
        grid->Add(m_boxes[i]);
    }
    types->Add(grid, 0, wxALL, 5);

    m_notInstalled = new wxStaticText(this, wxID_ANY,
                                      _("Orvane is not installed on this computer, so it cannot become the "
                                        "default viewer. Install it and try again."));
    m_notInstalled->Wrap(FromDIP(260));
    m_notInstalled->Show(!m_installed);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->AddSpacer(10);
    column->Add(new wxStaticText(this, wxID_ANY, _("File types handled by 'Zantor Orvane'")), 0,
                wxLEFT | wxRIGHT, 10);
    column->AddSpacer(10);
    column->Add(types, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    column->Add(m_notInstalled, 0, wxALL, 10);
    column->Add(okCancelRow(*this), 0, wxALIGN_RIGHT | wxALL, 10);
    SetSizerAndFit(column);
}

wxCheckBox* DefViewerDlg::checkBox(const wxString& label) const
{
    for (size_t i = 0; i < kFileTypes.size(); ++i) {
        if (label == kFileTypes[i].label)
            return m_boxes[i];
    }
    return nullptr;
}

bool DefViewerDlg::TransferDataFromWindow()
{
    // Nothing could be changed, so OK only closes the dialog.
    if (!m_installed)
        return true;
    for (size_t row : applyOrder)
        apply(kFileTypes[row], m_boxes[row]->GetValue());
    return true;
}

void DefViewerDlg::apply(const FileType& type, bool checked)
{
    // An unchanged state writes nothing; for example, a box still checked for a type that is
    // already ours is skipped.
    if (isOurs(type) == checked)
        return;
    if (!checked) {
        Platform::dropDefaultApplication(type.mimeType, kDesktopId);
        return;
    }
    std::string reason;
    // A failure is logged with the platform's reason, but it does not stop the remaining types or
    // keep the dialog open.
    if (!Platform::setDefaultApplication(type.mimeType, kDesktopId, &reason))
        wxLogError(_("Can't make Orvane the default viewer of %s files (%s)."), type.extension,
                   wxString::FromUTF8(reason));
}

} // namespace Zantor::Viewer3d::Gui::Dialogs
