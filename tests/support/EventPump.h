#pragma once

// Runs the toolkit's event loop for tests that wait on drawing or other queued work.

#include <wx/app.h>
#include <wx/utils.h>

#include <chrono>
#include <functional>

namespace OrvaneTests {

// Runs the event loop until done() holds or about ms milliseconds have passed; an empty
// done() just runs the loop for that long.
inline bool pumpUntil(const std::function<bool()>& done, int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        wxTheApp->Yield(true);
        if (done && done())
            return true;
        wxMilliSleep(2);
    }
    return done && done();
}

} // namespace OrvaneTests
