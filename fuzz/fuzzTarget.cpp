// One libFuzzer program per reader: the build names the reader in ORVANE_FUZZ_TARGET.
#include "fuzz/fuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const niTypes::FuzzTarget& target = niTypes::fuzzTarget(ORVANE_FUZZ_TARGET);
    niTypes::runFuzzTarget(target, data, size);
    return 0;
}
