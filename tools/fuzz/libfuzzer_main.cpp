// One libFuzzer program per target: IRONFIELD_FUZZ_TARGET names it.
#include <cstdio>
#include <cstdlib>

#include "tools/fuzz/targets.h"

namespace {
// Filled by LLVMFuzzerInitialize, which libFuzzer runs before the first input, so the lookup by
// name happens once, not per input.
fuzz::Entry entry = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  const fuzz::Target* target = fuzz::Find(IRONFIELD_FUZZ_TARGET);
  if (!target) {
    std::fprintf(stderr, "no fuzz target \"%s\"\n", IRONFIELD_FUZZ_TARGET);
    // Ends the process before fuzzing starts, as the null target would be dereferenced just below.
    std::exit(2);
  }
  entry = target->run;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return entry(data, size); }
