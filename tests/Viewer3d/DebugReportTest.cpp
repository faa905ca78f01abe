// The crash report: its archive name and "info.txt". The real faults are in CrashReportRunTest.cpp.

#include "Viewer3d/Utils/DebugReport.h"
#include "tests/platform/ConfigSandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using OrvaneTests::ConfigSandbox;
using Zantor::Viewer3d::Utils::DebugReport;
namespace fs = std::filesystem;

namespace {

// Three tests call DebugReport's static functions directly, without running a viewer. archiveName
// gets fixed wxDateTime values: month and day are zero-padded, but hour, minute and second are
// not, so 9:07:03 on 5 March 2024 becomes "quillet_2024-03-05_9-7-3.zip". crashReportFolder is
// read under several XDG_STATE_HOME settings inside a ConfigSandbox. infoText gets a hand-built
// locale, system facts and, optionally, GL driver strings. The tests share nothing but
// XDG_STATE_HOME, which the second test clears when it ends.
TEST(DebugReportTest, ArchiveNameHasTheDateAndAnUnpaddedTime)
{
    const struct
    {
        wxDateTime when;
        const char* name;
    } cases[] = {
        {wxDateTime(5, wxDateTime::Mar, 2024, 9, 7, 3), "quillet_2024-03-05_9-7-3.zip"},
        {wxDateTime(31, wxDateTime::Dec, 2025, 23, 59, 58), "quillet_2025-12-31_23-59-58.zip"},
        {wxDateTime(1, wxDateTime::Jan, 2026, 0, 0, 0), "quillet_2026-01-01_0-0-0.zip"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DebugReport::archiveName(c.when), c.name);
}

// A relative XDG_STATE_HOME counts as unset and falls back to .local/state under the home folder;
// the expected home is taken from sandbox.root(), so this relies on the sandbox pointing HOME
// there.
TEST(DebugReportTest, CrashReportFolderIsBelowTheUserStateFolder)
{
    ConfigSandbox sandbox;
    const std::string home = (sandbox.root() / "home").string();
    const struct
    {
        const char* stateHome; // null: unset
        std::string folder;
    } cases[] = {
        {"/var/state", "/var/state/Zantor/Orvane/Quillets"},
        {nullptr, home + "/.local/state/Zantor/Orvane/Quillets"},
        {"relative/state", home + "/.local/state/Zantor/Orvane/Quillets"},
    };
    for (const auto& c : cases) {
        if (c.stateHome)
            setenv("XDG_STATE_HOME", c.stateHome, 1);
        else
            unsetenv("XDG_STATE_HOME");
        EXPECT_EQ(DebugReport::crashReportFolder(), c.folder);
    }
    // Unset once more so that later tests in the process do not inherit the last case's value.
    unsetenv("XDG_STATE_HOME");
}

TEST(DebugReportTest, InfoTextHasItsSectionsInOrderAndOpenGLOnlyWithAContext)
{
    const Zantor::Viewer3d::Utils::ReportLocale locale{"ru_RU.UTF-8", "ru_RU", "156"};
    Zantor::Viewer3d::Utils::SystemFacts facts;
    facts.processor.architecture = Zantor::Platform::ProcessorArchitecture::Amd64;
    Zantor::Platform::GLDriverStrings gl;
    gl.version = "4.5 (Compatibility Profile) Mesa";
    gl.shadingLanguageVersion = "4.50";

    const std::string withoutGL =
        DebugReport::infoText("Orvane beta for Windows", locale, facts, std::nullopt);
    const std::string withGL = DebugReport::infoText("Orvane beta for Windows", locale, facts, gl);

    // Each part is searched from where the previous one was found, so the loop checks order as
    // well as presence, matching spacing and spelling character for character.
    const char* const inOrder[] = {
        "Zantor Rozodalogy Orvane beta for Windows\n",
        "\n------------------------------------------\n",
        "Modules:\n\tplatform: ",
        "\n\n           System info \n",
        "\nLocale \nOS ru_RU.UTF-8, scanner user interface language ru_RU\n",
        "AMD 64 bit Processor",
        "\nWMI INFORMATION\nProcessor  -  Win32_Processor",
        "\n\n       System memory status.",
        "\n\nWMI Memory Info\nPhysical Mymory -  Win32_PhysicalMemory",
        "\n\nWMI Video Controller Info\nVideo Controller  -  Win32_VideoController",
        "\n\n      Open GL Info\n\nVersion: 4.5 (Compatibility Profile) Mesa\n\nGLSL version: 4.50\n"};
    EXPECT_EQ(withGL.rfind(inOrder[0], 0), 0u);
    size_t at = 0;
    for (const char* part : inOrder) {
        const size_t found = withGL.find(part, at);
        ASSERT_NE(found, std::string::npos) << part;
        at = found;
    }
    EXPECT_EQ(withGL.find("Extensions:"), std::string::npos);
    EXPECT_EQ(withoutGL.find("Open GL Info"), std::string::npos);
    // The GL text begins with the whole text made without GL, so GL strings only append the Open
    // GL section at the end.
    EXPECT_EQ(withGL.substr(0, withoutGL.size()), withoutGL);
}

} // namespace
