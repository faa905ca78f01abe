#pragma once

#include <wx/string.h>

#include <functional>

namespace niControls {

// Shows a message of the view to the user: a message box by default.
using ViewMessageHandler = std::function<void(const wxString& text, const wxString& caption, long style)>;

void showViewMessage(const wxString& text, const wxString& caption, long style);
// Replaces the way messages are shown (an empty handler restores the message box); returns the
// previous handler.
ViewMessageHandler setViewMessageHandler(ViewMessageHandler handler);

} // namespace niControls
