/*
 * Routes view messages through one shared handler, falling back to wxMessageBox while it is empty.
 */
#include "view/viewMessage.h"

#include <wx/msgdlg.h>

#include <utility>

namespace niControls {

namespace {

ViewMessageHandler& currentHandler()
{
    // A function-local static is built on first use, whatever the order of static initialization.
    static ViewMessageHandler handler;
    return handler;
}

} // namespace

void showViewMessage(const wxString& text, const wxString& caption, long style)
{
    if (currentHandler()) {
        currentHandler()(text, caption, style);
        return;
    }
    wxMessageBox(text, caption, style);
}

ViewMessageHandler setViewMessageHandler(ViewMessageHandler handler)
{
    // std::exchange installs the new handler and returns the old one in one step.
    return std::exchange(currentHandler(), std::move(handler));
}

} // namespace niControls
