/*
 * Layout helpers shared by the dialogs: sizing to a wanted size with the controls' needs as a
 * floor, and the OK/Cancel row. fitAtLeast expects the dialog's sizer to be set first.
 */
#include "Viewer3d/Gui/Dialogs/DialogLayout.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>

#include <algorithm>

namespace Zantor::Viewer3d::Gui::Dialogs {

void fitAtLeast(wxDialog& dialog, const wxSize& wanted)
{
    const wxSize needed = dialog.GetSizer()->ComputeFittingWindowSize(&dialog);
    // Each side is taken separately: wanted 320 x 200 with needs of 280 x 240 gives 320 x 240.
    const wxSize size(std::max(wanted.x, needed.x), std::max(wanted.y, needed.y));
    dialog.SetMinSize(needed);
    dialog.SetSize(size);
}

wxSizer* okCancelRow(wxDialog& dialog)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxButton(&dialog, wxID_OK), 0, wxRIGHT, 5);
    row->Add(new wxButton(&dialog, wxID_CANCEL));
    return row;
}

} // namespace Zantor::Viewer3d::Gui::Dialogs
