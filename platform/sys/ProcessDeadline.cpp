/*
 * Restores SIGALRM's default action, which ends the process, before arming the alarm.
 */
#include "platform/sys/ProcessDeadline.h"

#include <csignal>
#include <unistd.h>

namespace Zantor::Platform {

void endProcessAfter(unsigned seconds)
{
    std::signal(SIGALRM, SIG_DFL);
    alarm(seconds);
}

} // namespace Zantor::Platform
