#pragma once

// What the view benchmarks share: a stopwatch, a shown view canvas and the start of the GUI
// toolkit around a benchmark's body.

#include "view/niRenderBaseWindow.h"

#include <chrono>
#include <functional>

class wxFrame;

namespace orvane::bench {

using Clock = std::chrono::steady_clock;

// Milliseconds since start.
double msSince(Clock::time_point start);

// A field of /proc/self/status in bytes (VmRSS, VmHWM).
double statusBytes(const char* field);
// Starts the peak resident size (VmHWM) afresh from the current one.
void resetPeak();

// A shown frame holding a view canvas of size x size pixels, once the canvas is on screen.
niControls::niRenderBaseWindow* showViewCanvas(wxFrame*& frame, const char* title, int size);

// Runs the toolkit's event loop for about ms milliseconds.
void runEventLoopFor(int ms);

// Starts the GUI toolkit, runs body and shuts the toolkit down; returns body's result, or 2
// when there is no display.
int runWithGui(char** argv, const std::function<int()>& body);

} // namespace orvane::bench
