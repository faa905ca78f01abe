#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

namespace Zantor::Platform {

// Starts a program with the given arguments, each handed over as it is (no shell,
// no splitting at blanks), and does not wait for it. False when it could not start, also when
// a program given by its path is missing or not executable.
bool startProgram(const wxString& program, const wxArrayString& arguments);

} // namespace Zantor::Platform
