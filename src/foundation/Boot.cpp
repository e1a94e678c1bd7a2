#include "foundation/Boot.h"

#include "engine/core/world.h"
#include "foundation/Game.h"

void Boot::Start() {
  Game::SetDebugMode(debugMode);
  LoadScene(sceneName);
}

// The loop replaces scenes only between frames, so the boot scene goes at the end
// of its first frame, before anything of the next scene runs.
void Boot::LoadScene(const std::string& name) { gameObject().world().LoadScene(name); }
