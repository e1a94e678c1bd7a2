// The gestures' commands in a headless battle with the HUD: what a tap, a double
// tap, a touch, a drag, a swipe and an assist do by the element under the
// finger, which sounds they play, and the rally point's free places.
#include <gtest/gtest.h>

#include <map>

#include "battle/faction/FactionConstructor.h"
#include "battle/units/Building.h"
#include "battle/units/Drone.h"
#include "battle/units/Mech.h"
#include "battle/units/MechController.h"
#include "battle/units/Movement.h"
#include "battle/units/Refinery.h"
#include "engine/audio/audio_system.h"
#include "foundation/Utils.h"
#include "game/services/SoundManager.h"
#include "map/ControlPoint.h"
#include "map/MapData.h"
#include "map/MiniMapController.h"
#include "player/PlayerCursor.h"
#include "player/PlayerMechsSelection.h"
#include "player/PlayerUnitsController.h"
#include "player/ProductionScreens.h"
#include "player/PlayerSeams.h"
#include "player/RallyPoint.h"
#include "player/UIUnitButtonView.h"
#include "presentation/UnitStatusBar.h"
#include "tests/player/player_battle.h"
#include "support/sound_fixture.h"
#include "tests/support/gesture_driver.h"
#include "ui/UIWorldMarkers.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using playertest::PlayerBattle;
using Sound = SoundManager::Sound;

class UnitCommandsTest : public playertest::SoundFixture {};

Mech* Spawn(Faction* f, Vector3 at) { return f->constructor->ConstructMech(0, 0, at); }

void Frames(engine::World& world, int count) {
  for (int k = 0; k < count; ++k) world.Frame();
}

TEST_F(UnitCommandsTest, EachElementAnswersItsGestureWithItsCommandAndSound) {
  PlayerBattle b;
  engine::AudioSystem audio(b.world);
  ASSERT_TRUE(b.ok);
  SoundManager& sound = *b.player->soundManager();
  PlayerUnitsController& units = *b.player->unitsController;
  PlayerMechsSelection& selection = *units.mechsSelection;
  PlayerCursor& cursor = *units.playerCursor();
  ASSERT_EQ(selection.mechsCount(), 1) << "the default mech";
  Mech* own = selection.GetMech(0);
  const Vector3 home = b.faction->mainControlPoint()->position();
  Mech* enemy = Spawn(b.enemy(), home + Vector3{4, 0, -4});
  ASSERT_NE(enemy, nullptr);
  Heard(sound);

  // An enemy tapped with nothing selected: no attack, no bracket, no sound.
  units.OnElementTap(enemy);
  EXPECT_EQ(cursor.type(), PlayerCursor::AnimationType::None);
  EXPECT_FALSE(cursor.pointCursor->visible());
  EXPECT_TRUE(Heard(sound).empty());
  // A ground tap with nothing selected does nothing either.
  units.OnTap(home + Vector3{2, 0, 2});
  EXPECT_EQ(cursor.type(), PlayerCursor::AnimationType::None);
  EXPECT_TRUE(Heard(sound).empty());

  // A touch selects the own mech; a tap on the enemy sends it in and frames the enemy in red.
  units.OnElementTouch(own);
  EXPECT_EQ(selection.selectedMechs(), std::vector<Mech*>{own});
  EXPECT_EQ(Heard(sound), Only(Sound::Select));
  units.OnElementTap(enemy);
  EXPECT_EQ(own->controller->target(), enemy);
  EXPECT_EQ(cursor.type(), PlayerCursor::AnimationType::Target);
  EXPECT_EQ(cursor.target(), enemy);
  EXPECT_TRUE(cursor.pointCursor->visible());
  EXPECT_EQ(Heard(sound), Only(Sound::Attack));

  // A ground tap moves the selection to the point on the ground mesh and pulses the bracket there.
  const Vector3 ground = home + Vector3{-3, 0, 3};
  units.OnTap(ground);
  EXPECT_EQ(cursor.type(), PlayerCursor::AnimationType::Point);
  EXPECT_TRUE(Utils::IsRangeLow(cursor.position(), ground, 1.01f));
  EXPECT_TRUE(Utils::IsRangeLow(own->movement->destination(), ground, 1.01f));
  EXPECT_EQ(Heard(sound), Only(Sound::Pointer));
  // The pulse ends on its own.
  Frames(b.world, static_cast<int>(cursor.animationTime / b.world.headlessFrameTime) + 2);
  EXPECT_EQ(cursor.type(), PlayerCursor::AnimationType::None);
  EXPECT_FALSE(cursor.pointCursor->visible());

  // An own building: the selection is cleared and the building's screen opens.
  Building* refinery = nullptr;
  for (Unit* u : b.faction->units())
    if (auto* r = dynamic_cast<Refinery*>(u)) refinery = r;
  ASSERT_NE(refinery, nullptr);
  units.OnElementTap(refinery);
  EXPECT_EQ(selection.selectedMechsCount(), 0);
  auto* screen = dynamic_cast<BuildingScreen*>(b.hud->buildingScreen.get());
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->building(), refinery);
  EXPECT_EQ(Heard(sound), Only(Sound::Select));
  screen->Close();
  Frames(b.world, 10);

  // A double tap on a mech with none near selects it alone, silently; with one near, both, with the group sound.
  units.OnElementDoubleTap(own);
  EXPECT_EQ(selection.selectedMechsCount(), 1);
  EXPECT_TRUE(Heard(sound).empty());
  Mech* second = Spawn(b.faction, own->position() + Vector3{selection.selectionRange * 0.5f, 0, 0});
  ASSERT_NE(second, nullptr);
  units.OnElementDoubleTap(own);
  EXPECT_EQ(selection.selectedMechsCount(), 2);
  EXPECT_EQ(Heard(sound), Only(Sound::GroupSelection));
  // A second finger cancels the selection.
  units.OnElementsSelectionCancel(nullptr);
  EXPECT_EQ(selection.selectedMechsCount(), 0);

  // The rally point: the touch shows its bracket and clears the mechs; a tap hides it silently.
  RallyPoint& rally = *b.player->rallyPoint();
  selection.SelectMech(own);
  Heard(sound);
  units.OnElementTouch(&rally);
  EXPECT_TRUE(rally.selected());
  EXPECT_TRUE(rally.selection->visible());
  EXPECT_EQ(selection.selectedMechsCount(), 0);
  EXPECT_EQ(Heard(sound), Only(Sound::Select));
  units.OnElementTap(&rally);
  EXPECT_FALSE(rally.selection->visible());
  EXPECT_TRUE(Heard(sound).empty());

  // A drag draws the line from a living own mech; a dead one draws none.
  units.OnElementMoved(own, own->position() + Vector3{6, 0, 0});
  EXPECT_TRUE(cursor.line->show());
  Frames(b.world, 1);
  EXPECT_TRUE(cursor.line->visible());
  units.OnElementSelectionCancel(own);
  EXPECT_FALSE(cursor.line->visible());
  cursor.line->SetShow(false);
  second->Destroy();
  units.OnElementMoved(second, own->position() + Vector3{6, 0, 0});
  EXPECT_FALSE(cursor.line->show());
  EXPECT_EQ(cursor.element(), nullptr);
}

TEST_F(UnitCommandsTest, ASwipeOrAnAssistActsOnTheSelectionItsOwnTouchMadeAndTheFlagMovesOnlyWhenItCan) {
  PlayerBattle b;
  engine::AudioSystem audio(b.world);
  ASSERT_TRUE(b.ok);
  SoundManager& sound = *b.player->soundManager();
  PlayerMechsSelection& selection = *b.player->unitsController->mechsSelection;
  const Vector3 home = b.faction->mainControlPoint()->position();
  b.camera->SetPosition(home);
  Frames(b.world, 2);
  gestures::Driver driver(b.world, gestures::Mode::Touch);
  Mech* a = selection.GetMech(0);
  Mech* other = Spawn(b.faction, home + Vector3{-5, 0, -2});
  ASSERT_NE(other, nullptr);
  Frames(b.world, 2);
  driver.Tap(a->position());
  ASSERT_EQ(selection.selectedMechs(), std::vector<Mech*>{a});

  // Dragged from the other mech to the ground: that mech alone is selected and goes.
  const Vector3 to = home + Vector3{-5, 0, 5};
  driver.Drag(other->position(), to);
  EXPECT_EQ(selection.selectedMechs(), std::vector<Mech*>{other});
  EXPECT_TRUE(Utils::IsRangeLow(other->movement->destination(), to, 1.5f));
  EXPECT_FALSE(a->movement->isMoving());
  Heard(sound);

  // Dragged from the first onto an enemy: it alone attacks it.
  Mech* enemy = Spawn(b.enemy(), home + Vector3{5, 0, -3});
  ASSERT_NE(enemy, nullptr);
  Frames(b.world, 2);
  ASSERT_TRUE(enemy->visible());
  driver.Drag(a->position(), enemy->position());
  EXPECT_EQ(selection.selectedMechs(), std::vector<Mech*>{a});
  EXPECT_EQ(a->controller->target(), enemy);
  EXPECT_NE(other->controller->target(), enemy);
  EXPECT_EQ(Heard(sound)[Sound::Attack], 1);

  // The rally point dropped where it cannot stand stays and says nothing; on discovered ground it moves.
  RallyPoint& rally = *b.player->rallyPoint();
  const Vector3 before = rally.position();
  const float offset = rally.offset;
  rally.offset = 0;
  b.player->unitsController->OnElementSwipe(&rally, home + Vector3{2, 0, 6});
  EXPECT_EQ(rally.position(), before);
  EXPECT_EQ(Heard(sound)[Sound::RallyPoint], 0);
  rally.offset = offset;
  b.player->unitsController->OnElementSwipe(&rally, home + Vector3{2, 0, 6});
  EXPECT_NE(rally.position(), before);
  EXPECT_EQ(Heard(sound)[Sound::RallyPoint], 1);
  EXPECT_FALSE(rally.selection->visible());
  // Undiscovered ground, by the enemy's base: nothing.
  const Vector3 placed = rally.position();
  b.player->unitsController->OnElementSwipe(&rally, b.enemy()->mainControlPoint()->position());
  EXPECT_EQ(rally.position(), placed);
  EXPECT_EQ(Heard(sound)[Sound::RallyPoint], 0);
}

TEST(RallyPlacesTest, AUniformDrawTheNearestForANewMechAndItsOwnPlaceWhenNoneIsFree) {
  PlayerBattle::Options o;
  o.spawnDefaultMech = false;
  PlayerBattle b(o);
  ASSERT_TRUE(b.ok);
  RallyPoint& rally = *b.player->rallyPoint();
  rally.maxRange = 2;  // the first ring only
  std::vector<Vector3> places;
  ASSERT_TRUE(rally.GetPoints(places));
  ASSERT_GE(places.size(), 4u);
  std::vector<int> drawn(places.size());
  const int draws = 100 * static_cast<int>(places.size());
  for (int k = 0; k < draws; ++k) {
    const Vector3 p = rally.GetDestinationPoint();
    auto it = std::find(places.begin(), places.end(), p);
    ASSERT_NE(it, places.end());
    ++drawn[static_cast<size_t>(it - places.begin())];
  }
  for (int n : drawn) {
    EXPECT_GT(n, 60);
    EXPECT_LT(n, 140);
  }
  // A new mech is sent to the free place nearest to it.
  Mech* m = Spawn(b.faction, places.back() + (places.back() - rally.position()) * 3);
  ASSERT_NE(m, nullptr);
  Vector3 nearest = places.front();
  for (Vector3 p : places)
    if (Vector3::SqrDistance(p, m->position()) < Vector3::SqrDistance(nearest, m->position())) nearest = p;
  EXPECT_EQ(rally.GetDestinationPoint(m), nearest);
  // Every place taken: both give the rally point's own position.
  m->Destroy();
  for (Vector3 p : places) ASSERT_NE(Spawn(b.faction, p), nullptr);
  EXPECT_EQ(rally.GetDestinationPoint(), rally.position());
  Mech* late = Spawn(b.faction, rally.position() + Vector3{8, 0, 0});
  EXPECT_EQ(rally.GetDestinationPoint(late), rally.position());
}

}  // namespace

namespace {

/// Counts the mech icons drawn and remembers the last design.
struct RecordingIcons : BlankIcons {
  int mechs = 0;
  int platform = -1, weapon = -1;
  void RenderMech(int p, int w, const std::shared_ptr<engine::RenderTexture>&) override {
    ++mechs;
    platform = p;
    weapon = w;
  }
};

TEST_F(UnitCommandsTest, TheUnitsButtonFollowsTheOwnMechsAndSelectsThemAll) {
  RecordingIcons icons;
  PlayerBattle::Options o;
  o.spawnDefaultMech = false;
  o.prepare = [&icons](engine::World& w) {
    if (auto* p = w.FindObjectOfType<PlayerController>()) p->unitRenderer = &icons;
  };
  PlayerBattle b(o);
  engine::AudioSystem audio(b.world);
  ASSERT_TRUE(b.ok);
  UIButton& button = *b.hud->unitsButton;
  auto* look = dynamic_cast<UIUnitButtonView*>(button.view.get());
  ASSERT_NE(look, nullptr);
  EXPECT_TRUE(button.disable()) << "no mech yet";
  EXPECT_EQ(icons.mechs, 0);

  const Vector3 home = b.faction->mainControlPoint()->position();
  Mech* first = b.faction->constructor->ConstructMech(0, 1, home + Vector3{3, 0, 3});
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(button.disable());
  EXPECT_EQ(icons.mechs, 1);
  EXPECT_EQ(icons.platform, 0);
  EXPECT_EQ(icons.weapon, 1) << "the first mech's design";
  ASSERT_NE(look->textView.get(), nullptr);
  EXPECT_EQ(look->textView->text(), "1");
  EXPECT_TRUE(look->textView->show());
  EXPECT_TRUE(look->iconView->show());
  EXPECT_TRUE(look->normalView->show());
  Mech* second = Spawn(b.faction, home + Vector3{-3, 0, 3});
  EXPECT_EQ(icons.mechs, 1) << "drawn only when the button comes back";
  EXPECT_EQ(look->textView->text(), "2");

  // The button selects every own mech with the group sound.
  SoundManager& sound = *b.player->soundManager();
  gestures::Driver driver(b.world, gestures::Mode::Touch);
  Heard(sound);
  driver.Tap(button);
  EXPECT_EQ(b.player->unitsController->mechsSelection->selectedMechsCount(), 2);
  EXPECT_EQ(Heard(sound)[Sound::GroupSelection], 1);

  // The last mech lost disables it; the next one's design is drawn again.
  first->Destroy();
  second->Destroy();
  EXPECT_TRUE(button.disable());
  Spawn(b.faction, home + Vector3{3, 0, -3});
  EXPECT_FALSE(button.disable());
  EXPECT_EQ(icons.mechs, 2);
  EXPECT_EQ(icons.weapon, 0);
  EXPECT_EQ(look->textView->text(), "1");
}

}  // namespace

namespace {

TEST_F(UnitCommandsTest, ATappedOwnDroneIsMarkedForItsTime) {
  PlayerBattle b;
  engine::AudioSystem audio(b.world);
  ASSERT_TRUE(b.ok);
  PlayerUnitsController& units = *b.player->unitsController;
  Frames(b.world, static_cast<int>((Refinery::SPAWN_DELAY + 0.5f) / b.world.headlessFrameTime));
  Drone* drone = nullptr;
  for (Unit* u : b.faction->units())
    if (auto* r = dynamic_cast<Refinery*>(u)) drone = dynamic_cast<Drone*>(r->drone());
  ASSERT_NE(drone, nullptr);
  auto* bar = dynamic_cast<UnitStatusBar*>(drone->statusBar());
  ASSERT_NE(bar, nullptr);
  Heard(*b.player->soundManager());
  units.OnElementTap(drone);
  EXPECT_FLOAT_EQ(bar->timer(), units.markTime);
  EXPECT_EQ(Heard(*b.player->soundManager()), Only(Sound::Select));
}

}  // namespace

namespace {

TEST(MiniMapFrameTest, TheViewsFrameRidesTheRigOnTheMiniMapsLayerSizedByTheZoomUpToTheMap) {
  PlayerBattle b;
  ASSERT_TRUE(b.ok);
  UICursor* frame = b.player->miniMapCursor;
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->visible());
  EXPECT_EQ(frame->gameObject().layer(), MiniMapController::MINIMAP_LAYER);
  const float side = static_cast<float>(b.map->data().size);
  for (float zoom : {0.0f, 1.0f}) {
    SCOPED_TRACE(zoom);
    b.camera->SetZoom(zoom);
    const Vector2 view = b.camera->size();
    EXPECT_FLOAT_EQ(frame->area.x, std::min(view.x, side));
    EXPECT_FLOAT_EQ(frame->area.y, std::min(view.y, side));
  }
  b.camera->SetPosition(b.enemy()->mainControlPoint()->position());
  EXPECT_FLOAT_EQ(frame->position().x, b.camera->position().x);
  EXPECT_FLOAT_EQ(frame->position().z, b.camera->position().z);
}

}  // namespace
