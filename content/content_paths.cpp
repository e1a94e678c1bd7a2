#include "content/content_paths.h"

#include <cstdlib>

namespace content {
std::filesystem::path Directory() {
  if (const char* env = std::getenv("IRONFIELD_CONTENT"); env && *env) return env;
  return IRONFIELD_CONTENT_DIR;
}
}  // namespace content
