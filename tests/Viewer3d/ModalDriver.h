#pragma once

// Plays the user of modal dialogs. Message boxes are answered from a queue without being shown,
// and their caption and text are kept. Every other dialog is shown for real and handed to the
// next scripted step as soon as its modal loop runs; the step works its controls and presses a
// button. A dialog that a step leaves open (or that has no step) is cancelled, so that a failing
// test cannot hang.

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace OrvaneTests {

class ModalDriver : public wxModalDialogHook
{
  public:
    using Step = std::function<void(wxDialog&)>;

    struct Message
    {
        std::string caption;
        std::string text;
    };

    ModalDriver() { Register(); }

    // The answer to the next message box (wxID_YES, wxID_NO, wxID_OK...).
    void answer(int id) { m_answers.push_back(id); }
    // What to do in the next dialog that is not a message box.
    void then(Step step) { m_steps.push_back(std::move(step)); }

    const std::vector<Message>& messages() const { return m_messages; }
    // The titles of the dialogs that were shown, message boxes left out.
    const std::vector<std::string>& shown() const { return m_shown; }

    // Presses one of the dialog's buttons as a click would.
    static void press(wxDialog& dialog, int id)
    {
        auto* button = dynamic_cast<wxButton*>(dialog.FindWindow(id));
        if (!button)
            return;
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(button);
        button->ProcessWindowEvent(click);
    }

  protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
            m_messages.push_back({box->GetTitle().utf8_string(), box->GetMessage().utf8_string()});
            if (m_answers.empty())
                return wxID_CANCEL;
            const int id = m_answers.front();
            m_answers.pop_front();
            return id;
        }
        m_shown.push_back(dialog->GetTitle().utf8_string());
        if (m_steps.empty())
            return wxID_CANCEL;
        Step step = std::move(m_steps.front());
        m_steps.pop_front();
        dialog->CallAfter([dialog, step] {
            step(*dialog);
            if (dialog->IsModal())
                dialog->EndModal(wxID_CANCEL);
        });
        return wxID_NONE;
    }

  private:
    std::deque<int> m_answers;
    std::deque<Step> m_steps;
    std::vector<Message> m_messages;
    std::vector<std::string> m_shown;
};

} // namespace OrvaneTests
