/*
 * Parses text without exceptions, turning the library's discarded value for malformed input into
 * nullopt.
 */
#include "engine/core/json.h"

namespace engine::json {

std::optional<Json> Parse(std::string_view text) {
  Json j = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) return std::nullopt;
  return j;
}

}  // namespace engine::json
