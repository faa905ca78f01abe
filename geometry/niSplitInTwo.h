#pragma once

#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>

namespace niTypes {

// Runs work(begin, end, part) over the halves [0, count / 2) (part 0, on the calling thread) and
// [count / 2, count) (part 1, on a helper thread). Both halves run one after the other on the
// calling thread when the processor has one core or no thread can be started. An exception of
// either half is thrown once both have ended, that of part 0 first.
template <typename Work> void splitInTwo(std::size_t count, const Work& work)
{
    const std::size_t middle = count / 2;
    std::exception_ptr failures[2];
    const auto runPart = [&](int part) {
        try {
            if (part == 0)
                work(std::size_t{0}, middle, 0);
            else
                work(middle, count, 1);
        } catch (...) {
            failures[part] = std::current_exception();
        }
    };
    std::thread helper;
    if (std::thread::hardware_concurrency() > 1) {
        try {
            helper = std::thread(runPart, 1);
        } catch (const std::system_error&) {
        }
    }
    runPart(0);
    if (helper.joinable())
        helper.join();
    else
        runPart(1);
    for (const std::exception_ptr& failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
}

} // namespace niTypes
