// libFuzzer's entry for one target; QV_FUZZ_ENTRY names its Fuzz<Name> routine.
#include <cstddef>
#include <cstdint>

namespace fuzz {
int QV_FUZZ_ENTRY(const uint8_t* data, size_t size);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzz::QV_FUZZ_ENTRY(data, size); }
