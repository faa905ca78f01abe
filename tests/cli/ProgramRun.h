#pragma once

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace OrvaneTests {

// What a program run printed (standard output and error together) and its exit status.
struct Outcome
{
    int exitCode = -1;
    std::string output;
};

// text in single quotes for the shell.
inline std::string quoted(const std::string& text)
{
    std::string result = "'";
    for (char c : text)
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

// Runs a shell command line, collecting standard output and error together. The programs draw
// through the GL driver, which keeps allocations until the process ends and is unloaded before
// the leak check could name them: like the GUI programs, they run without that check.
inline Outcome runCommand(const std::string& command)
{
    Outcome result;
    FILE* pipe = popen(("ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" " + command + " 2>&1").c_str(), "r");
    char buffer[512];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe))
        result.output += buffer;
    const int status = pipe ? pclose(pipe) : -1;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace OrvaneTests
