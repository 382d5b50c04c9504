// The signals that ask the trainer to close (SIGINT, SIGTERM, and SIGHUP from a closed terminal
// or a dropped remote display): each becomes a close request, so the loops unwind to the save
// prompt instead of the process ending with the student's answers unsaved.
#include <signal.h>

#include "platform/backend.h"

namespace {
// The signals taken, and the handlers they had before.
constexpr int closesignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction previous[3];
bool installed = false;
// Signals received (written only by the handler) and turned into close requests so far
// (written only by the program), so neither side ever loses the other's count.
volatile sig_atomic_t caught = 0;
sig_atomic_t taken = 0;

void onsignal(int)
{
    if (caught < 30000) caught = caught + 1;
}
}  // namespace

void catchsignals()
{
    if (installed) return;
    struct sigaction sa = {};
    sa.sa_handler = onsignal;
    sigemptyset(&sa.sa_mask);
    // A save under way when the signal comes goes on with its writes.
    sa.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i) sigaction(closesignals[i], &sa, &previous[i]);
    installed = true;
}

void releasesignals()
{
    if (!installed) return;
    for (int i = 0; i < 3; ++i) sigaction(closesignals[i], &previous[i], nullptr);
    installed = false;
}

bool takesignals()
{
    const sig_atomic_t now = caught;
    if (now == taken) return false;
    for (; taken < now; ++taken) closerequest();
    return true;
}
