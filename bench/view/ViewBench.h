#pragma once

// What the view benchmarks share: a stopwatch, a shown view canvas and the start of the GUI
// toolkit around a benchmark's body.

#include "view/niRenderBaseWindow.h"

#include <wx/event.h>

#include <chrono>
#include <functional>
#include <vector>

class wxFrame;
class wxWindow;

namespace niControls {
class iRenderer;
class niRenderWindow;
} // namespace niControls

namespace orvane::bench {

using Clock = std::chrono::steady_clock;

// Milliseconds since start.
double msSince(Clock::time_point start);

// The middle value of values (the upper one of the middle two for an even count).
double median(std::vector<double> values);
// The median of runs timings of body in ms; prepare runs untimed before each.
double medianMs(int runs, const std::function<void()>& body);
double medianMs(int runs, const std::function<void()>& prepare, const std::function<void()>& body);

// A field of /proc/self/status in bytes (VmRSS, VmHWM).
double statusBytes(const char* field);
// Starts the peak resident size (VmHWM) afresh from the current one.
void resetPeak();

// A shown frame holding a view canvas of size x size pixels, once the canvas is on screen.
niControls::niRenderBaseWindow* showViewCanvas(wxFrame*& frame, const char* title, int size);
// Runs the event loop until window is on screen, for two seconds at most.
void waitUntilShown(wxWindow& window);
// Runs the event loop, a millisecond's pause a turn, until the view's scene is fully drawn and
// the driver has finished drawing it.
void runUntilSceneComplete(niControls::niRenderWindow& view);
// Draws the whole of renderer in one piece into the view's scene buffer and waits for the driver.
void drawInOnePiece(niControls::niRenderWindow& view, niControls::iRenderer& renderer);

// Handles a mouse event at the point as the canvas does, with Ctrl and the left button as given.
void sendMouse(wxWindow& canvas, wxEventType type, const wxPoint& at, bool control = false,
               bool leftDown = false);

// Runs the toolkit's event loop for about ms milliseconds.
void runEventLoopFor(int ms);

// Starts the GUI toolkit, runs body and shuts the toolkit down; returns body's result, or 2
// when there is no display.
int runWithGui(char** argv, const std::function<int()>& body);

} // namespace orvane::bench
