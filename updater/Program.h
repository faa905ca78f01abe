#pragma once

namespace Zantor::Update {

// The whole updater program from its command line to its exit code.
int runUpdater(int argc, char* argv[]);

} // namespace Zantor::Update
