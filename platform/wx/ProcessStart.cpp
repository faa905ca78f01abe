#include "platform/wx/ProcessStart.h"

#include <wx/filename.h>
#include <wx/utils.h>

#include <vector>

namespace Zantor::Platform {

bool startProgram(const wxString& program, const wxArrayString& arguments)
{
    // The toolkit reports a started process even when the child then fails to run the program,
    // so a program named by its path is checked first.
    if (program.Contains("/") && !(wxFileName::FileExists(program) && wxFileName::IsFileExecutable(program)))
        return false;
    std::vector<const wchar_t*> argv;
    argv.push_back(program.wc_str());
    for (const wxString& argument : arguments)
        argv.push_back(argument.wc_str());
    argv.push_back(nullptr);
    return wxExecute(argv.data(), wxEXEC_ASYNC) > 0;
}

} // namespace Zantor::Platform
