#pragma once

// Waiting for what another process does in its own time (a program drawing its window, a window
// manager placing it): look again and again until it is there, instead of sleeping a fixed time
// that is too short on a loaded machine and needlessly long everywhere else. Display-free; the
// toolkit's own event loop is pumped by EventPump.h instead.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace OrvaneTests {

// Asks done() every `every` until it holds; false when it still does not after `deadline`.
inline bool pollUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline,
                      std::chrono::milliseconds every = std::chrono::milliseconds(100))
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(every);
    }
    return true;
}

// Reads a picture of the screen (or a digest of one) until two reads in a row, `every` apart, are
// equal, not empty and, when `wanted` is given, wanted: the drawing has settled there. `picture`
// holds the last read; the failure says what the reads saw until the deadline.
inline testing::AssertionResult
awaitSteadyPicture(const std::function<std::string()>& read, std::string& picture,
                   const std::function<bool(const std::string&)>& wanted = {},
                   std::chrono::milliseconds deadline = std::chrono::seconds(30),
                   std::chrono::milliseconds every = std::chrono::milliseconds(400))
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    picture = read();
    int reads = 1;
    while (std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(every);
        std::string next = read();
        ++reads;
        const bool steady = !next.empty() && next == picture;
        picture = std::move(next);
        if (steady && (!wanted || wanted(picture)))
            return testing::AssertionSuccess();
    }
    const char* last = picture.empty()              ? "nothing could be read"
                       : wanted && !wanted(picture) ? "it is not the picture waited for"
                                                    : "it still changes";
    return testing::AssertionFailure() << "the picture did not settle within " << deadline.count()
                                       << " ms: " << reads << " reads, and at the last " << last;
}

} // namespace OrvaneTests
