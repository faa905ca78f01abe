#pragma once

#include <cstddef>

namespace Zantor::Render {

// Grows the heap of the calling thread by bytes at once, asks the system to back it with huge
// pages, and keeps it for the life of the process; allocations below 32 MiB, from every thread,
// are then taken from it. Software OpenGL fills tens of megabytes of fresh memory for each
// picture (binned triangles, transformed vertices, the frame buffer) and frees it again; in
// small pages the page faults of that first touch cost more than the drawing. Call it first
// thing on the main thread, before other threads start. Does nothing where the C library has
// no such controls.
void reserveHugePageHeap(std::size_t bytes);

} // namespace Zantor::Render
