// The views on the real templates in a battle the player fights under the fog:
// they follow what the player's side sees, and they change nothing of the battle.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "battle/units/Drone.h"
#include "content/battle/MapTemplates.h"
#include "content/content_paths.h"
#include "content/models/unit_looks.h"
#include "map/ControlPoint.h"
#include "map/ControlPointView.h"
#include "map/MiniMapController.h"
#include "presentation/UnitStatusBar.h"
#include "presentation/UnitViews.h"
#include "ui/UIWorldMarkers.h"
#include "support/staged_battle.h"

namespace {

// Loads a saved stage into a real battle and checks the views from two sides. The first test
// writes the battle's state to text after a run with looks and a run without, and the two texts
// must be equal. The fogged tests set up the same stage, drive visibility by hand or read it as it
// stands, and look at the renderers, minimap markers and status bars that result. The last test
// needs no battle and follows the capture ring of a single control point through its progress.
std::string StageFile(const char* name) {
  return (content::Directory().parent_path() / "tools" / "stages" / name).string();
}

// Printing a float to a stream rounds it to six digits by default, which would hide a small drift.
// The bit pattern shows any difference.
uint32_t Bits(float f) {
  uint32_t u = 0;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

/// Everything of the battle a view could disturb: minerals, every unit's kind,
/// place and health, and where the shared generator stands.
std::string StateAfter(bool looks, float seconds) {
  // Set before the battle is built, so its units are made under the setting being tested.
  content::models::SetLooks(looks);
  staged::Stage stage;
  std::string error;
  EXPECT_TRUE(staged::LoadStage(StageFile("base_attack.json"), stage, &error)) << error;
  std::ostringstream out;
  {
    // The inner scope ends the battle before the switch is put back, so the units are also torn
    // down under the setting they were built with.
    staged::StagedBattle battle;
    EXPECT_TRUE(battle.SetUp(stage, &error)) << error;
    battle.Run(seconds);
    for (Faction* f : battle.scenario->factions) {
      out << "faction " << f->id << " minerals " << f->resources() << "\n";
      for (Unit* u : f->units())
        out << static_cast<int>(u->kind) << " " << Bits(u->position().x) << " " << Bits(u->position().z) << " "
            << Bits(u->health) << "\n";
    }
    // A single extra draw by a view during the run would shift this number, even if no unit had
    // moved.
    out << "next " << engine::Random::Shared().NextU32();
  }
  content::models::SetLooks(true);
  return out.str();
}

TEST(UnitViewsBattleTest, AFoggedBattleWithViewsAndBarsIsTheBattleWithout) {
  const std::string plain = StateAfter(false, 12);
  const std::string drawn = StateAfter(true, 12);
  EXPECT_EQ(plain, drawn);
  // Makes sure the texts that matched do hold the second faction, as two empty texts would match
  // as well.
  EXPECT_NE(plain.find("faction 1"), std::string::npos);
}

class FoggedBase : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(staged::LoadStage(StageFile("base_attack.json"), stage, &error)) << error;
    ASSERT_TRUE(battle.SetUp(stage, &error)) << error;
  }
  template <class T>
  T* First(int faction) {
    // Gives the first unit of the wanted type in the faction's own order, or null when it has
    // none, so callers check before use.
    for (Unit* u : battle.FactionOf(faction)->units())
      if (auto* t = dynamic_cast<T*>(u)) return t;
    return nullptr;
  }
  static bool Drawn(const std::vector<engine::Renderer*>& renderers) {
    bool any = false;
    for (engine::Renderer* r : renderers) {
      if (r->enabled()) any = true;
    }
    return any;
  }
  staged::Stage stage;
  staged::StagedBattle battle;
};

TEST_F(FoggedBase, AnEnemyBuildingSeenOnceStaysWithItsMarkerAndAnEnemyMechGoesWithIts) {
  auto* building = First<Building>(1);
  auto* mech = First<Mech>(1);
  ASSERT_TRUE(building && mech);
  auto* view = dynamic_cast<BuildingView*>(building->view);
  auto* marker = dynamic_cast<MiniMapMarkerView*>(mech->miniMapView);
  ASSERT_TRUE(view && marker);
  ASSERT_TRUE(view->miniMapView.renderer && marker->view.renderer);
  EXPECT_EQ(view->miniMapView.renderer->gameObject().layer(), MiniMapController::MINIMAP_LAYER);
  EXPECT_EQ(view->miniMapView.meshFilter->sharedMesh, view->miniMapView.schemesMeshs[1]) << "Helix's marker";

  // The fog first shows them to the player's side, then covers them again.
  for (bool seen : {true, false}) {
    building->SetVisible(seen);
    // The order counts: the building has to be seen once before it is covered, or it would never
    // have been discovered.
    mech->SetVisible(seen);
  }
  EXPECT_TRUE(view->isDiscovered());
  EXPECT_TRUE(Drawn(view->renderers)) << "the building stays drawn where it was seen";
  EXPECT_TRUE(view->miniMapView.renderer->enabled()) << "and on the minimap";
  auto* bar = dynamic_cast<UnitStatusBar*>(building->statusBar());
  ASSERT_TRUE(bar);
  EXPECT_FALSE(Drawn(bar->renderes)) << "its bar does not tell its health under the fog";
  EXPECT_FALSE(marker->view.renderer->enabled()) << "the mech leaves the minimap";
  std::vector<engine::Renderer*> mechRenderers;
  // The minimap marker hangs under the mech too but has its own check above, so its layer is left
  // out here.
  for (engine::Renderer* r : mech->gameObject().GetComponentsInChildren<engine::Renderer>(true))
    if (r->gameObject().layer() != MiniMapController::MINIMAP_LAYER) mechRenderers.push_back(r);
  // Without this an empty list would let the loop below pass with nothing checked.
  ASSERT_FALSE(mechRenderers.empty());
  for (engine::Renderer* r : mechRenderers)
    EXPECT_FALSE(r->enabled()) << r->gameObject().name() << " of the mech still drawn under the fog";
}

TEST_F(FoggedBase, ThePlayersDamagedBuildingsShowTheirStripsAndItsSelectedMechsTheirFrames) {
  int strips = 0, frames = 0, undamaged = 0;
  for (Unit* u : battle.FactionOf(0)->units()) {
    UnitStatusBarView* seam = nullptr;
    if (auto* b = dynamic_cast<Building*>(u)) seam = b->statusBar();
    if (auto* m = dynamic_cast<Mech*>(u)) seam = m->statusBar();
    auto* bar = dynamic_cast<UnitStatusBar*>(seam);
    if (!bar) continue;
    // The bar shows only below full health, so the rate is compared with exactly 1.
    const bool damaged = u->heathRate() != 1;
    EXPECT_EQ(bar->healthBar->gameObject().activeSelf(), damaged) << u->gameObject().name();
    strips += damaged;
    undamaged += !damaged;
    if (dynamic_cast<Mech*>(u)) {
      EXPECT_TRUE(bar->selection->gameObject().activeSelf()) << "the stage selects the player's mechs";
      frames += 1;
    }
  }
  // These minimums make sure that both damaged and undamaged units were met, so neither case
  // passes unseen.
  EXPECT_GE(strips, 4);
  EXPECT_GE(undamaged, 1);
  EXPECT_EQ(frames, 7);
}

}  // namespace

namespace {

TEST(CaptureRingTest, TheRingIsBuiltAtSetUpSoTheFirstProgressShows) {
  engine::World world;
  engine::GameObject* point = world.Instantiate(content::ControlPointTemplate());
  ControlPointView* view = point->GetComponent<ControlPoint>()->view;
  ASSERT_TRUE(view && view->progressBar);
  engine::Transform* ringObject = point->transform().Find("CaptureRing");
  ASSERT_TRUE(ringObject);
  auto* ring = ringObject->gameObject().GetComponent<UICircleBar>();
  ASSERT_TRUE(ring->mesh()) << "built with the point, before any capture";
  // The mesh is ready but stays hidden until a capture makes progress.
  EXPECT_FALSE(ring->visible());

  view->SetVisibile(true);
  view->SetCaptureColorScheme(1);
  view->SetCaptureProgress(0.5f);
  EXPECT_TRUE(ring->visible());
  EXPECT_TRUE(ringObject->gameObject().activeSelf());
  const auto& colors = ring->mesh()->colors();
  // Progress of 0.5 splits the ring's vertices evenly. With 8 colours, 0 to 3 would take the first
  // colour and 4 to 7 the second.
  const size_t half = colors.size() / 2;
  EXPECT_EQ(colors[0], ring->firstColor);
  EXPECT_EQ(colors[half - 1], ring->firstColor);
  EXPECT_EQ(colors[half], ring->secondColor) << "the first capture already shows its share";
  // The scheme's colour goes to the ring's own material, while the vertex colours mark the share.
  EXPECT_EQ(ring->ownMaterial()->color, view->colorSchemes[1].color);

  // Full progress hides the ring through its own visibility, so the object stays active.
  view->SetCaptureProgress(1);
  EXPECT_FALSE(ring->visible()) << "a finished capture hides the ring";
  EXPECT_TRUE(ringObject->gameObject().activeSelf()) << "but keeps its object";
}

}  // namespace
