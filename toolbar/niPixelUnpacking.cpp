/*
 * Resets every unpack parameter used here so that state left by other drawing cannot change how
 * byte rows are read.
 */
#include "toolbar/niPixelUnpacking.h"

#include <GL/gl.h>

namespace niControls {

void niSetTightUnpacking()
{
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

} // namespace niControls
