/*
 * Builds the general page of the settings dialog: a language row, a button that opens the
 * default-viewer dialog, a colour picker for the default surface colour and two file-open check
 * boxes. Every control starts from the settings record passed to the constructor. transferTo later
 * copies the control values into a target record and hands the language to the SettLanguage panel
 * last, so its question comes after the other values are written.
 */
#include "Viewer3d/Gui/Panels/CommonSettPanel.h"

#include "Viewer3d/Gui/Dialogs/DefViewerDlg.h"
#include "Viewer3d/Gui/Panels/SettLanguage.h"
#include "Viewer3d/Utils/Settings/SettingsRecord.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace Zantor::Viewer3d::Gui::Panels {

namespace {

using Utils::Settings::SettingKey;

// Width in pixels shared by the narrow button and the colour picker; a height of -1 keeps the
// toolkit's default height.
constexpr int kSmallControlWidth = 30;

// A text with its control after it, centred on one line.
wxBoxSizer* labelledRow(wxWindow* parent, const wxString& text, wxWindow* control)
{
    // The label gets a 5-pixel gap on its right and neither item stretches, so the row is only as
    // wide as its two items.
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(parent, wxID_ANY, text), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    row->Add(control, 0, wxALIGN_CENTER_VERTICAL);
    return row;
}

} // namespace

CommonSettPanel::CommonSettPanel(wxWindow* parent, Utils::Settings::SettingsRecord& settings)
    : wxPanel(parent)
{
    m_language = new SettLanguage(this, settings);
    // Without the usual padding the label fits the narrow button.
    m_defaultViewer =
        new wxButton(this, wxID_ANY, "...", wxDefaultPosition, wxSize(kSmallControlWidth, -1), wxBU_EXACTFIT);
    // The picker starts on the colour made from the three SurfClr settings, one number per
    // channel.
    const wxColour colour(settings.number(SettingKey::SurfClrR), settings.number(SettingKey::SurfClrG),
                          settings.number(SettingKey::SurfClrB));
    m_colour =
        new wxColourPickerCtrl(this, wxID_ANY, colour, wxDefaultPosition, wxSize(kSmallControlWidth, -1));

    auto* openMode = new wxStaticBoxSizer(wxVERTICAL, this, _("File open mode"));
    // The check boxes are children of the static box, as the toolkit expects for the items of a
    // wxStaticBoxSizer.
    m_rotationCentre =
        new wxCheckBox(openMode->GetStaticBox(), wxID_ANY, _("Auto set rotation center at open"));
    // Any nonzero stored number shows as checked.
    m_rotationCentre->SetValue(settings.number(SettingKey::UseRotationCenter) != 0);
    m_moveToOrigin =
        new wxCheckBox(openMode->GetStaticBox(), wxID_ANY, _("Automatically move model to origin"));
    m_moveToOrigin->SetValue(settings.number(SettingKey::MoveToOrigin) != 0);
    openMode->Add(m_rotationCentre, 0, wxALL, 2);
    openMode->Add(m_moveToOrigin, 0, wxALL, 2);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(m_language, 0, wxEXPAND);
    column->AddSpacer(15);
    column->Add(labelledRow(this, _("Set as default viewer"), m_defaultViewer));
    column->AddSpacer(9);
    column->Add(labelledRow(this, _("Default surface colour: "), m_colour));
    column->AddSpacer(9);
    column->Add(openMode, 0, wxEXPAND);
    SetSizer(column);

    m_defaultViewer->Bind(wxEVT_BUTTON, &CommonSettPanel::onDefaultViewer, this);
}

bool CommonSettPanel::transferTo(Utils::Settings::SettingsRecord& target)
{
    // The colour and both check boxes are written whether or not they changed; only the language's
    // result decides the return value.
    const wxColour colour = m_colour->GetColour();
    target.setNumber(SettingKey::SurfClrR, colour.Red());
    target.setNumber(SettingKey::SurfClrG, colour.Green());
    target.setNumber(SettingKey::SurfClrB, colour.Blue());
    target.setNumber(SettingKey::UseRotationCenter, m_rotationCentre->GetValue() ? 1 : 0);
    target.setNumber(SettingKey::MoveToOrigin, m_moveToOrigin->GetValue() ? 1 : 0);
    return m_language->transferTo(target);
}

void CommonSettPanel::onDefaultViewer(wxCommandEvent&)
{
    // Shown modally; its result is not read, so the panel keeps nothing from it.
    Dialogs::DefViewerDlg dialog(this);
    dialog.ShowModal();
}

} // namespace Zantor::Viewer3d::Gui::Panels
