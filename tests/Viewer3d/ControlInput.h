#pragma once

// Changes a control as the user would and sends the event the control sends for that change.

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clrpicker.h>

namespace OrvaneTests {

inline void tick(wxCheckBox& box, bool checked)
{
    box.SetValue(checked);
    wxCommandEvent event(wxEVT_CHECKBOX, box.GetId());
    event.SetEventObject(&box);
    event.SetInt(checked ? 1 : 0);
    box.ProcessWindowEvent(event);
}

inline void select(wxChoice& choice, int row)
{
    choice.SetSelection(row);
    wxCommandEvent event(wxEVT_CHOICE, choice.GetId());
    event.SetEventObject(&choice);
    event.SetInt(row);
    choice.ProcessWindowEvent(event);
}

inline void pick(wxColourPickerCtrl& picker, const wxColour& colour)
{
    picker.SetColour(colour);
    wxColourPickerEvent event(&picker, picker.GetId(), colour);
    picker.ProcessWindowEvent(event);
}

} // namespace OrvaneTests
