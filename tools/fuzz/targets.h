// The readers of outside input, each as one function that takes any bytes.
//
// The same functions are the entry points of the libFuzzer programs
// (scripts/fuzz.sh builds them with clang) and of the corpus replay that the
// test suite runs with the normal compiler. A function returns 0; a reader that
// crashes, hangs or breaks one of the properties checked here (a record read
// back from what was saved must read the same, a mended record needs no more
// mending) stops the program, which is the finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace fuzz {

using Entry = int (*)(const uint8_t* data, size_t size);

struct Target {
  const char* name;   ///< also the folder of its corpus and kept findings, and its dictionary's name
  const char* what;   ///< the input it reads
  Entry run;
};

/// Every target, in a fixed order.
std::span<const Target> Targets();
/// The target of that name; null when there is none.
const Target* Find(std::string_view name);

/// Silences the log for the program's life (findings are the crashes, not the messages).
void QuietLog();

}  // namespace fuzz
