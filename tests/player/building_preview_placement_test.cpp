// The controller's placement seam over the preview's ghosts: what it is told
// reaches the ghost of the dragged building, and what it reports is the
// ghost's; a template without ghosts gives its own stand-in.
#include <gtest/gtest.h>

#include "battle/technology/BuildingTechnology.h"
#include "engine/core/world.h"
#include "player/BuildingPreviewPlacement.h"
#include "presentation/BuildingPreview.h"
#include "tests/player/player_battle.h"

using engine::Vector3;

namespace {

// The technology's address is the key that ties a ghost to its building: depot has an element in
// the template, turret has none. The template's function captures depot by reference, so depot
// must outlive every use of the template.
TEST(BuildingPreviewPlacementTest, TheSeamDrivesTheGhostOfTheDraggedBuilding) {
  engine::World world;
  BuildingTechnology depot, turret;
  engine::Template ghosts{"Ghosts", [&depot](engine::GameObject& g) {
    auto* p = g.AddComponent<BuildingPreview>();
    engine::GameObject* o = engine::GameObject::Create("Depot", &g.transform());
    o->AddComponent<engine::MeshFilter>();
    BuildingPreview::Element e;
    e.technology = &depot;
    e.renderer = o->AddComponent<engine::MeshRenderer>();
    // The ghost needs a material of its own to start from; the tint is later checked on the
    // preview's private materials, not on this shared one.
    e.renderer->SetSharedMaterial(std::make_shared<engine::Material>());
    e.components = {{engine::Meshes::Cube(), {}, {}}};
    p->elements.push_back(e);
  }};
  // The result comes back as the general interface; which class stands behind it depends on the
  // template, so the casts here and at the end check the choice.
  BuildingPlacementPreview* seam = BuildingPreviewPlacement::Instantiate(ghosts);
  ASSERT_NE(seam, nullptr);
  auto* placement = dynamic_cast<BuildingPreviewPlacement*>(seam);
  ASSERT_NE(placement, nullptr);
  BuildingPreview& preview = *placement->preview;
  EXPECT_FALSE(seam->shown()) << "initialised: every ghost hidden";
  seam->Hide();  // a drop without a drag
  EXPECT_FALSE(seam->shown());

  seam->Show({2, 0, 3}, &depot);
  EXPECT_TRUE(seam->shown());
  EXPECT_EQ(preview.position(), Vector3(2, 0, 3));
  seam->SetAvailability(false);
  EXPECT_FALSE(seam->availability());
  EXPECT_EQ(preview.elements[0].privateMaterials()[0]->color, preview.negativeColor);
  // With true the new point is checked as the destination, not as the position, which need not
  // have arrived there yet.
  seam->SetPosition({5, 0, 3}, true);
  EXPECT_EQ(preview.destination(), Vector3(5, 0, 3));
  seam->Hide();
  EXPECT_FALSE(seam->shown());
  // Hidden first, so a ghost left over from the depot cannot be mistaken for one of the turret.
  seam->Show({2, 0, 3}, &turret);
  EXPECT_FALSE(seam->shown()) << "no ghost for that building";

  // No BuildingPreview here, so the PlacementBox that the template adds must itself be returned.
  engine::Template box{"Box", [](engine::GameObject& g) { g.AddComponent<PlacementBox>(); }};
  EXPECT_NE(dynamic_cast<PlacementBox*>(BuildingPreviewPlacement::Instantiate(box)), nullptr);
}

TEST(BuildingPreviewPlacementTest, ThePlayersPreviewInTheBattleIsTheGhostOfEachBuilding) {
  playertest::PlayerBattle b;
  ASSERT_TRUE(b.ok);
  auto* placement = dynamic_cast<BuildingPreviewPlacement*>(b.player->buildingPreview());
  ASSERT_NE(placement, nullptr) << "the ghosts, not the flat stand-in";
  // The building type's number serves as the index into the faction's technologies, so the two
  // orders must agree.
  const auto* factory = b.faction->GetTechnologyByIndex<BuildingTechnology>(static_cast<int>(Building::Type::Factory));
  ASSERT_NE(factory, nullptr);
  placement->Show(b.faction->mainControlPoint()->position(), factory);
  EXPECT_TRUE(placement->shown());
  const BuildingPreview& ghosts = *placement->preview;
  // Comparing technologies by address proves that the factory's own ghost was selected, not merely
  // that some ghost is visible.
  EXPECT_EQ(ghosts.elements[static_cast<size_t>(ghosts.selectedElement())].technology, factory);
  placement->Hide();
}

}  // namespace
