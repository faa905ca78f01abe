#pragma once

// Answers every modal dialog at once with OK instead of showing it, and keeps the
// caption and text of message boxes, so that tests can check what a user would
// have been told.

#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <string>
#include <vector>

namespace OrvaneTests {

class DialogCatcher : public wxModalDialogHook
{
  public:
    struct Message
    {
        std::string caption;
        std::string text;
    };

    DialogCatcher() { Register(); }

    const std::vector<Message>& messages() const { return m_messages; }

  protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog))
            m_messages.push_back({box->GetTitle().utf8_string(), box->GetMessage().utf8_string()});
        return wxID_OK;
    }

    void Exit(wxDialog*) override {}

  private:
    std::vector<Message> m_messages;
};

} // namespace OrvaneTests
