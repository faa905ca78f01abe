#pragma once

// The viewer's start as a user meets it, in processes of its own: from the start of a process to
// the first picture of the view, empty or with a surface file given on the command line, beside
// the converter loading the same file. The viewer runs as this benchmark's own program in a child
// process that goes through the viewer's start-up (MyApp::OnInit) and reports its first picture.

#include <string>

namespace orvane::bench {

// Wall times of whole processes, in ms: the viewer started empty, the converter loading the file
// (start to exit), and the viewer started with the file (start to the first picture of it).
struct ProgramStartTimes
{
    double emptyStart = 0.0;
    double converterLoad = 0.0;
    double startWithFile = 0.0;
};

// Medians of rounds runs of each, in turns. The viewers run with a home folder of their own.
ProgramStartTimes measureProgramStart(const std::string& file, int rounds);

// The child's side: when argv names the start child, runs the viewer's start-up, prints one line
// on standard output at the first picture and ends; returns true then, with the exit code in code.
bool runStartChild(int argc, char** argv, int& code);

} // namespace orvane::bench
