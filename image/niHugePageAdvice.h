#pragma once

#include <cstddef>

namespace niTypes {

// Asks the system to back the whole 2 MiB pages inside [data, data + bytes) with huge pages.
// Large arrays filled once (a loaded surface, the coefficients of a big picture) then take a
// fraction of the page faults of small pages; so do derived arrays rebuilt after their memory
// was given back. Does nothing where the system has no such advice.
void adviseHugePages(void* data, std::size_t bytes);

} // namespace niTypes
