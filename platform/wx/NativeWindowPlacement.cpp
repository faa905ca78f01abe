#include "platform/wx/NativeWindowPlacement.h"

#include <wx/toplevel.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

namespace Zantor::Platform {

#ifdef __WXGTK__

// The native window is moved itself, so the window manager finds it at its place when it maps
// it; GTK asks for the window's size again after the mapping, so the size is kept too.
void placeBeforeMapping(wxTopLevelWindow& window, const wxPoint& position)
{
    GtkWidget* widget = window.GetHandle();
    if (!widget || gtk_widget_get_mapped(widget))
        return;
    GdkWindow* native = gtk_widget_get_window(widget);
    if (!native)
        return;
    int width = 0;
    int height = 0;
    gtk_window_get_size(GTK_WINDOW(widget), &width, &height);
    gdk_window_move_resize(native, position.x, position.y, width, height);
}

// The toolkit's size is its last laid-out size with the decorations; the native window already
// has the reported size.
wxSize reportedSize(wxTopLevelWindow& window)
{
    const wxSize known = window.GetSize();
    GtkWidget* widget = window.GetHandle();
    if (!widget || !gtk_widget_get_mapped(widget))
        return known;
    GtkAllocation laidOut;
    gtk_widget_get_allocation(widget, &laidOut);
    int width = 0;
    int height = 0;
    gtk_window_get_size(GTK_WINDOW(widget), &width, &height);
    return {known.x + width - laidOut.width, known.y + height - laidOut.height};
}

wxPoint framePosition(wxTopLevelWindow& window)
{
    GtkWidget* widget = window.GetHandle();
    GdkWindow* native = widget && gtk_widget_get_mapped(widget) ? gtk_widget_get_window(widget) : nullptr;
    if (!native)
        return window.GetPosition();
    GdkRectangle frame;
    gdk_window_get_frame_extents(native, &frame);
    return {frame.x, frame.y};
}

#else

void placeBeforeMapping(wxTopLevelWindow&, const wxPoint&) {}

wxSize reportedSize(wxTopLevelWindow& window)
{
    return window.GetSize();
}

wxPoint framePosition(wxTopLevelWindow& window)
{
    return window.GetPosition();
}

#endif

} // namespace Zantor::Platform
