#pragma once

#include <wx/string.h>
#include <wx/timer.h>

#include <functional>
#include <vector>

namespace Zantor::Platform {

// Lets a second start of a program hand its file names to the copy of it that the same user
// already runs. The running copy listens on a Unix-domain socket in $XDG_RUNTIME_DIR that only its
// user may open (mode 0600), and takes names only from peers of its own user; a socket left
// behind by a copy that crashed is replaced. Without $XDG_RUNTIME_DIR there is no channel.
class InstanceChannel : private wxTimer
{
  public:
    using Handler = std::function<void(const std::vector<wxString>& files)>;

    InstanceChannel() = default;
    ~InstanceChannel() override;
    InstanceChannel(const InstanceChannel&) = delete;
    InstanceChannel& operator=(const InstanceChannel&) = delete;

    // The socket behind the channel of that name; empty when the runtime folder is not set.
    static wxString socketPath(const wxString& name);
    // Gives files to the running copy; true when one took them.
    static bool handOver(const wxString& name, const std::vector<wxString>& files);

    // Starts taking names on the channel; handler runs on the GUI thread for each hand-over.
    // False when another copy listens already or the socket cannot be made.
    bool listen(const wxString& name, Handler handler);

  private:
    void Notify() override;
    void serve(int connection);

    int m_fd = -1;
    wxString m_path;
    Handler m_handler;
};

} // namespace Zantor::Platform
