// One libFuzzer program per reader: the build names the entry point in ORVANE_FUZZ_ENTRY.
#include "fuzz/fuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    niTypes::ORVANE_FUZZ_ENTRY(data, size);
    return 0;
}
