// Fog of war: what the player's side sees and has seen, and who is told.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "map/FogOfWarController.h"
#include "map/FogOfWarObserver.h"

using namespace engine;

namespace {

// Gives each test its own World with one fog controller on a 16 by 16 grid and no view. Tests add
// observers through the two helpers and then read the controller, running frames where a result
// needs time to pass.
class FogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fog = world.CreateObject("Fog")->AddComponent<FogOfWarController>();
    fog->Init(16, nullptr);
  }
  // Range and position are set before InitAsDispeller because that call reveals cells at once; the
  // tests read the grid straight afterwards without running a frame.
  FogOfWarObserver* Dispeller(Vector3 at, float range) {
    auto* d = world.CreateObject("d")->AddComponent<FogOfWarObserver>();
    d->range = range;
    d->SetPosition(at);
    d->InitAsDispeller();
    return d;
  }
  // The callback keeps only the pointer, so the vector has to outlive the observer. The dynamic
  // flag is set because the tests move listeners and expect the next frame to notice.
  FogOfWarObserver* Listener(Vector3 at, std::vector<bool>* into) {
    auto* l = world.CreateObject("l")->AddComponent<FogOfWarObserver>();
    l->SetPosition(at);
    l->dynamic = true;
    l->InitAsListener([into](bool v) { into->push_back(v); });
    return l;
  }
  // Declared before the world: listeners still hear the last changes while the world goes away.
  std::vector<bool> heard, late;
  World world;
  // The world owns the controller; this pointer is valid from SetUp until the world is destroyed.
  FogOfWarController* fog = nullptr;
};

// Each dispeller shares row 8 with its cell, so the distance is the difference in x alone.
// Visibility is 5 minus the distance and discovery 6 minus it, both held to 0..1: at 4.5 away that
// gives 0.5 and 1.5, cut to 1; at 5.2 away it gives 0 and 0.8.
TEST_F(FogTest, SightFadesAtItsEdgeAndDiscoveryReachesBeyond) {
  struct Case {
    float dispellerX;
    int cellX;
    float value, discovered;
  };
  // Range 5 with the default fade and discovery bands of 1.
  for (const Case& c : {Case{8.1f, 12, 1.0f, 1.0f},    // 3.9 away
                        Case{7.5f, 12, 0.5f, 1.0f},    // 4.5
                        Case{7.8f, 13, 0.0f, 0.8f},    // 5.2
                        Case{7.8f, 15, 0.0f, 0.0f}}) { // 7.2: beyond both bands
    // Dispellers of earlier cases must no longer count: the one at 8.1 would hold cell 12 at 1.0
    // where the second case expects 0.5.
    fog->Init(16, nullptr);  // a fresh grid for each case
    Dispeller({c.dispellerX, 0, 8}, 5);
    const auto& layer = fog->layer(c.cellX, 8);
    EXPECT_NEAR(layer.visibility, c.value, 1e-5) << c.dispellerX << " -> " << c.cellX;
    EXPECT_NEAR(layer.discovered, c.discovered, 1e-5) << c.dispellerX << " -> " << c.cellX;
    // The mask stores one byte per cell, row after row, and the cast drops the fraction: 0.8
    // becomes 204.
    EXPECT_EQ(fog->pixelsBuffer()[static_cast<size_t>(c.cellX + 8 * fog->width())],
              static_cast<uint8_t>(c.discovered * 255.0f));
  }
  // The last case's dispeller at 7.8 still stands, so cell 12 is 4.2 away and cell 13 is 5.2 away.
  EXPECT_TRUE(fog->GetVisibility(Map::Point{12, 8}));
  EXPECT_FALSE(fog->GetVisibility(Map::Point{13, 8}));
  EXPECT_TRUE(fog->GetDiscovered(Map::Point{13, 8}));  // 0.8 > 0.5
  EXPECT_FALSE(fog->GetDiscovered(Map::Point{15, 8}));
}

// A cell holds the strongest value among its dispellers, not their sum, so taking the strongest
// away has to bring back the next one: 1.0 falls to 0.5, not to 0.
TEST_F(FogTest, RemovingTheStrongestDispellerLeavesTheOthersValue) {
  FogOfWarObserver* near = Dispeller({8, 0, 8}, 5);
  Dispeller({3.5f, 0, 8}, 5);  // cell (8, 8) is 4.5 away: value 0.5
  EXPECT_FLOAT_EQ(fog->layer(8, 8).visibility, 1.0f);
  near->Release();
  EXPECT_FLOAT_EQ(fog->layer(8, 8).visibility, 0.5f);
  EXPECT_EQ(near->id(), FogOfWarController::NULL_ID);
}

TEST_F(FogTest, BeyondTheDispellerLimitOneWaitsForTheNextFreeId) {
  std::vector<FogOfWarObserver*> ds;
  // Fills ids 0 to 47. All of them stand in one corner with range 1, so they cannot reveal the
  // cells checked below.
  for (int i = 0; i < 48; ++i) ds.push_back(Dispeller({1, 0, 1}, 1));
  EXPECT_EQ(ds[47]->id(), 47);
  FogOfWarObserver* extra = Dispeller({12, 0, 12}, 2);
  EXPECT_EQ(extra->id(), FogOfWarController::NULL_ID);
  EXPECT_FALSE(fog->GetVisibility(Map::Point{12, 12}));  // reveals nothing yet
  ds[5]->Release();
  // The waiting dispeller takes the freed id instead of staying blind for its whole life.
  EXPECT_EQ(extra->id(), 5);
  EXPECT_TRUE(fog->GetVisibility(Map::Point{12, 12}));
  FogOfWarObserver* queued = Dispeller({12, 0, 2}, 2);
  EXPECT_EQ(queued->id(), FogOfWarController::NULL_ID);
  queued->Release();  // leaves the queue
  // Nobody is waiting now, so id 9 stays free. Had the released dispeller kept its place in the
  // queue, it would take the id here and reveal (12, 2).
  ds[9]->Release();
  EXPECT_EQ(queued->id(), FogOfWarController::NULL_ID);
  EXPECT_FALSE(fog->GetVisibility(Map::Point{12, 2}));
  // Id 5 went to the waiting dispeller and the other ids are held, so 9 is the one left.
  EXPECT_EQ(Dispeller({1, 0, 1}, 1)->id(), 9);  // the lowest free id
}

// A listener is called once when added and then only on a change, so the whole history can be
// compared. Adding or releasing a dispeller is heard at once, while a listener's own move is heard
// after a frame.
TEST_F(FogTest, ListenersHearTheirCellTurnVisibleOrHidden) {
  FogOfWarObserver* l = Listener({8, 0, 8}, &heard);
  EXPECT_EQ(heard, (std::vector<bool>{false}));  // told at once
  FogOfWarObserver* d = Dispeller({8, 0, 10}, 4);
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));
  l->SetPosition({8.3f, 0, 8.2f});  // same fog cell: nothing to say
  world.Frame();
  EXPECT_EQ(heard.size(), 2u);
  l->SetPosition({8, 0, 15});  // 5 from the dispeller: hidden
  world.Frame();
  EXPECT_EQ(heard, (std::vector<bool>{false, true, false}));
  l->SetPosition({8, 0, 8});
  world.Frame();
  d->Release();
  EXPECT_EQ(heard, (std::vector<bool>{false, true, false, true, false}));

  // A second listener with its own vector: the first one, at (8, 8), is too far from this
  // dispeller to hear anything.
  Dispeller({2, 0, 2}, 4);
  Listener({2, 0, 3}, &late);
  EXPECT_EQ(late, (std::vector<bool>{true}));  // added on a visible cell
}

// Fog density settles at 0 where a cell is visible, at 1 where it was never seen and at 0.5 where
// it was seen earlier. Cell (1, 14) lies about 9.2 from the dispeller, beyond its range of 3 and
// the discovery band.
TEST_F(FogTest, ASeenCellStaysDiscoveredAndItsFogSettlesAtHalf) {
  FogOfWarObserver* d = Dispeller({8, 0, 8}, 3);
  world.RunFrames(60);
  EXPECT_FLOAT_EQ(fog->GetFog({8, 0, 8}), 0.0f);
  EXPECT_FLOAT_EQ(fog->GetFog({1, 0, 14}), 1.0f);
  d->Release();
  world.RunFrames(60);  // fades at one unit per second
  EXPECT_FALSE(fog->GetVisibility(Map::Point{8, 8}));
  EXPECT_TRUE(fog->GetDiscovered(Map::Point{8, 8}));
  EXPECT_FLOAT_EQ(fog->GetFog({8, 0, 8}), 0.5f);
  EXPECT_FALSE(fog->isAnimationProcessing());
}

TEST_F(FogTest, FogNothingDrawsTakesNoFadeStepsButAnswersTheDensityItSettlesAt) {
  // A view that draws nothing: it counts the update flags and claims every position, so fades
  // anywhere on the grid have to be stepped.
  struct Sink : FogOfWarViewSink {
    int updates = 0;
    void Init(FogOfWarController&) override {}
    bool Contains(Vector3) const override { return true; }
    void SetUpdateFlag() override { ++updates; }
  } sink;
  FogOfWarObserver* d = Dispeller({8, 0, 8}, 3);
  world.Frame();
  EXPECT_FALSE(fog->isAnimationProcessing()) << "no view: no fade to step";
  EXPECT_TRUE(fog->GetVisibility(Map::Point{8, 8}));
  EXPECT_FLOAT_EQ(fog->GetFog({8, 0, 8}), 0.0f) << "asked, it gives the settled density at once";
  EXPECT_FLOAT_EQ(fog->GetFog({1, 0, 14}), 1.0f);

  // A view attached later starts from the settled densities and draws the fades from there.
  fog->view = &sink;
  world.Frame();
  EXPECT_GE(sink.updates, 1);
  EXPECT_FLOAT_EQ(fog->GetFog({8, 0, 8}), 0.0f);
  d->Release();
  world.Frame();
  EXPECT_TRUE(fog->isAnimationProcessing());
  // Only bounds are checked here because one frame covers just part of the way from 0 to 0.5.
  const float fading = fog->GetFog({8, 0, 8});
  EXPECT_GT(fading, 0.0f);
  EXPECT_LT(fading, 0.5f);
  world.RunFrames(60);
  EXPECT_FLOAT_EQ(fog->GetFog({8, 0, 8}), 0.5f);
  // The sink is a local of this test, while the controller lives until the fixture is torn down,
  // so the pointer has to be cleared first.
  fog->view = nullptr;
}

TEST_F(FogTest, OutsideTheGridNothingIsSeen) {
  // Standing on the corner with range 6 puts (-1, 0) and (0, -1) only 1 away, so it is the grid's
  // bounds, not distance, that must hide them.
  Dispeller({0, 0, 0}, 6);
  for (Map::Point p : {Map::Point{-1, 0}, Map::Point{0, -1}, Map::Point{16, 3}, Map::Point{3, 16}}) {
    EXPECT_FALSE(fog->GetVisibility(p)) << p.ToString();
    EXPECT_FALSE(fog->GetDiscovered(p)) << p.ToString();
  }
  EXPECT_EQ(fog->GetFog({-3, 0, 0}), 1.0f);
  EXPECT_TRUE(fog->GetVisibility(Map::Point{0, 0}));
}

TEST_F(FogTest, TheTextureTakesTheMaskInThePhysicsStepOnlyWhenItChanged) {
  const auto& texture = fog->fogTexture();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), fog->width());
  EXPECT_EQ(texture->height(), fog->height());
  EXPECT_EQ(texture->format(), TextureFormat::Alpha8);
  // The version checks below count on a single Frame() reaching the physics step.
  world.headlessFrameTime = 0.05f;
  world.Frame();
  const uint64_t empty = texture->version();
  world.RunFrames(3);
  EXPECT_EQ(texture->version(), empty);  // nothing changed, nothing loaded
  FogOfWarObserver* d = Dispeller({4, 0, 4}, 2);
  d->dynamic = true;
  EXPECT_EQ(texture->version(), empty);  // discovering marks the mask; the physics step loads it
  world.Frame();
  EXPECT_EQ(texture->version(), empty + 1);
  EXPECT_EQ(texture->pixels(), fog->pixelsBuffer());
  EXPECT_EQ(texture->pixels()[static_cast<size_t>(4 + 4 * fog->width())], 255);
  d->SetPosition({9, 0, 4});  // a moving dispeller discovers more
  // Two frames let the move be noticed and then loaded, yet the version may rise by one only: a
  // second load of the same mask would show here.
  world.Frame();
  world.Frame();
  EXPECT_EQ(texture->version(), empty + 2);
  EXPECT_EQ(texture->pixels(), fog->pixelsBuffer());
  EXPECT_TRUE(fog->GetVisibility(Map::Point{10, 4}));
}

TEST_F(FogTest, WithNoFogInTheSceneListenersSeeEverything) {
  // Declared before the world because the listener's callback refers to it until that world is
  // destroyed.
  std::vector<bool> told;
  World bare;
  auto* l = bare.CreateObject("l")->AddComponent<FogOfWarObserver>();
  l->InitAsListener([&](bool v) { told.push_back(v); });
  EXPECT_EQ(told, (std::vector<bool>{true}));
}

}  // namespace

namespace {
// Both observers are set up while the controller has no grid yet. Init has to take them in: the
// eye gets the first id, 0, and the ear, 1 cell away and within range 3, ends on visible.
TEST(FogBeforeItsGrid, ObserversThatCameEarlyWorkOnceTheGridStands) {
  std::vector<bool> heard;
  engine::World world;
  auto* fog = world.CreateObject("Fog")->AddComponent<FogOfWarController>();
  auto* eye = world.CreateObject("eye")->AddComponent<FogOfWarObserver>();
  eye->range = 3;
  eye->SetPosition({5, 0, 5});
  eye->InitAsDispeller();
  auto* ear = world.CreateObject("ear")->AddComponent<FogOfWarObserver>();
  ear->SetPosition({6, 0, 5});
  ear->InitAsListener([&](bool v) { heard.push_back(v); });
  fog->Init(12, nullptr);
  EXPECT_EQ(eye->id(), 0);
  EXPECT_TRUE(fog->GetVisibility(Map::Point{5, 5}));
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}
}  // namespace
