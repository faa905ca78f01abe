#pragma once

#include <wx/gdicmn.h>

class wxDialog;
class wxSizer;

namespace Zantor::Viewer3d::Gui::Dialogs {

// Gives a dialog with a sizer the wanted size, grown where its controls need more room (the
// desktop's fonts and control styles may be larger than the size was chosen for), and makes
// that its minimum size.
void fitAtLeast(wxDialog& dialog, const wxSize& wanted);

// The buttons OK and Cancel of a dialog, in that order, on one row.
wxSizer* okCancelRow(wxDialog& dialog);

} // namespace Zantor::Viewer3d::Gui::Dialogs
