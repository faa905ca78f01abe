#pragma once

#include <string>

namespace niTypes {

// Every reader and writer of formats/ reports a failure the same way: the reason goes to
// the caller that asked for it, and the call returns false so that `return failWith(...)`
// ends the operation.
inline bool failWith(std::string* reason, const std::string& text)
{
    if (reason)
        *reason = text;
    return false;
}

inline bool failWith(std::string& reason, const std::string& text)
{
    return failWith(&reason, text);
}

} // namespace niTypes
