/*
 * Checks the About dialog: its title, its licence page and its version text. It also checks that
 * More opens a licences dialog listing the third-party licences, and that a missing pages folder
 * leaves the page empty without an error in the log. A modal dialog hook stands in for the user,
 * so no dialog waits for input.
 */
#include "Viewer3d/Gui/Dialogs/AboutDlg.h"
#include "Viewer3d/Gui/Dialogs/LicenceHtmlWindow.h"
#include "Viewer3d/Gui/Dialogs/wiLicensesDlg.h"
#include "tests/Viewer3d/LogCatcher.h"
#include "tests/Viewer3d/RuntimeFolder.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/modalhook.h>

#include <string>

using OrvaneTests::LogCatcher;
using Zantor::Viewer3d::Gui::Dialogs::AboutDlg;
using Zantor::Viewer3d::Gui::Dialogs::wiLicensesDlg;

namespace {

std::string pagesFolder()
{
    return OrvaneTests::runtimeFolder() + "/Resources/Licenses";
}

std::string pageText(Zantor::Viewer3d::Gui::Dialogs::LicenceHtmlWindow& page)
{
    return page.ToText().utf8_string();
}

// Closes every modal dialog at once and keeps the title, size and page text of the licences
// dialogs it saw.
class LicencesCatcher : public wxModalDialogHook
{
  public:
    LicencesCatcher() { Register(); }

    std::string title;
    wxSize size;
    std::string text;

  protected:
    // Any return value other than wxID_NONE makes ShowModal return it at once without showing the
    // dialog, so the test never blocks.
    int Enter(wxDialog* dialog) override
    {
        title = dialog->GetTitle().utf8_string();
        size = dialog->GetSize();
        if (auto* licences = dynamic_cast<wiLicensesDlg*>(dialog))
            text = pageText(licences->page());
        return wxID_OK;
    }

    void Exit(wxDialog*) override {}
};

TEST(AboutDlgTest, ShowsTheLicenceAndTheVersion)
{
    auto* about = new AboutDlg(nullptr, pagesFolder());
    EXPECT_EQ(about->GetTitle(), "About Orvane beta for Windows");
    EXPECT_NE(pageText(about->page()).find("End-User Licence Agreement"), std::string::npos);
    EXPECT_TRUE(AboutDlg::versionText().StartsWith("Version 0."));
    about->Destroy();
}

TEST(AboutDlgTest, MoreShowsTheThirdPartyLicences)
{
    auto* about = new AboutDlg(nullptr, pagesFolder());
    LicencesCatcher catcher;
    wxCommandEvent more(wxEVT_BUTTON, wxID_MORE);
    // The event goes straight to the dialog's handlers, as a click on More would; the hook
    // registered just above catches the dialog it opens.
    about->ProcessWindowEvent(more);
    EXPECT_EQ(catcher.title, "More...");
    EXPECT_EQ(catcher.size, wxSize(800, 500));
    for (const char* licence : {"wxWindows Library Licence", "PNG Reference Library License", "zlib License",
                                "MIT License", "SGI Free Software License B", "version 2.1 or later",
                                "Lesser General Public License, version 3", "ISC License"})
        EXPECT_NE(catcher.text.find(licence), std::string::npos) << licence;
    about->Destroy();
}

TEST(AboutDlgTest, AMissingPageLeavesTheViewEmptyWithoutAnError)
{
    LogCatcher log;
    // A folder that cannot exist, so the licence page has nothing to load.
    auto* about = new AboutDlg(nullptr, "/nonexistent-orvane-folder");
    EXPECT_EQ(pageText(about->page()), "");
    EXPECT_EQ(log.count(wxLOG_Error), 0u);
    about->Destroy();
    // Destroy only queues the deletion; idle processing then deletes the dialog while the log
    // catcher still runs.
    wxTheApp->ProcessIdle();
}

} // namespace
