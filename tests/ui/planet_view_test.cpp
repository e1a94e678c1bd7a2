// The interface's planet picture: type and size, the random start turn (none
// for a planet that does not spin), the spin while shown, and its layers.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "ui/UIPlanetView.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// A world with one planet view. Type 0 has three sizes and type 1 has one; each pair holds the
// scale of the planet and that of its atmosphere. rotate and types are filled in before the first
// frame, so the view starts with them in place.
struct Preview {
  engine::World world;
  UIPlanetView* view = nullptr;
  explicit Preview(Vector3 rotate) {
    engine::GameObject* o = world.CreateObject("PlanetView");
    view = o->AddComponent<UIPlanetView>();
    view->planet = world.CreateObject("Planet", &o->transform());
    view->atmosphere = world.CreateObject("Atmosphere", &o->transform());
    view->rotate = rotate;
    view->types = {{nullptr, {{1, 1.1f}, {2, 2.2f}, {3, 3.3f}}}, {nullptr, {{4, 4.4f}}}};
    world.Frame();
  }
  Quaternion turn() const { return view->planet->transform().localRotation(); }
};

// Catches NaN and infinity, which a turn about an axis of zero length could leave behind.
bool Finite(Quaternion q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

TEST(UIPlanetViewTest, APlanetThatDoesNotSpinKeepsItsPose) {
  Preview p({0, 0, 0});
  p.view->SetType(0, 2);
  EXPECT_TRUE(Finite(p.turn()));
  EXPECT_LT(Quaternion::Angle(p.turn(), Quaternion::identity()), 1e-3f);
  EXPECT_EQ(p.view->planet->transform().localScale(), (Vector3{3, 3, 3}));
  EXPECT_FLOAT_EQ(p.view->atmosphere->transform().localScale().x, 3.3f);
}

TEST(UIPlanetViewTest, ASpinningPlanetStartsTurnedAndTurnsWhileShown) {
  Preview p({0, 1, 0});  // a start turn of 180 ± 90 degrees
  engine::Random::InitState(7);
  // Peeks at the first number after seed 7, then seeds again. If SetType drew from this generator,
  // the next value would be a different one.
  const float next = engine::Random::value();
  engine::Random::InitState(7);
  p.view->SetType(1, 0);
  // The start turn is the presentation's own draw: the battle's generator has not moved.
  EXPECT_FLOAT_EQ(engine::Random::value(), next);
  const Quaternion start = p.turn();
  EXPECT_TRUE(Finite(start));
  // The start turn lies between 90 and 270 degrees, and Angle gives the shorter way round, so 90
  // is the least it can report; 0.1 is left for rounding.
  EXPECT_GE(Quaternion::Angle(start, Quaternion::identity()), 89.9f);
  p.view->SetShow(true);
  // Twelve frames of 0.25 are 3 seconds, at 1 degree per second 3 degrees.
  for (int i = 0; i < 12; ++i) p.world.Frame(0.25f);
  EXPECT_NEAR(Quaternion::Angle(p.turn(), start), 3, 0.05f);
  EXPECT_EQ(p.view->planet->layer(), UIElement::UI_LAYER);
  p.view->SetShow(false);
  EXPECT_EQ(p.view->planet->layer(), UIElement::INVISIBLE_LAYER);
  EXPECT_EQ(p.view->atmosphere->layer(), UIElement::INVISIBLE_LAYER);
  const Quaternion hidden = p.turn();
  p.world.Frame(0.25f);
  EXPECT_LT(Quaternion::Angle(p.turn(), hidden), 1e-3f);
}

TEST(UIPlanetViewTest, AnUnknownTypeOrSizeLeavesThePreviewAndTheTagsNameWhatIsShown) {
  Preview p({0, 0, 0});
  p.view->SetType(1, 0);
  // Type 2 and size 3 lie one past the end of their lists, and -1 lies before the start. Type and
  // size must be kept together, with no half change.
  for (auto [type, size] : {std::pair{2, 0}, {-1, 0}, {0, 3}, {1, -1}}) {
    SCOPED_TRACE(type * 10 + size);
    p.view->SetType(type, size);
    EXPECT_EQ(p.view->type(), 1);
    EXPECT_EQ(p.view->size(), 0);
    EXPECT_FLOAT_EQ(p.view->planet->transform().localScale().x, 4);
  }
  // The tags follow the indices: type 1 and size 0 here, type 0 and size 2 below.
  EXPECT_EQ(p.view->GetTypeTag(), "Barren");
  EXPECT_EQ(p.view->GetSizeTag(), "Small");
  p.view->SetType(0, 2);
  EXPECT_EQ(p.view->GetTypeTag(), "Desert");
  EXPECT_EQ(p.view->GetSizeTag(), "Large");
}

}  // namespace
