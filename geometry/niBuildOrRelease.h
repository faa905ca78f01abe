#pragma once

namespace niTypes {

// Runs build; when it throws, runs release to free what build had partly made and rethrows, so
// that a partly built array is never taken for a built one.
template <typename Build, typename Release> void buildOrRelease(Build build, Release release)
{
    try {
        build();
    } catch (...) {
        release();
        throw;
    }
}

} // namespace niTypes
