#include "Viewer3d/MainFrame.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

#include <stdexcept>

namespace Zantor::Viewer3d {

namespace {

const char* const appName = "Orvane";

} // namespace

MainFrame::MainFrame(wxWindow* parent, const wxString& title, const wxPoint& position, const wxSize& size,
                     long style)
    : wxFrame(parent, wxID_ANY, title, position, size, style, "frame")
{
    loadSettings();
    Bind(wxEVT_CLOSE_WINDOW, &MainFrame::onClose, this);
}

void MainFrame::loadSettings()
{
    try {
        m_settings.load(appName);
    } catch (const std::runtime_error& error) {
        wxLogDebug("%s", error.what());
        wxMessageBox(_("Can't load configuration"), _("Error"), wxOK | wxICON_ERROR | wxCENTRE, this);
        wxLogInfo(_("Can't load configuration"));
        m_settings = Utils::Settings::SettingsRecord();
    }
}

void MainFrame::saveSettings()
{
    try {
        m_settings.save(appName);
    } catch (const std::runtime_error& error) {
        wxMessageBox(wxString("Can't save demo's configuration file (") + wxString::FromUTF8(error.what()) +
                         ")",
                     "Save conf failed", wxOK | wxICON_ERROR, this);
    }
}

void MainFrame::onClose(wxCloseEvent& event)
{
    saveSettings();
    event.Skip();
}

} // namespace Zantor::Viewer3d
