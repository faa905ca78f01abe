#include "view/niPieceFence.h"

#include "platform/gl/GLExtensions.h"

namespace niControls {

void niPieceFence::pieceSent()
{
    const Zantor::Platform::SyncFunctions& sync = Zantor::Platform::syncFunctions();
    if (!sync.complete()) {
        glFinish();
        return;
    }
    GLsync sent = sync.fenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // The flush hands the piece to the driver's rasteriser now instead of at the next wait.
    glFlush();
    drain();
    pending = sent;
    if (!pending)
        glFinish();
}

void niPieceFence::drain()
{
    if (!pending)
        return;
    const Zantor::Platform::SyncFunctions& sync = Zantor::Platform::syncFunctions();
    sync.clientWaitSync(pending, 0, GL_TIMEOUT_IGNORED);
    sync.deleteSync(pending);
    pending = nullptr;
}

} // namespace niControls
