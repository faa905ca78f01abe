// Entry point of the updater program.
#include "updater/Program.h"

int main(int argc, char* argv[])
{
    return Zantor::Update::runUpdater(argc, argv);
}
