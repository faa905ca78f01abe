#pragma once

namespace Zantor::Platform {

// Ends the process (by SIGALRM) when it is still running after the given number of
// seconds. For work inside a fatal-signal handler, which may wait forever on a lock
// that the faulting code held.
void endProcessAfter(unsigned seconds);

} // namespace Zantor::Platform
