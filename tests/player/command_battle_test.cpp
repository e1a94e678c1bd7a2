// A whole battle won by gestures alone, headless against the scripted
// corporation: the player gathers its mechs with the units button and a ground
// tap, takes them as one group with a double tap, follows them across the map
// with minimap taps, moves them in formation with ground taps, sends them at
// the enemy's buildings with taps and drags, and takes the enemy's base. Enemy
// mechs seen where the camera is not raise alerts; the battle music comes and goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "battle/faction/FactionConstructor.h"
#include "battle/faction/FactionStatictics.h"
#include "battle/units/Building.h"
#include "battle/units/Mech.h"
#include "map/ControlPoint.h"
#include "map/MapData.h"
#include "player/AlertManager.h"
#include "player/BattleScreens.h"
#include "player/PlayerMechsSelection.h"
#include "player/PlayerUnitsController.h"
#include "tests/player/player_battle.h"
#include "tests/support/gesture_driver.h"
#include "ui/UIManager.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using gestures::Driver;
using playertest::PlayerBattle;

/// The screen pixel of a minimap point (-1..1 across the view).
Vector2 MiniMapScreen(const UIMiniMapView& view, Vector2 n) {
  const Vector3 world = view.transform().TransformPoint({n.x * view.size.x / 2, n.y * view.size.y / 2, 0});
  const Vector3 s = UIManager::current()->uiCamera->WorldToScreenPoint(world);
  return {s.x, s.y};
}

bool OnScreen(Vector2 s) { return s.x > 200 && s.x < 1080 && s.y > 180 && s.y < 560; }

TEST(CommandBattleTest, ThePlayerGathersMarchesInFormationAndTakesTheEnemysBase) {
  PlayerBattle::Options options;
  options.scripted = true;
  PlayerBattle b(options);
  ASSERT_TRUE(b.ok);
  Driver driver(b.world, gestures::Mode::Touch);
  HUD& hud = *b.hud;
  PlayerMechsSelection& selection = *b.player->unitsController->mechsSelection;
  AlertManager& alerts = *b.player->alertManager;
  int mechAlerts = 0, tensionOn = 0, tensionOff = 0, lost = 0;
  b.enemy()->onMechDestroyed.Add([&](Mech*) { ++lost; });
  alerts.onEnemyDetected.Add([&](AlertManager*, Unit* u) { mechAlerts += dynamic_cast<Mech*>(u) != nullptr; });
  alerts.onTensionModeUpdated.Add([&](AlertManager*, bool on) { ++(on ? tensionOn : tensionOff); });

  // The player's army, scattered about its base (the default mech among them).
  const Vector3 home = b.faction->mainControlPoint()->position();
  for (int k = 0; k < 13; ++k) {
    const float a = static_cast<float>(k) * 2.4f;
    ASSERT_NE(b.faction->constructor->ConstructMech(0, 0, home + Vector3{std::cos(a), 0, std::sin(a)} * 6), nullptr);
  }
  const int army = selection.mechsCount();
  ASSERT_EQ(army, 14);
  driver.Wait(1);

  // Gathered: the units button takes them all, a ground tap by home sends them there.
  driver.Tap(*hud.unitsButton);
  EXPECT_EQ(selection.selectedMechsCount(), army);
  b.camera->SetPosition(home);
  driver.Wait(1);
  const Vector2 gather = driver.ScreenOf(home + Vector3{0, 0, -6});
  driver.Tap(gather);
  driver.Wait(12);
  Vector3 centre;
  for (Mech* m : selection.mechs()) centre += m->position();
  centre /= static_cast<float>(selection.mechsCount());
  for (Mech* m : selection.mechs()) EXPECT_LT(Vector3::Distance(m->position(), centre), 8) << "gathered";

  // A double tap on one takes the whole gathered group.
  selection.Clear();
  driver.DoubleTap(driver.ScreenOf(selection.GetMech(0)->position()));
  EXPECT_EQ(selection.selectedMechsCount(), selection.mechsCount()) << "one chain";

  Faction* enemy = b.enemy();
  ControlPoint* base = enemy->mainControlPoint();
  ASSERT_NE(base, nullptr);
  const int zone = base->zone();
  const float half = static_cast<float>(b.map->data().size) / 2;
  auto follow = [&](Vector3 at) {
    driver.Tap(MiniMapScreen(*hud.miniMapView, {(at.x - half) / half, (at.z - half) / half}));
    driver.Wait(1.5f);
  };
  auto groupCentre = [&] {
    Vector3 c;
    for (Mech* m : selection.mechs()) c += m->position();
    return selection.mechsCount() ? c / static_cast<float>(selection.mechsCount()) : c;
  };

  int taps = 0, attacks = 0, drags = 0;
  float seconds = 0;
  while (!b.scenario->completed() && seconds < 900 && selection.mechsCount() > 0) {
    Building* target = nullptr;
    for (Unit* u : enemy->units())
      if (auto* building = dynamic_cast<Building*>(u); building && building->alive() && building->zone() == zone)
        if (!target || Vector3::SqrDistance(u->position(), groupCentre()) <
                           Vector3::SqrDistance(target->position(), groupCentre()))
          target = building;
    const Vector3 c = groupCentre();
    const Vector3 goal = target ? target->position() : base->position();
    follow(c);
    // Every mech in the selection again (new ones and stragglers alike).
    driver.Tap(*hud.unitsButton);
    const Vector2 seen = driver.ScreenOf(goal);
    if (target && target->visible() && OnScreen(seen)) {
      if (attacks % 2 == 0) {
        driver.Tap(seen);
      } else {
        // One mech dragged onto the building: it alone goes at it; then the rest by a tap.
        Mech* first = selection.GetMech(0);
        driver.Drag(driver.ScreenOf(first->position()), seen);
        ++drags;
        driver.Tap(*hud.unitsButton);
        driver.Tap(seen);
      }
      ++attacks;
    } else {
      // Toward the goal in formation, a stretch at a time, on ground the camera shows.
      Vector3 step = goal - c;
      step.y = 0;
      const float length = std::min(step.magnitude(), 8.0f);
      const Vector3 to = c + step.normalized() * length;
      const Vector2 s = driver.ScreenOf(to);
      if (OnScreen(s)) {
        driver.Tap(s);
        ++taps;
      }
    }
    driver.Wait(2);
    // A look back home while the army walks on: what it meets meanwhile is off the screen.
    follow(home);
    driver.Wait(2);
    seconds += 8.5f;
  }
  std::printf("[ battle   ] enemy built %d units, lost %d; the player lost %d\n", enemy->statictics->units(),
              enemy->statictics->loses(), b.faction->statictics->loses());
  std::printf("[ battle   ] %s after %.0f s of commands (game time %.0f s): %d ground taps, %d attacks (%d by drag), "
              "%d of %d mechs left, %d enemy mechs lost, %d alerts for mechs, tension on %d / off %d\n",
              b.scenario->completed() ? "won" : "unfinished", seconds, static_cast<double>(engine::Time::time()), taps, attacks, drags,
              selection.mechsCount(), army, lost, mechAlerts, tensionOn, tensionOff);
  ASSERT_TRUE(b.scenario->completed());
  EXPECT_TRUE(b.state() == "FinalScreen" || b.state() == "StatisticsScreen") << b.state();
  auto* final = dynamic_cast<FinalScreen*>(hud.finalScreen.get());
  EXPECT_EQ(final->messageView->textView->text(), "Victory");
  EXPECT_GT(taps, 0);
  EXPECT_GT(attacks, 0);
  EXPECT_GT(mechAlerts, 0) << "enemy mechs seen off-screen";
  EXPECT_GT(tensionOn, 0);
  EXPECT_GT(tensionOff, 0);
}

}  // namespace
