#pragma once

#include "Viewer3d/Utils/niUniqueEvent.h"
#include "platform/wx/InstanceChannel.h"

#include <wx/app.h>
#include <wx/arrstr.h>
#include <wx/intl.h>

#include <memory>

class wxIdleEvent;

namespace Zantor::Viewer3d {

class MainFrame;

// The viewer program. Its start routine runs the steps below in this order, all
// before the event loop; each step is a method of its own.
class MyApp : public wxApp
{
  public:
    MyApp();
    ~MyApp() override;

    // Runs the report of a crashed viewer instead when the command line asks for it.
    bool Initialize(int& argumentCount, wxChar** arguments) override;
    bool OnInit() override;

    // An exception no handler caught ends the program like any other fatal fault.
    void OnUnhandledException() override;

    // From now on a fatal fault (including an abort) ends in a crash report archive handed to
    // the crash tool; the OpenGL driver's strings join the report once the view has drawn.
    void prepareCrashReport();

    // Marks the running instance with the named event "Zantor Orvane Unique Event",
    // held until the program ends. A second instance runs normally.
    void markRunningInstance();

    // Sets the user-interface language from the "Locale" setting and loads the
    // catalogues "Orvane", "wx" and "engine" from "Resources/Locale" (its "ru"
    // sub-folder for Russian) in the program folder. False, with the error logged,
    // when the system cannot set that language.
    bool setUpLanguage(const wxString& programFolder);

    // Makes the built-in pictures available by art id.
    void registerArt();

    // Creates and shows the main frame and makes it the top window.
    void createMainFrame();

    // Keeps the arguments that name existing files (not folders), in order, as
    // absolute names; the others are skipped silently.
    void collectCommandLineFiles(const wxArrayString& arguments);

    // Opens the kept command-line files in the surface list, moved to the origin when the
    // MoveToOrigin setting is on.
    void openCommandLineFiles();

    // With the OpenFileInExistInstance setting on, gives the command-line files to the copy of
    // the viewer this user already runs, which raises its window and opens them; true when it
    // took them and this start has nothing left to do.
    bool handOverToRunningInstance();
    // Takes the files of later starts: raises the main frame and opens them as command-line files.
    void acceptLaterStarts();

    // Starts the installed updater with "-name Orvane", without waiting; nothing
    // happens when no updater is installed.
    void startUpdater();

    MainFrame* mainFrame() const { return m_mainFrame; }
    const wxArrayString& commandLineFiles() const { return m_commandLineFiles; }
    const wxString& catalogueFolder() const { return m_catalogueFolder; }
    const wxString& languageNumberText() const { return m_languageNumberText; }
    const wxString& languageShortName() const { return m_languageShortName; }
    const wxString& systemLocaleName() const { return m_systemLocaleName; }

  private:
    // Sets the locale to a language number of the settings; false when the system
    // cannot set a chosen language. Russian chooses the "ru" catalogue folder.
    bool initialiseLocale(int storedLanguage);
    void loadCatalogues(const wxString& folder);
    void noteGLDriverOnce(wxIdleEvent& event);

    MainFrame* m_mainFrame;
    std::unique_ptr<wxLocale> m_locale;
    wxString m_catalogueFolder;
    wxString m_languageNumberText;
    wxString m_languageShortName;
    wxString m_systemLocaleName;
    wxArrayString m_commandLineFiles;
    std::unique_ptr<Utils::niUniqueEvent> m_instanceEvent;
    Platform::InstanceChannel m_laterStarts;
};

} // namespace Zantor::Viewer3d
