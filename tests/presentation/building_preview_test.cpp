// The placement preview as the player's controller drives it: the elements'
// meshes combined at Init, private materials tinted green or red, Show for the
// dragged building's technology, the glide on scaled time, and a drop without
// a drag.
#include <gtest/gtest.h>

#include "battle/technology/BuildingTechnology.h"
#include "engine/core/world.h"
#include "engine/render/mesh.h"
#include "presentation/BuildingPreview.h"

using engine::Color;
using engine::Vector3;

namespace {

constexpr float DT = 1.0f / 30;

// The three technologies serve only as addresses to match against: factory and depot each get an
// element, turret gets none. The template's lambda captures this, so it reads the fixture's
// members whenever it builds an object.
struct BuildingPreviewTest : ::testing::Test {
  engine::World world;
  BuildingTechnology factory, depot, turret;
  std::shared_ptr<engine::Material> shared = std::make_shared<engine::Material>(engine::ShaderKind::AlphaBlended);
  engine::Template prefab{"Preview", [this](engine::GameObject& g) {
    auto* p = g.AddComponent<BuildingPreview>();
    p->smoothingRatio = 6;
    p->positiveColor = {0, 1, 0, 0.5f};
    p->negativeColor = {1, 0, 0, 0.5f};
    // The order of this list fixes the indices the tests use: element 0 is the factory, element 1
    // the depot.
    for (const BuildingTechnology* t : {&factory, &depot}) {
      engine::GameObject* o = engine::GameObject::Create("Element", &g.transform());
      o->AddComponent<engine::MeshFilter>();
      auto* r = o->AddComponent<engine::MeshRenderer>();
      // Both elements start on the same material, so a tint that leaked into it would show on the
      // other element and in shared->color.
      r->SetSharedMaterial(shared);
      BuildingPreview::Element e;
      e.technology = t;
      e.renderer = r;
      // Two unit cubes: one raised, one turned a quarter and moved along x.
      e.components = {{engine::Meshes::Cube(), {0, 0.5f, 0}, {}}, {engine::Meshes::Cube(), {2, 0.5f, 0}, {0, 90, 0}}};
      p->elements.push_back(e);
    }
  }};
  BuildingPreview* preview = nullptr;

  void SetUp() override { preview = BuildingPreview::Instantiate(prefab); }
  // Takes the mesh from the filter beside the element's renderer. It checks nothing for null, so
  // the preview must have been instantiated first.
  const engine::Mesh& MeshOf(int element) const {
    return *preview->elements[static_cast<size_t>(element)].renderer->gameObject().GetComponent<engine::MeshFilter>()->sharedMesh;
  }
};

TEST_F(BuildingPreviewTest, InitCombinesEachElementIntoOneMeshWithItsOwnMaterialsAndHidesIt) {
  ASSERT_NE(preview, nullptr);
  const engine::Mesh& m = MeshOf(0);
  EXPECT_EQ(m.vertexCount(), 2 * engine::Meshes::Cube()->vertexCount());
  // The first cube spans x from -0.5 to 0.5, the second, centred on x = 2, from 1.5 to 2.5, so
  // together they span -0.5 to 2.5. A quarter turn leaves a unit cube's box as it is, and the lift
  // of 0.5 puts the bottom at y = 0.
  EXPECT_EQ(m.bounds().min(), Vector3(-0.5f, 0, -0.5f));
  EXPECT_EQ(m.bounds().max(), Vector3(2.5f, 1, 0.5f));
  EXPECT_NE(&MeshOf(0), &MeshOf(1)) << "each element has a mesh of its own";
  for (const BuildingPreview::Element& e : preview->elements) {
    EXPECT_FALSE(e.visible());
    ASSERT_EQ(e.privateMaterials().size(), 1u);
    EXPECT_NE(e.privateMaterials()[0], shared);
    // The renderer must use the private copy, or a tint set on that copy would never be drawn.
    EXPECT_EQ(e.renderer->sharedMaterial(), e.privateMaterials()[0]);
  }
  EXPECT_TRUE(preview->hidden());
  EXPECT_EQ(preview->selectedElement(), -1);
}

// Before the first Show the selected index is -1, so these three calls have no element to act on
// and must not use the index.
TEST_F(BuildingPreviewTest, ADropWithoutADragHidesNothingAndTintsNothing) {
  preview->Hide();
  preview->SetAvailability(false);
  preview->SetColor(Color::white());
  EXPECT_TRUE(preview->hidden());
  for (const BuildingPreview::Element& e : preview->elements) EXPECT_EQ(e.privateMaterials()[0]->color, shared->color);
  // A building the preview has no ghost for shows nothing.
  preview->Show({1, 0, 1}, &turret);
  EXPECT_TRUE(preview->hidden());
  for (const BuildingPreview::Element& e : preview->elements) EXPECT_FALSE(e.visible());
}

TEST_F(BuildingPreviewTest, ShownForTheDraggedBuildingItIsTintedByAvailabilityOnItsOwnMaterials) {
  preview->Show({4, 0, 6}, &depot);
  EXPECT_FALSE(preview->hidden());
  EXPECT_EQ(preview->selectedElement(), 1);
  EXPECT_EQ(preview->position(), Vector3(4, 0, 6)) << "shown where the finger is, at once";
  EXPECT_FALSE(preview->elements[0].visible());
  EXPECT_TRUE(preview->elements[1].visible());
  const struct {
    bool valid;
    Color tint;
  } cases[] = {{true, {0, 1, 0, 0.5f}}, {false, {1, 0, 0, 0.5f}}, {true, {0, 1, 0, 0.5f}}};
  // The valid case comes again after the invalid one, to show that each call replaces the tint and
  // that green returns in full after red.
  for (const auto& c : cases) {
    preview->SetAvailability(c.valid);
    EXPECT_EQ(preview->elements[1].privateMaterials()[0]->color, c.tint);
  }
  EXPECT_EQ(shared->color, Color::white()) << "the shared material stays as it was";
  EXPECT_EQ(preview->elements[0].privateMaterials()[0]->color, Color::white()) << "only the selected element";

  preview->Hide();
  EXPECT_TRUE(preview->hidden());
  // Shown again for another building: one ghost at a time.
  preview->Show({4, 0, 6}, &factory);
  // There is no Hide between these two calls, so Show itself has to put away the factory's ghost.
  preview->Show({4, 0, 6}, &depot);
  EXPECT_FALSE(preview->elements[0].visible());
  EXPECT_TRUE(preview->elements[1].visible());
}

TEST_F(BuildingPreviewTest, AnAnimatedMoveGlidesOnScaledTimeWithoutOvershootAndAPlainOneJumps) {
  preview->Show({0, 0, 0}, &factory);
  preview->SetPosition({3, 0, 0}, true);
  EXPECT_EQ(preview->destination(), Vector3(3, 0, 0));
  EXPECT_EQ(preview->position(), Vector3::zero()) << "the glide starts with the next frame";
  world.Frame(DT);
  const float first = preview->position().x;
  EXPECT_GT(first, 0);
  EXPECT_LT(first, 3);
  // Paused: scaled time stands still and so does the preview.
  world.SetTimeScale(0);
  // Frames still pass with their full length here; only the scale of 0 holds the glide.
  for (int i = 0; i < 10; ++i) world.Frame(DT);
  EXPECT_EQ(preview->position().x, first);
  world.SetTimeScale(1);
  float last = first;
  // Sixty frames of a thirtieth make two seconds of scaled time. On the way x may neither fall
  // back nor pass 3, and at the end it must be within 0.001 of it.
  for (int i = 0; i < 60; ++i) {
    world.Frame(DT);
    const float x = preview->position().x;
    EXPECT_GE(x, last);
    EXPECT_LE(x, 3);
    last = x;
  }
  EXPECT_NEAR(last, 3, 1e-3f);
  preview->SetPosition({-5, 0, 2}, false);
  EXPECT_EQ(preview->position(), Vector3(-5, 0, 2));
  // One more frame shows that the old destination at x = 3 is gone; if it were kept, the preview
  // would start to glide back.
  world.Frame(DT);
  EXPECT_EQ(preview->position(), Vector3(-5, 0, 2)) << "a jump leaves no glide behind";
}

}  // namespace
