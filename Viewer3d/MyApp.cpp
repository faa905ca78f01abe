/*
 * Starts the viewer. A crash-report run ends inside Initialize before any window exists. Otherwise
 * OnInit collects the command-line files and, when the setting asks for it, hands them to a copy
 * that is already running. Only after that does it set the language, crash handling, art and main
 * frame, listen for later starts, open the files and launch the updater. The order matters: the
 * crash handler stores the language names that setUpLanguage fills in, and the files can be opened
 * only once the frame exists. The frame pointer is shared by the start steps and the later-start
 * callback.
 */
#include "Viewer3d/MyApp.h"

#include "Viewer3d/Gui/EmbeddedBitmap.h"
#include "Viewer3d/Gui/wiScannerArtProvider.h"
#include "Viewer3d/MainFrame.h"
#include "Viewer3d/Utils/CatalogueLoader.h"
#include "Viewer3d/Utils/CrashHandler.h"
#include "Viewer3d/Utils/DebugReport.h"
#include "Viewer3d/Utils/LanguageNumbers.h"
#include "Viewer3d/Utils/Settings/SettingsRecord.h"
#include "platform/gl/GLDriverStrings.h"
#include "platform/wx/ProcessStart.h"
#include "platform/wx/UpdaterLocation.h"

#include <wx/filename.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/stdpaths.h>

#include <clocale>
#include <exception>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace Zantor::Viewer3d {

namespace {

const char* const appName = "Orvane";
const wchar_t* const instanceEventName = L"Zantor Orvane Unique Event";
const char* const instanceChannelName = "Orvane-instance";
const char* const mainFrameTitle = "Orvane beta for Windows";
const char* const catalogues[] = {"Orvane", "wx", "engine"};

// Whether a locale short name such as "ru_RU" is of the Russian language.
bool isRussian(const wxString& shortName)
{
    // Compares only the part before the underscore, so "ru_RU" and "ru_UA" both match; a name
    // without an underscore is compared whole.
    return shortName.BeforeFirst('_') ==
           wxLocale::GetLanguageInfo(wxLANGUAGE_RUSSIAN)->CanonicalName.BeforeFirst('_');
}

} // namespace

// Stays nullptr until createMainFrame, which the later-start callback checks for.
MyApp::MyApp() : m_mainFrame(nullptr) {}

MyApp::~MyApp() = default;

bool MyApp::Initialize(int& argumentCount, wxChar** arguments)
{
    // The report run of a crashed viewer writes the archive and ends, before the toolkit
    // opens the display.
    if (const std::optional<Utils::CrashRecord> crash =
            Utils::CrashHandler::reportRequest(argumentCount, arguments))
        _exit(Utils::DebugReport::writeFor(*crash));
    return wxApp::Initialize(argumentCount, arguments);
}

bool MyApp::OnInit()
{
    wxArrayString arguments = argv.GetArguments();
    // The first argument is the program itself, so it is dropped before the rest are taken as file
    // names.
    if (!arguments.empty())
        arguments.RemoveAt(0);
    collectCommandLineFiles(arguments);
    // Files are collected first because the hand-over sends them; a copy that gave them away
    // leaves before marking itself or building any window.
    if (handOverToRunningInstance()) {
        // Nothing was shown: leave through the event loop to end with success.
        CallAfter([this] { ExitMainLoop(); });
        return true;
    }
    markRunningInstance();
    // Returning false here ends the start before crash handling or any window is set up.
    if (!setUpLanguage(wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath()))
        return false;
    // Must follow setUpLanguage, whose locale and language names it stores for the report.
    prepareCrashReport();
    registerArt();
    createMainFrame();
    acceptLaterStarts();
    // Needs the frame made just above, since the files go into its surface list.
    openCommandLineFiles();
    startUpdater();
    return true;
}

void MyApp::OnUnhandledException()
{
    // Called while the exception is being handled: terminate names it and aborts, and the
    // abort ends in the crash report.
    std::terminate();
}

void MyApp::prepareCrashReport()
{
    Utils::CrashHandler::install(mainFrameTitle,
                                 {m_systemLocaleName, m_languageShortName, m_languageNumberText});
    // The handler runs on every idle event until an OpenGL context is current, then unbinds
    // itself, so the driver is noted once.
    Bind(wxEVT_IDLE, &MyApp::noteGLDriverOnce, this);
}

void MyApp::noteGLDriverOnce(wxIdleEvent& event)
{
    // Skip lets other idle handlers still receive the event.
    event.Skip();
    // The view leaves its context current once it has drawn.
    const std::optional<Platform::GLDriverStrings> gl = Platform::currentGLDriverStrings();
    if (!gl)
        return;
    Utils::CrashHandler::noteGLDriver(*gl);
    Unbind(wxEVT_IDLE, &MyApp::noteGLDriverOnce, this);
}

void MyApp::markRunningInstance()
{
    // The old event is released before the new one with the same name is made.
    m_instanceEvent.reset();
    m_instanceEvent = std::make_unique<Utils::niUniqueEvent>(instanceEventName);
}

bool MyApp::setUpLanguage(const wxString& programFolder)
{
    // A negative number skips initialiseLocale and leaves the locale as constructed; the number
    // text then reads, for example, "-1".
    const int stored = Utils::Settings::SettingsRecord::readLocale(appName);
    // Reset before initialiseLocale, which may append "/ru".
    m_catalogueFolder = "Resources/Locale";
    m_locale = std::make_unique<wxLocale>();
    if (stored >= 0 && !initialiseLocale(stored)) {
        wxLogError(_("This language is not supported by the system."));
        return false;
    }

    // Passing nullptr only queries the current C locale name without changing it.
    m_systemLocaleName = wxString::FromUTF8(std::setlocale(LC_ALL, nullptr));
    m_languageShortName = m_locale->GetCanonicalName();
    m_languageNumberText = wxString::Format("%d", stored);
    // For example, a program folder "/opt/v" with Russian gives "/opt/v/Resources/Locale/ru".
    loadCatalogues(programFolder + "/" + m_catalogueFolder);
    return true;
}

bool MyApp::initialiseLocale(int storedLanguage)
{
    // A number with no toolkit language is refused before Init is tried.
    const int language = Utils::toolkitLanguage(storedLanguage);
    if (language == wxLANGUAGE_UNKNOWN)
        return false;
    {
        // The caller reports the failure in its own words. The system's own language
        // is not refused: when the environment names a locale the system lacks, the
        // program still starts, with its texts untranslated where need be.
        wxLogNull quiet;
        if (!m_locale->Init(language, wxLOCALE_DONT_LOAD_DEFAULT) && language != wxLANGUAGE_DEFAULT)
            return false;
    }
    // Reached after the quiet scope has ended, so later log messages show again.
    if (isRussian(m_locale->GetCanonicalName()))
        m_catalogueFolder += "/ru";
    return true;
}

void MyApp::loadCatalogues(const wxString& folder)
{
    // The loader is installed before any AddCatalog call so that each catalogue goes through it;
    // the translations object takes ownership of it.
    if (wxTranslations* translations = wxTranslations::Get())
        translations->SetLoader(new Utils::CatalogueLoader(folder));
    for (const char* catalogue : catalogues)
        m_locale->AddCatalog(catalogue);
}

void MyApp::registerArt()
{
    // Added only when absent, so a repeated call never registers a second PNG handler.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxArtProvider::Push(new Gui::wiScannerArtProvider);
}

void MyApp::createMainFrame()
{
    // Passing nullptr as the parent makes a top-level frame; 700 by 600 is only the default size
    // before the frame's first Show places it.
    m_mainFrame = new MainFrame(nullptr, mainFrameTitle, wxDefaultPosition, wxSize(700, 600));
    wxIcon icon;
    icon.CopyFromBitmap(Gui::embeddedBitmap("application_icon"));
    m_mainFrame->SetIcon(icon);
    m_mainFrame->Show(true);
    SetTopWindow(m_mainFrame);
}

void MyApp::collectCommandLineFiles(const wxArrayString& arguments)
{
    for (const wxString& argument : arguments) {
        // A relative name is resolved against the current folder; FileExists is false for folders
        // and for missing paths.
        wxFileName name(argument);
        if (!name.FileExists())
            continue;
        name.MakeAbsolute();
        m_commandLineFiles.Add(name.GetFullPath());
    }
}

void MyApp::openCommandLineFiles()
{
    // Any non-zero setting value counts as on.
    const bool moveToOrigin = m_mainFrame->settings().number(Utils::Settings::SettingKey::MoveToOrigin) != 0;
    m_mainFrame->openFiles(m_commandLineFiles, moveToOrigin);
}

bool MyApp::handOverToRunningInstance()
{
    // A record of its own, read before any frame exists; a load that throws is ignored and the
    // record is used as it stands.
    Utils::Settings::SettingsRecord settings;
    try {
        settings.load(appName);
    } catch (const std::runtime_error&) {
        // The running copy, or this one, reports a damaged settings file.
    }
    // With the setting off, this start always runs as a new copy.
    if (settings.number(Utils::Settings::SettingKey::OpenFileInExistInstance) == 0)
        return false;
    // handOver is called even with an empty file list; its answer alone decides whether this start
    // leaves.
    return Platform::InstanceChannel::handOver(
        instanceChannelName, std::vector<wxString>(m_commandLineFiles.begin(), m_commandLineFiles.end()));
}

void MyApp::acceptLaterStarts()
{
    // The MoveToOrigin setting is read when each batch arrives, so a change made in between
    // applies; the frame is un-minimised and raised first.
    m_laterStarts.listen(instanceChannelName, [this](const std::vector<wxString>& files) {
        if (!m_mainFrame)
            return;
        m_mainFrame->Iconize(false);
        m_mainFrame->Raise();
        wxArrayString paths;
        for (const wxString& file : files)
            paths.Add(file);
        const bool moveToOrigin =
            m_mainFrame->settings().number(Utils::Settings::SettingKey::MoveToOrigin) != 0;
        m_mainFrame->openFiles(paths, moveToOrigin);
    });
}

void MyApp::startUpdater()
{
    const wxString program = Platform::updaterProgram();
    if (program.empty())
        return;
    wxArrayString arguments;
    arguments.Add("-name");
    arguments.Add(appName);
    Platform::startProgram(program, arguments);
}

} // namespace Zantor::Viewer3d
