// The libFuzzer entry point of one target; FUZZ_ENTRY names the target's entry function.
#include <cstddef>
#include <cstdint>

#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::FUZZ_ENTRY(data, size);
}
