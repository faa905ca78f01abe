// The updater program for the tests: the same program, with the files it trusts (the system
// settings file and the elevation helper) named by the environment that the test sets,
// instead of the system's own. Never installed.
#include "updater/Program.h"
#include "updater/TrustedPaths.h"

#include <QtGlobal>

int main(int argc, char* argv[])
{
    Zantor::Update::replaceTrustedPaths(
        {qEnvironmentVariable("ORVANE_TEST_UPDATE_CONFIG"), qEnvironmentVariable("ORVANE_TEST_PKEXEC"), {}});
    return Zantor::Update::runUpdater(argc, argv);
}
