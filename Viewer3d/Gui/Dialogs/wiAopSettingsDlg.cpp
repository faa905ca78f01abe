/*
 * Moves the AOP export settings between the settings record, a plain AopSettings value and a
 * property grid. of reads the five numbers from the record and turns the two flags into bool by
 * comparing with zero; storeIn writes them back, with the flags as 1 or 0. The dialog fills the
 * grid from an AopSettings, and values reads it back through the same property paths, then clamps.
 * TransferDataFromWindow commits the cell being edited first, so values() after OK sees what was
 * typed.
 */
#include "Viewer3d/Gui/Dialogs/wiAopSettingsDlg.h"

#include "Viewer3d/Gui/Dialogs/DialogLayout.h"
#include "Viewer3d/Utils/Settings/SettingsRecord.h"

#include <wx/intl.h>
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/propgrid.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <limits>

namespace Zantor::Viewer3d::Gui::Dialogs {

namespace {

using Utils::Settings::SettingKey;

// The grid's properties by their paths; the filter settings are grouped under "Filter".
const char* const widthPath = "Width";
const char* const heightPath = "Height";
const char* const interpolatePath = "Interpolate holes";
const char* const filterPath = "Filter";
const char* const cutPath = "Filter.Cut top and bottom";
const char* const qualityPath = "Filter.Quality factor";

// The smallest width and height that clamped() allows.
constexpr int kMinimumCells = 3;
constexpr int kCautionWidth = 230;

// Labels arrive untranslated, marked with wxTRANSLATE at the call, and are translated here; path
// stays the untranslated key used to read the value back.
wxPGProperty* addInt(wxPropertyGrid& grid, const char* label, const char* path, int value, const char* help)
{
    wxPGProperty* property = grid.Append(new wxIntProperty(wxGetTranslation(label), path, value));
    grid.SetPropertyHelpString(property, wxGetTranslation(help));
    return property;
}

wxPGProperty* addFlag(wxPropertyGrid& grid, const char* label, const char* path, bool value, const char* help)
{
    wxPGProperty* property = grid.Append(new wxBoolProperty(wxGetTranslation(label), path, value));
    // Shows a check box in the value cell instead of a true/false choice.
    property->SetAttribute(wxPG_BOOL_USE_CHECKBOX, true);
    grid.SetPropertyHelpString(property, wxGetTranslation(help));
    return property;
}

// The whole number in a property, held within the range of int: the grid keeps numbers typed
// beyond it as 64-bit values.
int numberAt(wxPropertyGrid& grid, const char* path)
{
    const wxVariant value = grid.GetPropertyValue(path);
    // Large typed values arrive as a "longlong" variant and others as long; both are narrowed
    // through the clamp, so 3000000000 becomes 2147483647 rather than wrapping around.
    const long long number = value.IsType("longlong") ? value.GetLongLong().GetValue() : value.GetLong();
    return static_cast<int>(
        std::clamp<long long>(number, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

AopSettings AopSettings::of(const Utils::Settings::SettingsRecord& settings)
{
    // The braces follow the struct's field order: sizeX, sizeY, interpolateHoles, cutEdges,
    // edgeQuality.
    return {settings.number(SettingKey::AopSizeX), settings.number(SettingKey::AopSizeY),
            settings.number(SettingKey::AopInterpolateHoles) != 0,
            settings.number(SettingKey::AopCutEdges) != 0, settings.number(SettingKey::AopEdgeQuality)};
}

void AopSettings::storeIn(Utils::Settings::SettingsRecord& settings) const
{
    settings.setNumber(SettingKey::AopSizeX, sizeX);
    settings.setNumber(SettingKey::AopSizeY, sizeY);
    // Flags are stored as the numbers 1 or 0, the form that of() reads back.
    settings.setNumber(SettingKey::AopInterpolateHoles, interpolateHoles ? 1 : 0);
    settings.setNumber(SettingKey::AopCutEdges, cutEdges ? 1 : 0);
    settings.setNumber(SettingKey::AopEdgeQuality, edgeQuality);
}

AopSettings AopSettings::clamped() const
{
    AopSettings result = *this;
    // For example, a width of 0 becomes 3 and a quality of 150 becomes 100; sizes have no upper
    // limit here.
    result.sizeX = std::max(sizeX, kMinimumCells);
    result.sizeY = std::max(sizeY, kMinimumCells);
    result.edgeQuality = std::clamp(edgeQuality, 0, 100);
    return result;
}

wiAopSettingsDlg::wiAopSettingsDlg(const AopSettings& settings)
    : wxDialog(nullptr, wxID_ANY, _("AOP export settings"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    auto* caution = new wxStaticText(this, wxID_ANY,
                                     _("Caution! AOP format requires model to be placed in the origin of "
                                       "coordinates and aligned along OY axis."));
    caution->SetFont(GetFont().Italic());
    caution->Wrap(kCautionWidth);

    m_grid = new wxPropertyGrid(this, wxID_ANY);
    // Help strings show as tooltips over the properties instead of in a help area.
    m_grid->SetExtraStyle(wxPG_EX_HELP_AS_TOOLTIPS);
    addInt(*m_grid, wxTRANSLATE("Width"), widthPath, settings.sizeX,
           wxTRANSLATE("Number of cells in each slice of cylinder"));
    addInt(*m_grid, wxTRANSLATE("Height"), heightPath, settings.sizeY,
           wxTRANSLATE("Number of slices in cylinder"));
    addFlag(*m_grid, wxTRANSLATE("Interpolate holes"), interpolatePath, settings.interpolateHoles,
            wxTRANSLATE("Interpolate cells in places where surface has holes. Not recommended."));
    // Properties appended after the category go inside it, so the next two are the filter
    // settings.
    m_grid->Append(new wxPropertyCategory(_("Filter"), filterPath));
    addFlag(*m_grid, wxTRANSLATE("Cut top and bottom"), cutPath, settings.cutEdges,
            wxTRANSLATE("Cut top and bottom of model if percentage of valid cells there is not enough"));
    addInt(*m_grid, wxTRANSLATE("Quality factor"), qualityPath, settings.edgeQuality,
           wxTRANSLATE("Percentage of valid cells in slice that prevents slice from being filtered (top and "
                       "bottom only)"));

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(caution, 0, wxALL, 10);
    column->Add(m_grid, 1, wxEXPAND | wxLEFT | wxRIGHT, 10);
    column->Add(okCancelRow(*this), 0, wxALIGN_RIGHT | wxALL, 10);
    SetSizer(column);
    // The grid takes all the growth, and the dialog is at least 270 x 340.
    fitAtLeast(*this, wxSize(270, 340));
    // Once the grid has its size: the names are shown whole, the values take the rest.
    m_grid->SetSplitterLeft(true);
}

AopSettings wiAopSettingsDlg::values() const
{
    AopSettings result;
    result.sizeX = numberAt(*m_grid, widthPath);
    result.sizeY = numberAt(*m_grid, heightPath);
    result.interpolateHoles = m_grid->GetPropertyValueAsBool(interpolatePath);
    result.cutEdges = m_grid->GetPropertyValueAsBool(cutPath);
    result.edgeQuality = numberAt(*m_grid, qualityPath);
    // Clamping happens only on reading, so the grid can hold out-of-range values until then.
    return result.clamped();
}

bool wiAopSettingsDlg::TransferDataFromWindow()
{
    // A value still being typed counts as entered when OK is pressed.
    m_grid->CommitChangesFromEditor();
    // The base transfer then runs the validators, and its result decides whether the dialog
    // closes.
    return wxDialog::TransferDataFromWindow();
}

} // namespace Zantor::Viewer3d::Gui::Dialogs
