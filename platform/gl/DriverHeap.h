#pragma once

namespace Zantor::Platform {

// Software GL (Mesa's llvmpipe) takes fresh memory for the screen bins of every flush and frees
// it once the flush is drawn. By default the C library gives the freed top of its heap back to
// the system at once, so a view that draws a large surface in many flushes faults every page of
// that memory in again for each flush: measured on a 10M-triangle surface, more time went into
// page faults than into drawing. This keeps up to 64 MiB of free heap for reuse instead. Safe to
// call more than once; does nothing with other C libraries.
void keepDriverMemoryForReuse();

} // namespace Zantor::Platform
