// What a test's headless battle scene sets up around itself: a 1280 x 720
// screen, no camera zoom kept from another test, the shared generator seeded,
// and the scenario's configuration taken from the test's own; undone (the
// pause lifted, the zoom forgotten, the previous configuration source back)
// when it goes. Declare it after the world, so that it goes first.
#pragma once

#include <cstdint>
#include <functional>

#include "battle/scenario/SinglePlayerScenario.h"
#include "engine/app/application.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "foundation/Game.h"
#include "player/DynamicCamera.h"

namespace battletest {

class BattleScope {
 public:
  BattleScope(uint32_t seed, const Scenario::Config* config) {
    engine::Screen::SetSize(1280, 720);
    engine::Screen::SetSafeArea({0, 0, 1280, 720});
    engine::Prefs::DeleteKey(DynamicCamera::ZOOM);
    engine::Random::InitState(seed);
    previous_ = SinglePlayerScenario::gameConfigSource;
    SinglePlayerScenario::gameConfigSource = [config] { return config; };
  }
  ~BattleScope() {
    Game::SetPause(false);
    engine::Prefs::DeleteKey(DynamicCamera::ZOOM);
    SinglePlayerScenario::gameConfigSource = previous_;
  }
  BattleScope(const BattleScope&) = delete;
  BattleScope& operator=(const BattleScope&) = delete;

 private:
  std::function<const Scenario::Config*()> previous_;
};

}  // namespace battletest
