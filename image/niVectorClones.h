#pragma once

// Marks a hot loop function to be compiled twice on x86-64, for AVX2 and for the base
// instruction set; the loader picks the one the processor runs. Elsewhere it is compiled
// once.
// ThreadSanitizer instruments the variant picker, which the loader runs before the sanitizer
// is set up, so a thread sanitizer build has one variant.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__SANITIZE_THREAD__)
#define NI_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define NI_VECTOR_CLONES
#endif
