/*
 * Tests the application object's start-up steps one by one. These are the instance mark, choosing
 * the language and catalogue folder from a stored Locale number or from the system's locale
 * variables, refusing an unsupported language before any frame exists, building the main frame,
 * keeping the command-line files, and starting an updater found through a configuration file. Each
 * test gets a fresh MyApp from SetUp, while the test program's own application stays the toolkit's
 * current one. Settings are written into the sandbox's user folder before the step that reads
 * them. TearDown destroys any frame a test made, then drops the application.
 */
#include "Viewer3d/MyApp.h"
#include "Viewer3d/MainFrame.h"
#include "platform/wx/NamedEvent.h"
#include "tests/Viewer3d/LogCatcher.h"
#include "tests/Viewer3d/RuntimeFolder.h"
#include "tests/platform/ArgumentRecorder.h"
#include "tests/platform/ConfigSandbox.h"

#include <gtest/gtest.h>
#include <wx/toplevel.h>

#include <chrono>
#include <thread>
#include <unistd.h>

using OrvaneTests::ConfigSandbox;
using OrvaneTests::LogCatcher;
using Zantor::Viewer3d::MyApp;

namespace {

// The tests only check that this name is set or unset, through NamedEvent::isSet, so it must match
// the name the application marks.
const char* const instanceEventName = "Zantor Orvane Unique Event";

wxString runtimeFolder()
{
    return wxString::FromUTF8(OrvaneTests::runtimeFolder());
}

// Drives the start-up steps of a MyApp that is not the running application: the
// test program's own application object stays the toolkit's current one.
class MyAppTest : public testing::Test
{
  protected:
    void SetUp() override { makeApp(); }

    // TearDown calls app->mainFrame(), so every test must leave an application object in place,
    // even one that dropped its own.
    void TearDown() override
    {
        if (app->mainFrame())
            app->mainFrame()->Destroy();
        dropApp();
        // Runs the events still queued, such as the frame's destruction, while the test program's
        // own application is current again.
        wxTheApp->ProcessPendingEvents();
    }

    // Making or dropping an application object makes it, or nothing, the toolkit's
    // current one; the test program's own is put back each time.
    void makeApp()
    {
        // Dropping first means only one MyApp exists at a time, so the instance mark of an earlier
        // object cannot outlive it into the next.
        dropApp();
        app = std::make_unique<MyApp>();
        wxApp::SetInstance(running);
    }

    void dropApp()
    {
        app.reset();
        wxApp::SetInstance(running);
    }

    void storeLocale(int locale)
    {
        // Only the Locale entry is written. The tests use 156 for Russian, 58 for English, 0 to
        // follow the system, -1 to leave the language alone and 2 for an unsupported one.
        ConfigSandbox::writeFile(sandbox.userFolder() / "Zantor Group/Orvane.conf",
                                 "[Settings]\nLocale=" + std::to_string(locale) + "\n");
    }

    // Read when the fixture is built, before SetUp makes any MyApp, so this is the test program's
    // own application.
    wxAppConsole* const running = wxApp::GetInstance();
    ConfigSandbox sandbox;
    std::unique_ptr<MyApp> app;
};

TEST_F(MyAppTest, InstanceMarkIsHeldUntilTheApplicationGoes)
{
    EXPECT_FALSE(Zantor::Platform::NamedEvent::isSet(instanceEventName));
    app->markRunningInstance();
    EXPECT_TRUE(Zantor::Platform::NamedEvent::isSet(instanceEventName));
    // A second mark keeps the event set rather than failing or clearing it.
    app->markRunningInstance();
    EXPECT_TRUE(Zantor::Platform::NamedEvent::isSet(instanceEventName));
    dropApp();
    EXPECT_FALSE(Zantor::Platform::NamedEvent::isSet(instanceEventName));
    // Gives TearDown an application again, since it dereferences app.
    makeApp();
}

TEST_F(MyAppTest, StoredRussianSelectsTheRussianCataloguesAndTranslates)
{
    storeLocale(156);
    ASSERT_TRUE(app->setUpLanguage(runtimeFolder()));
    EXPECT_EQ(app->catalogueFolder(), "Resources/Locale/ru");
    EXPECT_EQ(app->languageShortName(), "ru_RU");
    EXPECT_EQ(app->languageNumberText(), "156");
    EXPECT_NE(app->systemLocaleName().Find("ru_RU"), wxNOT_FOUND);
    EXPECT_EQ(wxGetTranslation("Can't load configuration").utf8_string(), "Не удалось загрузить настройки");
    EXPECT_EQ(wxGetTranslation("This language is not supported by the system.").utf8_string(),
              "Этот язык не поддерживается системой.");
}

TEST_F(MyAppTest, ToolkitTextsComeFromTheCatalogueWx)
{
    storeLocale(156);
    ASSERT_TRUE(app->setUpLanguage(runtimeFolder()));
    // Only checks that the toolkit's own domain "wx" is translated, not what the text becomes.
    EXPECT_NE(wxGetTranslation("&Cancel", "wx"), "&Cancel");
}

TEST_F(MyAppTest, StoredEnglishUsesTheCommonCatalogueFolder)
{
    storeLocale(58);
    ASSERT_TRUE(app->setUpLanguage(runtimeFolder()));
    EXPECT_EQ(app->catalogueFolder(), "Resources/Locale");
    EXPECT_EQ(app->languageShortName(), "en_US");
    EXPECT_EQ(wxGetTranslation("Can't load configuration"), "Can't load configuration");
}

// The system's language comes from the usual locale variables.
class SystemLanguage
{
  public:
    explicit SystemLanguage(const char* lang)
    {
        // LC_ALL and LC_MESSAGES take precedence over LANG, so both are cleared for LANG alone to
        // decide.
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* value = std::getenv(name);
            // Presence is kept apart from the value, so a variable that was set to an empty string
            // is restored as set rather than removed.
            m_saved.push_back({name, value != nullptr, value ? value : ""});
            unsetenv(name);
        }
        setenv("LANG", lang, 1);
    }

    ~SystemLanguage()
    {
        for (const Saved& saved : m_saved) {
            if (saved.present)
                setenv(saved.name, saved.value.c_str(), 1);
            else
                unsetenv(saved.name);
        }
    }

  private:
    struct Saved
    {
        const char* name;
        bool present;
        std::string value;
    };
    std::vector<Saved> m_saved;
};

TEST_F(MyAppTest, SystemLanguageChoosesTheRussianFolderOnlyWhenRussian)
{
    const std::pair<const char*, const char*> cases[] = {
        {"C", "Resources/Locale"},
        {"en_GB.UTF-8", "Resources/Locale"}, // a locale this system lacks: started all the same
        {"ru_RU.UTF-8", "Resources/Locale/ru"},
    };
    // A stored 0 hands the choice to the system language set in each case.
    storeLocale(0);
    for (const auto& [lang, folder] : cases) {
        // The variables are changed before makeApp replaces the SetUp object, and they are
        // restored when system goes out of scope at the end of each case.
        const SystemLanguage system(lang);
        makeApp();
        ASSERT_TRUE(app->setUpLanguage(runtimeFolder())) << lang;
        EXPECT_EQ(app->catalogueFolder(), folder) << lang;
    }
}

TEST_F(MyAppTest, NegativeLocaleLeavesTheLanguageAlone)
{
    storeLocale(-1);
    ASSERT_TRUE(app->setUpLanguage(runtimeFolder()));
    EXPECT_EQ(app->catalogueFolder(), "Resources/Locale");
    // No language is chosen, so the short name stays empty, yet the number is still reported as
    // "-1".
    EXPECT_EQ(app->languageShortName(), "");
    EXPECT_EQ(app->languageNumberText(), "-1");
}

TEST_F(MyAppTest, UnsupportedLanguageEndsStartUpBeforeTheFrame)
{
    storeLocale(2);
    LogCatcher log;
    // Counting all top-level windows also catches a frame that was made but never shown.
    const size_t windowsBefore = wxTopLevelWindows.size();
    EXPECT_FALSE(app->OnInit());
    EXPECT_EQ(app->mainFrame(), nullptr);
    EXPECT_EQ(wxTopLevelWindows.size(), windowsBefore);
    // Exactly one error is logged, and its text is the untranslated message.
    ASSERT_EQ(log.count(wxLOG_Error), 1u);
    EXPECT_EQ(log.entries().back().text, "This language is not supported by the system.");
}

TEST_F(MyAppTest, MainFrameIsShownWithItsTitleAndSize)
{
    app->registerArt();
    app->createMainFrame();
    const wxFrame* frame = app->mainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTitle(), "Orvane beta for Windows");
    EXPECT_EQ(frame->GetSize(), wxSize(700, 600));
    EXPECT_TRUE(frame->IsShown());
    EXPECT_TRUE(frame->GetIcon().IsOk());
    EXPECT_EQ(app->GetTopWindow(), frame);
}

// A layout saved by the English interface brings English captions; the Russian one shows its own.
TEST_F(MyAppTest, RussianInterfaceTranslatesTheRestoredCaptionAndTheViewsObjectFlags)
{
    // The saved layout keeps the English caption "Surface list" for the pane named register. With
    // Locale=156, the restored caption must come out in Russian.
    ConfigSandbox::writeFile(sandbox.userFolder() / "Zantor Group/Orvane.conf",
                             "[Settings]\nLocale=156\nPanesPerspective=layout2|name=register;caption=Surface "
                             "list;state=2099196;dir=2;layer=0;row=0;pos=0;prop=100000;bestw=250;besth=-1;"
                             "minw=120;minh=-1;maxw=-1;maxh=-1;floatx=-1;floaty=-1;floatw=-1;floath=-1|\n");
    ASSERT_TRUE(app->setUpLanguage(runtimeFolder()));
    app->registerArt();
    app->createMainFrame();
    EXPECT_EQ(app->mainFrame()->docking().GetPane("register").caption.utf8_string(), "Список поверхностей");
    for (const char* text : {"isRenderable", "isSelectable", "isTransformable",
                             "Surface files (*.ply;*.stl;*.obj;*.wrl)|*.ply;*.stl;*.obj;*.wrl"})
        EXPECT_NE(wxGetTranslation(text), text);
}

TEST_F(MyAppTest, OnlyExistingFilesAreKeptInOrder)
{
    const auto first = sandbox.root() / "first.ply";
    const auto second = sandbox.root() / "second file.stl";
    ConfigSandbox::writeFile(first, "ply\n");
    ConfigSandbox::writeFile(second, "solid\n");
    const auto previous = std::filesystem::current_path();
    // The working directory is moved so that the relative name "second file.stl" resolves to the
    // sandbox file.
    std::filesystem::current_path(sandbox.root());

    wxArrayString arguments;
    // Mixes a relative existing file, a missing file, "home", an empty string, an option-like
    // "-name" and an absolute existing file. Only the two existing files must survive, in argument
    // order.
    for (const char* argument : {"second file.stl", "missing.obj", "home", "", "-name", first.c_str()})
        arguments.Add(wxString::FromUTF8(argument));
    app->collectCommandLineFiles(arguments);
    // Restored before any ASSERT, so a failing check cannot leave the test program in the sandbox
    // folder.
    std::filesystem::current_path(previous);

    ASSERT_EQ(app->commandLineFiles().size(), 2u);
    // The relative argument is expected back as the full path of the file.
    EXPECT_EQ(app->commandLineFiles()[0], wxString(second.string()));
    EXPECT_EQ(app->commandLineFiles()[1], wxString(first.string()));
}

class UpdaterStartTest : public MyAppTest
{
  protected:
    const OrvaneTests::ArgumentRecorder updater{sandbox.root() / "Zantor Update/Update",
                                                sandbox.root() / "update-args.txt"};
    // The recorder's folder is what a configuration's Install_Dir must name for the updater to be
    // found.
    const std::string installFolder = updater.program().parent_path().string();
};

TEST_F(UpdaterStartTest, StartsTheInstalledUpdaterWithItsArguments)
{
    // Written under machine folder 0 rather than the user folder: the machine-wide configuration
    // is enough to find the updater.
    ConfigSandbox::writeFile(sandbox.machineFolder(0) / "Zantor/Update.conf",
                             "[General]\nInstall_Dir=" + installFolder + "\n");
    app->startUpdater();
    EXPECT_EQ(updater.awaitRecord(), "-name\nOrvane\n");
}

TEST_F(UpdaterStartTest, NothingHappensWithoutAnInstalledUpdater)
{
    LogCatcher log;
    // The first call has no updater configuration at all. The second names a folder that does not
    // hold the updater.
    app->startUpdater();
    ConfigSandbox::writeFile(sandbox.userFolder() / "Zantor/Update.conf",
                             "[General]\nInstall_Dir=" + installFolder + "/nowhere\n");
    app->startUpdater();
    EXPECT_TRUE(log.entries().empty());
    // Gives a wrongly started updater time to write its record before the check that none was
    // written.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(updater.recorded());
}

} // namespace
