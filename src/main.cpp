// The game's entry point.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"

namespace {
void Usage() {
  std::printf(
      "usage: game [--headless] [--frames N]\n"
      "  --headless   run without a window or sound\n"
      "  --frames N   stop after N frames\n");
}
}  // namespace

int main(int argc, char** argv) {
  long frames = -1;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      Usage();
      return 0;
    } else if (a == "--frames" && i + 1 < argc) {
      frames = std::strtol(argv[++i], nullptr, 10);
    } else if (a == "--headless") {
      // The only mode until the renderer lands.
    } else {
      std::fprintf(stderr, "unknown option: %s\n", a.c_str());
      Usage();
      return 2;
    }
  }

  engine::Prefs::Store().Open(engine::PreferenceStore::DefaultFile());
  engine::World world;
  if (frames < 0) frames = 60;
  world.RunFrames(static_cast<int>(frames));
  engine::Prefs::Save();
  engine::Log::Info("Ironfield booted headless and ran " + std::to_string(frames) +
                    " frames; there are no scenes to show yet.");
  return 0;
}
