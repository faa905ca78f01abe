/*
 * Checks startProgram with ArgumentRecorder, a script that writes its arguments to a file. Shell
 * metacharacters and variable names must arrive unchanged. A missing path, a file without execute
 * permission, or a folder must make startProgram return false.
 */
#include "platform/wx/ProcessStart.h"
#include "tests/platform/ArgumentRecorder.h"
#include "tests/platform/ConfigSandbox.h"

#include <gtest/gtest.h>

using OrvaneTests::ConfigSandbox;

namespace {

TEST(ProcessStartTest, ArgumentsArriveAsGivenWithoutAShell)
{
    ConfigSandbox sandbox;
    const OrvaneTests::ArgumentRecorder recorder(sandbox.root() / "record args", sandbox.root() / "args.txt");

    wxArrayString arguments;
    arguments.Add("-name");
    arguments.Add("two words; touch injected");
    arguments.Add("$HOME");
    ASSERT_TRUE(Zantor::Platform::startProgram(recorder.program().string(), arguments));
    EXPECT_EQ(recorder.awaitRecord(), "-name\ntwo words; touch injected\n$HOME\n");
    // The absence of an injected file shows the ';' was never run as a shell command separator.
    EXPECT_FALSE(std::filesystem::exists(sandbox.root() / "injected"));
}

TEST(ProcessStartTest, AMissingOrNonExecutableProgramIsNotStarted)
{
    ConfigSandbox sandbox;
    const std::filesystem::path plain = sandbox.root() / "plain";
    ConfigSandbox::writeFile(plain, "#!/bin/sh\n");
    for (const std::filesystem::path& program : {sandbox.root() / "missing", plain, sandbox.root()})
        EXPECT_FALSE(Zantor::Platform::startProgram(program.string(), wxArrayString())) << program;
}

} // namespace
