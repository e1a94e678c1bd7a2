// Generates one campaign map of planets from the authored campaign settings
// and prints its records as stored JSON, or draws it as a PNG: a disc per
// planet coloured by type and sized by size, ringed in its owner's colour (a
// double ring for a home), and a line per link.
//
//   planets --faction F --seed K [--json] [--png FILE] [--scale P]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "campaign/PlanetsMap.h"
#include "content/campaign/CampaignContent.h"
#include "engine/core/json.h"
#include "engine/core/random.h"

namespace {
// Checks its arguments, loads the campaign settings, seeds the shared random generator and asks
// the settings' generator for a playable map, which it then draws, prints as JSON or both. Drawing
// goes through a plain RGB byte canvas that clips each pixel, so shapes may run over the edge.
// Only the JSON goes to standard output; the summary and errors go to standard error, so the
// output can be piped. Exit codes are 2 for bad arguments, 3 when settings or generation fail and
// 1 when the image cannot be written.
void Usage() {
  std::fprintf(stderr,
               "usage: planets --faction F --seed K [--json] [--png FILE] [--scale P]\n"
               "  --faction F  the player's corporation (0 to 3 with the shipped content)\n"
               "  --seed K     seed of the shared random generator (0 to 4294967295)\n"
               "  --json       print the planet records as stored JSON (the default)\n"
               "  --png FILE   draw the map into FILE\n"
               "  --scale P    pixels per map unit in the PNG (1 to 32, default 20)\n");
}

// Accepts a decimal number only if it fills the whole text and lies within [lo, hi]: "12x" stops
// at the x and an empty string consumes nothing, so both fail. A number too large for the type is
// clamped by strtoll to the type's limit, which the ranges used here reject. The output is written
// even on failure.
bool ParseLong(const char* text, long long lo, long long hi, long long& out) {
  char* end = nullptr;
  out = std::strtoll(text, &end, 10);
  return end && end != text && *end == '\0' && out >= lo && out <= hi;
}

struct Rgb {
  unsigned char r, g, b;
};

// Types: desert, barren, ice. Owners: the corporations, then free.
const Rgb TYPE_COLOURS[] = {{230, 200, 60}, {140, 140, 140}, {90, 220, 230}};
const Rgb OWNER_COLOURS[] = {{60, 120, 255}, {240, 60, 50}, {60, 200, 80}, {250, 150, 30}};
const Rgb FREE = {255, 255, 255};

class Canvas {
 public:
  // Three bytes per pixel, all starting at 16 for a near-black ground. The sizes are widened
  // before multiplying so that the product is not computed in int.
  Canvas(int w, int h) : w_(w), h_(h), pixels_(static_cast<size_t>(w) * static_cast<size_t>(h) * 3, 16) {}
  void Put(int x, int y, Rgb c) {
    // Line and Disc rely on this clipping and do no bounds checks of their own.
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)) * 3;
    pixels_[i] = c.r, pixels_[i + 1] = c.g, pixels_[i + 2] = c.b;
  }
  void Line(float x0, float y0, float x1, float y1, Rgb c) {
    // One step more than the longer axis needs, so neighbouring samples are less than a pixel
    // apart and the line has no gaps: from (0, 0) to (10, 4) it takes 11 steps. The extra step
    // also keeps the division below from being by zero when both ends coincide.
    const int steps = static_cast<int>(std::ceil(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)))) + 1;
    for (int s = 0; s <= steps; ++s) {
      const float t = static_cast<float>(s) / static_cast<float>(steps);
      Put(static_cast<int>(std::lround(x0 + (x1 - x0) * t)), static_cast<int>(std::lround(y0 + (y1 - y0) * t)), c);
    }
  }
  /// Pixels within [inner, outer) of the centre.
  void Disc(float cx, float cy, float inner, float outer, Rgb c) {
    // The box is a pixel larger on each side because the casts cut off fractions; the distance
    // test then decides which pixels belong.
    for (int y = static_cast<int>(cy - outer) - 1; y <= static_cast<int>(cy + outer) + 1; ++y)
      for (int x = static_cast<int>(cx - outer) - 1; x <= static_cast<int>(cx + outer) + 1; ++x) {
        const float d = std::hypot(static_cast<float>(x) - cx, static_cast<float>(y) - cy);
        if (d >= inner && d < outer) Put(x, y, c);
      }
  }
  bool Write(const std::string& file) const { return stbi_write_png(file.c_str(), w_, h_, 3, pixels_.data(), w_ * 3) != 0; }

 private:
  int w_, h_;
  std::vector<unsigned char> pixels_;
};

// Needs at least one planet, since the bounds start from the first; main stops on an empty list
// before calling this.
bool WritePng(const std::vector<Planet::Data>& planets, float range, const std::string& file, int scale) {
  float minX = planets.front().location.x, maxX = minX, minY = planets.front().location.y, maxY = minY;
  for (const Planet::Data& p : planets) {
    minX = std::min(minX, p.location.x), maxX = std::max(maxX, p.location.x);
    minY = std::min(minY, p.location.y), maxY = std::max(maxY, p.location.y);
  }
  const float margin = range;
  const float s = static_cast<float>(scale);
  // One range of margin on each side leaves room for discs and rings at the edge: a span of 10
  // with range 3 at scale 20 gives (10 + 6) * 20 = 320 pixels.
  const int w = static_cast<int>((maxX - minX + 2 * margin) * s), h = static_cast<int>((maxY - minY + 2 * margin) * s);
  Canvas canvas(w, h);
  // The map's y axis points up; row 0 of the image is the top.
  auto px = [&](const Planet::Data& p) { return (p.location.x - minX + margin) * s; };
  auto py = [&](const Planet::Data& p) { return static_cast<float>(h) - (p.location.y - minY + margin) * s; };
  auto byId = [&](int id) -> const Planet::Data* {
    for (const Planet::Data& p : planets)
      if (p.id == id) return &p;
    return nullptr;
  };
  // Links go first so that the discs cover their ends. A link listed by both planets is drawn
  // once, from the one with the lower id, and ids that match no planet are skipped.
  for (const Planet::Data& p : planets)
    for (int id : p.connections)
      if (const Planet::Data* q = byId(id); q && q->id > p.id) canvas.Line(px(p), py(p), px(*q), py(*q), {110, 110, 130});
  for (const Planet::Data& p : planets) {
    // Scales with the generator's range: size 2 with range 3 at scale 20 gives (0.12 + 0.14) * 3 *
    // 20 = 15.6 pixels.
    const float radius = (0.12f + 0.07f * static_cast<float>(p.size)) * range * s;
    // An unknown type shows as magenta rather than reading past the colour table.
    const Rgb type = p.type >= 0 && p.type < 3 ? TYPE_COLOURS[p.type] : Rgb{255, 0, 255};
    const Rgb owner = p.faction >= 0 && p.faction < 4 ? OWNER_COLOURS[p.faction] : FREE;
    canvas.Disc(px(p), py(p), 0, radius, type);
    canvas.Disc(px(p), py(p), radius, radius + 0.35f * s, owner);
    // At scale 20 the owner's ring is 7 pixels wide, then come a 7-pixel gap and this second ring
    // of 7.
    if (p.home) canvas.Disc(px(p), py(p), radius + 0.7f * s, radius + 1.05f * s, owner);
  }
  return canvas.Write(file);
}
}  // namespace

int main(int argc, char** argv) {
  // -1 means not given. The parser accepts no negative value for these options, so the check after
  // the loop can tell a missing option from a given 0.
  long long faction = -1, seed = -1, scale = 20;
  bool json = false;
  std::string png;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--faction" && hasValue) {
      // The limit of 1000 is only a coarse one; the real one depends on the loaded content and is
      // checked after loading.
      if (!ParseLong(argv[++i], 0, 1000, faction)) return Usage(), 2;
    } else if (a == "--seed" && hasValue) {
      if (!ParseLong(argv[++i], 0, 4294967295LL, seed)) return Usage(), 2;
    } else if (a == "--scale" && hasValue) {
      if (!ParseLong(argv[++i], 1, 32, scale)) return Usage(), 2;
    } else if (a == "--png" && hasValue) {
      png = argv[++i];
    } else if (a == "--json") {
      json = true;
    } else {
      return Usage(), 2;
    }
  }
  if (faction < 0 || seed < 0) return Usage(), 2;

  CampaignSettings settings;
  std::string error;
  if (!content::LoadCampaignSettings(settings, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 3;
  }
  const size_t corporations = content::CorporationTrees().size();
  if (static_cast<size_t>(faction) >= corporations) {
    std::fprintf(stderr, "--faction %lld: the content has %zu corporations (0 to %zu)\n", faction, corporations,
                 corporations - 1);
    return 2;
  }
  std::vector<int> factions;
  for (size_t f = 0; f < corporations; ++f) factions.push_back(static_cast<int>(f));
  const auto& budget = settings.domination.factionResourcesConfigs[static_cast<size_t>(faction)];
  // Seeded right before generating, so that a seed gives the same map again; random draws added
  // between the two calls would change every map.
  engine::Random::InitState(static_cast<uint32_t>(seed));
  std::vector<Planet::Data> planets = settings.generator.GeneratePlayable(
      static_cast<int>(faction), budget.resources, budget.research, factions, PlanetsMap::MAX_TRIES, &error);
  // An empty list is how generation reports failure, with the reason in error.
  if (planets.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 3;
  }
  if (!png.empty()) {
    if (!WritePng(planets, settings.generator.range, png, static_cast<int>(scale))) {
      std::fprintf(stderr, "%s: could not be written\n", png.c_str());
      return 1;
    }
    int research = 0, resources = 0;
    for (const Planet::Data& p : planets) research += p.research, resources += p.resources;
    std::fprintf(stderr, "%zu planets, research %d of %d, resources %d of %d\n", planets.size(), research,
                 budget.research, resources, budget.resources);
  }
  // JSON is the default only when no image was asked for; with --png it needs --json as well.
  if (json || png.empty()) std::printf("%s\n", engine::json::ToJson(planets).c_str());
  return 0;
}
