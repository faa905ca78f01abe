#pragma once

namespace niControls {

// Sets OpenGL's unpack state for pictures of tightly packed byte rows: no byte swapping, most
// significant bit first, no row length, no skipped rows or pixels, alignment 1.
void niSetTightUnpacking();

} // namespace niControls
