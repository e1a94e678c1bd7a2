/*
 * Turns the text of a tile scheme file into checked schemes, or into nothing and one error. Load
 * reads the file and hands the text to Parse. Parse reads the JSON strictly, then takes each
 * kind's elements in order, with ReadMask turning the drawn rows into a pattern and its masks. The
 * first fault ends the parse, so a returned file has passed every check here.
 */
#include "map/TileSchemesLoader.h"

#include <map>

namespace {

std::string MaskText(int mask) {
  // The same picture as the file's: north row first, '#' a neighbour of the kind.
  std::string rows;
  for (int r = 0; r < 3; ++r) {
    if (r) rows += ' ';
    // Bits run left to right from the bottom row up, so mask 144 has bits 4 and 7 and prints as
    // 144 (.#. .#. ...).
    for (int c = 0; c < 3; ++c) rows += (mask & (1 << (c + (2 - r) * 3))) ? '#' : '.';
  }
  return std::to_string(mask) + " (" + rows + ")";
}

// Reads the rows into the pattern; an empty string when they are well formed.
std::string ReadMask(TileSchemesFile::Element& e) {
  for (size_t r = 0; r < e.mask.size(); ++r) {
    const std::string& row = e.mask[r];
    if (row.size() != 3) return "mask[" + std::to_string(r) + "] must be three of '#', '.' and '?'";
    for (int c = 0; c < 3; ++c) {
      TileMask::MaskType type;
      switch (row[static_cast<size_t>(c)]) {
        case '#': type = TileMask::MaskType::Ground; break;
        case '.': type = TileMask::MaskType::LowGround; break;
        case '?': type = TileMask::MaskType::Anything; break;
        default: return "mask[" + std::to_string(r) + "] must be three of '#', '.' and '?'";
      }
      // Flips the rows as MaskText does: the last character of mask[0] lands at 2 + 2 * 3 = 8.
      e.tileMask.maskScheme[static_cast<size_t>(c + (2 - static_cast<int>(r)) * 3)] = type;
    }
  }
  if (e.tileMask.maskScheme[4] == TileMask::MaskType::LowGround)
    return "mask has '.' at its centre, so no cell of the kind would ever take it";
  // Needs the whole pattern, so it runs last; Parse compares the masks afterwards.
  e.tileMask.GenerateMasks();
  return {};
}

}  // namespace

namespace TileSchemesLoader {

std::optional<TileSchemesFile> Parse(std::string_view text, const std::string& file, std::string* error) {
  TileSchemesFile read;
  if (!engine::json::ReadStrict(text, read, file, error)) return std::nullopt;
  for (int i = 0; i < SCHEME_TYPES; ++i) {
    const std::string kind = SchemeTypeName(static_cast<SchemeType>(i));
    // Starts empty for each kind, so two kinds may take the same neighbourhood.
    std::map<int, size_t> taken;  // mask -> the element that has it
    auto& elements = read.schemes[static_cast<size_t>(i)];
    for (size_t e = 0; e < elements.size(); ++e) {
      auto& element = elements[e];
      const std::string at = file + ": " + kind + "[" + std::to_string(e) + "]";
      auto fail = [&](const std::string& why) {
        // Each reason starts with a field's name, so the dot joins it to its element, as in
        // [2].model.
        if (error) *error = at + "." + why;
        return std::nullopt;
      };
      if (element.model.empty()) return fail("model must name a tile model");
      if (element.turn % 90 != 0) return fail("turn must be 0, 90, 180 or 270");
      if (std::string why = ReadMask(element); !why.empty()) return fail(why);
      for (int mask : element.tileMask.masks) {
        auto [it, added] = taken.emplace(mask, e);
        if (!added)
          return fail("mask takes the neighbourhood " + MaskText(mask) + " that " + kind + "[" +
                      std::to_string(it->second) + "] has already");
      }
    }
  }
  return read;
}

std::optional<TileSchemesFile> Load(const std::filesystem::path& file, std::string* error) {
  std::string text, why;
  if (!engine::json::ReadTextFile(file, 1u << 20, text, &why)) {
    // Only a failed read gets the file's name here; Parse is given the name for its own errors.
    if (error) *error = file.string() + ": " + why;
    return std::nullopt;
  }
  return Parse(text, file.string(), error);
}

}  // namespace TileSchemesLoader
