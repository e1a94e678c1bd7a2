// Generates one battle map from the authored map sets and prints it as its
// stored JSON, or draws it as a PNG: one block of pixels per cell, a colour per
// tile code, zone borders darkened, area centres and mineral cells marked.
// --render draws the map's preview instead, offscreen with the GL renderer, as
// the authoring scene shows it: tiles, water and the setting's environment
// (crabs, geysers, storms) after a few seconds.
//
//   mapgen --size S --participants N --seed K [--json] [--png FILE] [--scale P]
//   mapgen --size S --participants N --seed K --render FILE [--setting E] [--width W] [--height H]
//
// S is the size index (0 small, 1 medium, 2 large) or its set's name; E the
// environment setting (0 Desert, 1 Barren, 2 Ice).
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "content/content_paths.h"
#include "engine/core/random.h"
#include "game/MapPreviewScene.h"
#include "map/MapConfigLoader.h"
#include "map/MapExporter.h"
#include "map/MapGenerator.h"
#include "offscreen.h"

namespace {
void Usage() {
  std::fprintf(stderr,
               "usage: mapgen --size S --participants N --seed K [--json] [--png FILE] [--scale P]\n"
               "  --size S          size index (0, 1, 2) or set name (small, medium, large)\n"
               "  --participants N  the player and the rivals (bases needed)\n"
               "  --seed K          seed of the shared random generator\n"
               "  --json            print the record as stored JSON (the default)\n"
               "  --png FILE        draw the record into FILE\n"
               "  --scale P         pixels per cell in the PNG (default 8)\n"
               "  --render FILE     draw the map's preview offscreen into FILE\n"
               "  --setting E       environment setting of the preview (default 0)\n"
               "  --width W, --height H  size of the preview in pixels (default 1280 x 960)\n");
}

bool ParseInt(const char* text, long& out) {
  char* end = nullptr;
  out = std::strtol(text, &end, 10);
  return end && end != text && *end == '\0';
}

struct Rgb {
  unsigned char r, g, b;
};

Rgb TileColour(int tile) {
  switch (tile) {
    case Map::WATER:
      return {40, 90, 170};
    case Map::SAND:
      return {214, 196, 140};
    case Map::LOW_GROUND:
      return {130, 170, 90};
    case Map::HIGH_GROUND:
      return {80, 120, 60};
    case Map::LIFT:
      return {230, 140, 40};
    case Map::OBSTACLE:
      return {90, 80, 80};
    case Map::PROPS:
      return {170, 110, 70};
    default:
      return {255, 0, 255};
  }
}

bool WritePng(const MapData& d, const std::string& file, int scale) {
  int px = d.size * scale;
  std::vector<unsigned char> image(static_cast<size_t>(px) * static_cast<size_t>(px) * 3);
  auto put = [&](int x, int y, Rgb c) {
    // Row 0 of the image is the top: draw the map's y axis upward.
    size_t i = (static_cast<size_t>(px - 1 - y) * static_cast<size_t>(px) + static_cast<size_t>(x)) * 3;
    image[i] = c.r;
    image[i + 1] = c.g;
    image[i + 2] = c.b;
  };
  for (int cx = 0; cx < d.size; ++cx)
    for (int cy = 0; cy < d.size; ++cy) {
      Rgb c = TileColour(d.GetTile(cx, cy));
      int zone = d.GetZone(cx, cy);
      for (int sx = 0; sx < scale; ++sx)
        for (int sy = 0; sy < scale; ++sy) {
          // Darken the cell's edge where the neighbour has another zone.
          bool edge = (sx == 0 && cx > 0 && d.GetZone(cx - 1, cy) != zone) ||
                      (sx == scale - 1 && cx + 1 < d.size && d.GetZone(cx + 1, cy) != zone) ||
                      (sy == 0 && cy > 0 && d.GetZone(cx, cy - 1) != zone) ||
                      (sy == scale - 1 && cy + 1 < d.size && d.GetZone(cx, cy + 1) != zone);
          Rgb o = edge ? Rgb{20, 20, 20} : c;
          put(cx * scale + sx, cy * scale + sy, o);
        }
    }
  auto mark = [&](Map::Point p, Rgb c, int inset) {
    for (int sx = inset; sx < scale - inset; ++sx)
      for (int sy = inset; sy < scale - inset; ++sy) put(p.x * scale + sx, p.y * scale + sy, c);
  };
  int inset = std::max(scale / 4, 1);
  for (const auto* list : {&d.mainAreas, &d.expandAreas})
    for (const auto& a : *list) {
      mark(a.center, list == &d.mainAreas ? Rgb{220, 30, 30} : Rgb{250, 250, 250}, inset);
      for (const auto& m : a.minerals) mark(m, Rgb{60, 230, 230}, inset);
    }
  for (const auto& s : d.spots) mark(s, Rgb{200, 40, 200}, inset + 1);
  return stbi_write_png(file.c_str(), px, px, 3, image.data(), px * 3) != 0;
}

/// What --render answers where no GL context can be made (a test then skips).
constexpr int NO_CONTEXT = 77;

/// The preview of the configuration in the setting, drawn after a few seconds
/// of its effects; the shared generator is seeded as for the record.
int Render(const MapConfig& config, int setting, const std::string& file, int width, int height) {
  tools::Offscreen screen;
  if (!screen.Open("mapgen", width, height)) return NO_CONTEXT;
  engine::World world;
  MapPreviewScene scene = BuildMapPreviewScene(world, config, setting,
                                               static_cast<float>(width) / static_cast<float>(height));
  world.Frame();  // the exporter asks for the preview before its first frame
  if (!scene.exporter->generated()) return std::fprintf(stderr, "mapgen: the preview was not made\n"), 1;
  for (int i = 0; i < 90; ++i) world.Frame();  // steam rises and storms set off
  engine::RenderSystem render;
  world.AddSystem(&render);
  world.Frame();
  const int calls = screen.renderer->drawCalls();
  const bool written = engine::RenderSystem::CaptureScreenshot(file);
  world.RemoveSystem(&render);
  if (!written) return std::fprintf(stderr, "mapgen: cannot write %s\n", file.c_str()), 1;
  std::printf("mapgen: wrote %s (%d x %d, %d cells a side, setting %d, %d draw calls)\n", file.c_str(), width, height,
              scene.map->data().size, setting, calls);
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  std::string sizeArg, png, render;
  long participants = -1, seed = -1, scale = 8, setting = 0, width = 1280, height = 960;
  bool json = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool more = i + 1 < argc;
    if (a == "--size" && more) {
      sizeArg = argv[++i];
    } else if (a == "--participants" && more) {
      if (!ParseInt(argv[++i], participants)) return Usage(), 2;
    } else if (a == "--seed" && more) {
      if (!ParseInt(argv[++i], seed)) return Usage(), 2;
    } else if (a == "--scale" && more) {
      if (!ParseInt(argv[++i], scale) || scale < 1 || scale > 32) return Usage(), 2;
    } else if (a == "--render" && more) {
      render = argv[++i];
    } else if (a == "--setting" && more) {
      if (!ParseInt(argv[++i], setting)) return Usage(), 2;
    } else if (a == "--width" && more) {
      if (!ParseInt(argv[++i], width) || width < 16 || width > 8192) return Usage(), 2;
    } else if (a == "--height" && more) {
      if (!ParseInt(argv[++i], height) || height < 16 || height > 8192) return Usage(), 2;
    } else if (a == "--json") {
      json = true;
    } else if (a == "--png" && more) {
      png = argv[++i];
    } else {
      Usage();
      return a == "--help" || a == "-h" ? 0 : 2;
    }
  }
  if (sizeArg.empty() || participants < 1 || seed < 0) return Usage(), 2;

  std::string error;
  auto manager = content::LoadMapSets(&error);
  if (!manager) return std::fprintf(stderr, "%s\n", error.c_str()), 1;

  long sizeIndex = -1;
  if (!ParseInt(sizeArg.c_str(), sizeIndex)) {
    std::string wanted = sizeArg;
    std::transform(wanted.begin(), wanted.end(), wanted.begin(), [](unsigned char c) { return std::tolower(c); });
    for (size_t s = 0; s < manager->mapSets.size(); ++s) {
      std::string name = manager->mapSets[s].name;
      std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
      if (name == wanted) sizeIndex = static_cast<long>(s);
    }
    if (sizeIndex < 0) return std::fprintf(stderr, "no map set is called '%s'\n", sizeArg.c_str()), 2;
  }

  engine::Random::InitState(static_cast<uint32_t>(seed));
  const MapConfig* config = manager->GetMapConfig(static_cast<int>(sizeIndex), static_cast<int>(participants));
  if (!config) return 1;
  if (!render.empty()) return Render(*config, static_cast<int>(setting), render, static_cast<int>(width), static_cast<int>(height));
  MapGenerator generator;
  auto data = generator.Generate(*config);
  if (!data) return 1;

  if (!png.empty()) {
    if (!WritePng(*data, png, static_cast<int>(scale)))
      return std::fprintf(stderr, "cannot write %s\n", png.c_str()), 1;
    std::fprintf(stderr, "%s: %dx%d cells, %zu bases, %zu expansions, %zu spots\n", png.c_str(), data->size, data->size,
                 data->mainAreas.size(), data->expandAreas.size(), data->spots.size());
  }
  if (json || png.empty()) std::printf("%s\n", data->Save().c_str());
  return 0;
}
