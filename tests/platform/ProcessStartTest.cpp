#include "platform/wx/ProcessStart.h"
#include "tests/platform/ConfigSandbox.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using OrvaneTests::ConfigSandbox;

namespace {

// Waits for a file that a started program writes last.
std::string awaitFile(const std::filesystem::path& path)
{
    for (int i = 0; i < 200 && !std::filesystem::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return ConfigSandbox::readFile(path);
}

TEST(ProcessStartTest, ArgumentsArriveAsGivenWithoutAShell)
{
    ConfigSandbox sandbox;
    const auto script = sandbox.root() / "record args";
    const auto record = sandbox.root() / "args.txt";
    ConfigSandbox::writeFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                                         record.string() + ".part\"\nmv \"" + record.string() + ".part\" \"" +
                                         record.string() + "\"\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);

    wxArrayString arguments;
    arguments.Add("-name");
    arguments.Add("two words; touch injected");
    arguments.Add("$HOME");
    ASSERT_TRUE(Zantor::Platform::startProgram(script.string(), arguments));
    EXPECT_EQ(awaitFile(record), "-name\ntwo words; touch injected\n$HOME\n");
    EXPECT_FALSE(std::filesystem::exists(sandbox.root() / "injected"));
}

} // namespace
