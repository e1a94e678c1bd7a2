// A headless battle on a generated map, seen at 1280 x 720 through the battle
// camera, with pickable markers that tests stand where they like.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/units/InteractiveElement.h"
#include "engine/app/application.h"
#include "engine/core/prefs.h"
#include "player/DynamicCamera.h"
#include "player/InteractiveElementsController.h"
#include "tests/support/gesture_driver.h"
#include "tests/support/staged_battle.h"

namespace playertest {

/// A pickable marker.
class Marker : public InteractiveElement {};

class Battlefield {
 public:
  /// size: the map's size index (2 the largest).
  explicit Battlefield(int size = 0, std::vector<staged::Stage::Mechs> mechs = {}) {
    engine::Screen::SetSize(1280, 720);
    engine::Screen::SetSafeArea({0, 0, 1280, 720});
    engine::Prefs::DeleteKey(DynamicCamera::ZOOM);
    staged::Stage stage;
    stage.size = size;
    stage.seed = 5;
    stage.factions = {0, 1};
    stage.mechs = std::move(mechs);
    std::string error;
    ok = battle.SetUp(stage, &error);
    EXPECT_TRUE(ok) << error;
    camera = DynamicCamera::Find();
    picker = InteractiveElementsController::Find();
    map = battle.map;
  }
  ~Battlefield() { engine::Prefs::DeleteKey(DynamicCamera::ZOOM); }

  Marker* AddMarker(engine::Vector3 at, const char* name, int priority = 0, bool movable = false) {
    auto* m = battle.world.CreateObject(name)->AddComponent<Marker>();
    m->SetPosition(at);
    m->priority = priority;
    m->movable = movable;
    m->RegisterElement();
    return m;
  }
  /// The world point the game camera sees at a screen pixel.
  engine::Vector3 Ground(engine::Vector2 screen) const {
    engine::Vector3 p;
    EXPECT_TRUE(picker->Raycast(screen, &p)) << screen.x << "," << screen.y;
    return p;
  }
  engine::Vector3 Middle() const {
    const float half = static_cast<float>(map->data().size) / 2;
    return {half, 0, half};
  }
  /// Names markers by object name.
  static std::string Name(InteractiveElement* e) { return e ? e->gameObject().name() : "none"; }

  staged::StagedBattle battle;
  bool ok = false;
  DynamicCamera* camera = nullptr;
  InteractiveElementsController* picker = nullptr;
  Map* map = nullptr;
};

}  // namespace playertest
