// The space map's drawing: links coloured by their owners and pulsing once
// however often they are lit, a link found in either order, planets drawn from
// what they store (and what they store but cannot be drawn refused), and the
// planet's turn.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "campaign/Planet.h"
#include "campaign/PlanetView.h"
#include "campaign/PlanetsMap.h"
#include "campaign/PlanetsMapScheme.h"
#include "content/campaign/PlanetLooks.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "ui/UIWorldMarkers.h"

namespace {

using engine::Color;
using engine::Vector3;

// Draws planets and links from hand-made records and compares the resulting materials, scales,
// colours and rotations with the default looks table. MakePlanet adds a record and instantiates a
// planet on it, and Join lays a connector between two such planets. Pulses, the selection ring and
// the planet's spin depend on time, so their tests step the world in frames of 0.1 s. The looks
// table itself is checked last, without a world.
class SpaceMapTest : public ::testing::Test {
 protected:
  engine::World world;
  std::vector<Planet::Data> records;
  // Expected colours, materials and scales are read from this same table, so retuning a look does
  // not by itself break the tests that use it.
  const content::PlanetLooks& looks = content::PlanetLooks::Default();

  void SetUp() override {
    world.headlessFrameTime = 0.1f;
    records.reserve(8);
  }

  /// A drawn planet of the map at (x, y), owned by the faction (-1 free).
  Planet* MakePlanet(float x, float y, int faction, int type = 0, int size = 1) {
    // The size is read before the record is added, so ids count from 1: the first planet has id 1
    // and sits at records[0].
    Planet::Data& d = records.emplace_back(static_cast<int>(records.size()) + 1, Vector3{x, y, 0});
    d.faction = faction, d.type = type, d.size = size, d.name = "P" + std::to_string(d.id);
    // The map's y becomes the world's z. MakePlanet(0, 4, ...) stores the location (0, 4, 0) but
    // stands at (0, 0, 4).
    Planet* p = Planet::Instantiate(content::PlanetTemplate(), {x, 0, y}, engine::Quaternion::identity());
    p->Init(&d);
    return p;
  }
  PlanetConnector* Join(Planet* a, Planet* b) {
    // The connector starts at the midpoint: planets at x = 0 and x = 6 put it at x = 3.
    PlanetConnector* c = PlanetConnector::Instantiate(content::PlanetConnectorTemplate(), (a->position() + b->position()) * 0.5f,
                                                      engine::Quaternion::identity());
    c->Init(a, b);
    return c;
  }
};

// Compares with a tolerance because pulsing colours are computed in floats. Alpha counts too, so
// two colours that differ only in opacity are not the same.
bool Same(Color a, Color b) {
  return std::fabs(a.r - b.r) < 1e-4f && std::fabs(a.g - b.g) < 1e-4f && std::fabs(a.b - b.b) < 1e-4f &&
         std::fabs(a.a - b.a) < 1e-4f;
}

TEST_F(SpaceMapTest, ALinkTakesItsOwnersColourOnlyWhenBothEndsShareOne) {
  struct Case {
    int a, b;
    int expected;  // a faction id, or -1 for the links' default colour
  } cases[] = {{1, 1, 1}, {0, 0, 0}, {2, -1, -1}, {-1, 2, -1}, {-1, -1, -1}, {0, 3, -1}};
  float x = 0;
  for (const Case& c : cases) {
    Planet* a = MakePlanet(x, 0, c.a);
    Planet* b = MakePlanet(x, 4, c.b);
    x += 10;
    PlanetConnector* link = Join(a, b);
    // Two free planets also share a value, but -1 is no index into the colours, so {-1, -1}
    // expects the default just as {2, -1} does, while {1, 1} expects colors[1].
    const Color expected = c.expected < 0 ? looks.linkColor : looks.colors[static_cast<size_t>(c.expected)];
    EXPECT_TRUE(Same(link->color(), expected)) << c.a << "-" << c.b;
    // The connector's own colour and the colours in its mesh are separate data, so both are
    // checked; the mesh must have some before front() may be read.
    ASSERT_FALSE(link->line->colors.empty());
    EXPECT_TRUE(Same(link->line->colors.front(), expected)) << "the band is drawn in it, " << c.a << "-" << c.b;
    EXPECT_FALSE(link->highlighting);
  }
  // Free planets, a rival's and the player's differ, so that the owners read on the map.
  EXPECT_FALSE(Same(looks.colors[0], looks.colors[1]));
  EXPECT_FALSE(Same(looks.freeColor, looks.colors[0]));
}

TEST_F(SpaceMapTest, TheBandLeavesAGapAtEachEnd) {
  Planet* a = MakePlanet(0, 0, 0);
  Planet* b = MakePlanet(6, 0, 0);
  PlanetConnector* link = Join(a, b);
  // The band's straight middle runs between its ends (vertices 2, 3 and 4, 5).
  const engine::Matrix4x4 toWorld = link->transform().localToWorldMatrix();
  const std::vector<Vector3>& v = link->line->vertices;
  ASSERT_EQ(v.size(), 8u);
  // The average of two vertices is the middle of that end's edge, which removes the band's width
  // from the distances below.
  const Vector3 start = toWorld.MultiplyPoint3x4((v[2] + v[3]) * 0.5f), end = toWorld.MultiplyPoint3x4((v[4] + v[5]) * 0.5f);
  EXPECT_NEAR((start - a->position()).magnitude(), link->offset, 1e-3f);
  EXPECT_NEAR((end - b->position()).magnitude(), link->offset, 1e-3f);
  // The gap is taken off at both ends: an offset of 1 would leave 4 of the 6 units.
  EXPECT_NEAR((end - start).magnitude(), 6 - 2 * link->offset, 1e-3f);
  // Half of the last disc size is the largest disc's radius; the looks test below checks that the
  // sizes grow, so the last is the largest.
  EXPECT_GT(link->offset, looks.discSizes.back().x * 0.5f) << "the band starts outside the largest planet";
}

TEST_F(SpaceMapTest, AConnectorHighlightedTwiceKeepsOnePulse) {
  Planet* a = MakePlanet(0, 0, 1);
  // Corporation 1 borders two free planets, so both links rest in the default colour and a pulse
  // towards colors[1] is visible.
  Planet* b = MakePlanet(5, 0, -1);
  Planet* c = MakePlanet(0, 5, -1);
  PlanetConnector* once = Join(a, b);
  PlanetConnector* twice = Join(a, c);
  once->SetHighlight(1);
  twice->SetHighlight(1);
  Color peak = looks.colors[1];
  peak.a = 1;
  // At 0.1 s a frame, frame 10 is one second and frame 20 is two. The last five frames run into
  // the next pulse.
  for (int frame = 1; frame <= 25; ++frame) {
    world.Frame();
    // A restarted pulse would peak at 1.3 s instead of 1 s, and a second one running beside the
    // first would also pull the colours apart; the comparison in every frame catches both.
    if (frame == 3) twice->SetHighlight(1);  // lit again by a second route mid-pulse
    EXPECT_TRUE(Same(once->color(), twice->color())) << "frame " << frame;
    if (frame == 10) {
      EXPECT_TRUE(Same(twice->color(), peak)) << "at one second the pulse peaks, opaque";
    }
    if (frame == 20) {
      EXPECT_TRUE(Same(twice->color(), looks.linkColor)) << "and is back at two";
    }
  }
  // The pulse repeats rather than ending after its first two seconds.
  EXPECT_TRUE(twice->highlighting);
  // A new Init ends the pulse.
  twice->Init(a, c);
  // A pulse that outlived Init would write its colour again in this frame, so the checks come
  // after it.
  world.Frame();
  EXPECT_FALSE(twice->highlighting);
  EXPECT_TRUE(Same(twice->color(), looks.linkColor));
}

TEST_F(SpaceMapTest, ALinkJoinsItsPlanetsInEitherOrder) {
  Planet* a = MakePlanet(0, 0, 0);
  Planet* b = MakePlanet(4, 0, -1);
  Planet* c = MakePlanet(0, 4, 2);
  PlanetConnector* ab = Join(a, b);
  struct Case {
    const Planet *x, *y;
    bool joined;
  } cases[] = {{a, b, true}, {b, a, true}, {a, c, false}, {c, b, false}, {a, a, false}, {b, b, false}};
  // Pairs such as a with a name one of the link's ends twice and must not count as joined.
  for (const Case& k : cases) EXPECT_EQ(ab->Check(k.x, k.y), k.joined) << k.x->id() << "-" << k.y->id();

  // The scheme makes one connector per link although both planets list it, and finds and
  // lights it from either end.
  records[0].connections = {2, 3};
  records[1].connections = {1};
  records[2].connections = {1};
  auto* map = world.CreateObject("PlanetsMap")->AddComponent<PlanetsMap>();
  // The map is given its planets by hand, so no generator runs and the links are exactly those
  // written in the records.
  map->planets = {a, b, c};
  auto* scheme = world.CreateObject("Scheme")->AddComponent<PlanetsMapScheme>();
  scheme->connectorTemplate = &content::PlanetConnectorTemplate();
  scheme->Init(*map);
  // Planet 1 lists 2 and 3, and each of them lists 1: four entries, two links.
  ASSERT_EQ(scheme->connectors().size(), 2u);
  EXPECT_EQ(scheme->GetConnector(b, a), scheme->GetConnector(a, b));
  // Both are linked to a but not to each other, so there is no connector to find.
  EXPECT_EQ(scheme->GetConnector(b, c), nullptr);
  scheme->HighlightConnector(0, c, a);
  EXPECT_TRUE(scheme->GetConnector(a, c)->highlighting);
  EXPECT_FALSE(scheme->GetConnector(a, b)->highlighting);
  // The planets were only lent to the map; emptying the list means it no longer points at them
  // when the world is torn down.
  map->planets.clear();
}

TEST_F(SpaceMapTest, APlanetIsDrawnByItsTypeSizeAndOwner) {
  Planet* p = MakePlanet(0, 0, 2, /*type*/ 2, /*size*/ 0);
  EXPECT_EQ(p->view->planetRenderer->sharedMaterial(), looks.types[2].material);
  EXPECT_NEAR(p->view->planet->localScale().x, looks.types[2].sizes[0].planet, 1e-5f);
  EXPECT_NEAR(p->view->atmosphere->localScale().x, looks.types[2].sizes[0].atmosphere, 1e-5f);
  // The disc's scale depends on the size alone, unlike the sphere's and the atmosphere's, which
  // are looked up by type and size.
  EXPECT_NEAR(p->marker->background->localScale().x, looks.discSizes[0].x, 1e-5f);
  EXPECT_TRUE(Same(p->marker->background->colors.front(), looks.colors[2]));
  EXPECT_FALSE(p->marker->cursor->visible()) << "no ring until selected";

  // Selected: the ring shows in the selecting faction's colour and turns; deselected it hides
  // and its turn is undone.
  p->marker->SetSelect(true, 1);
  EXPECT_TRUE(p->marker->cursor->visible());
  // The planet belongs to faction 2 but is selected by faction 1, so this tells the selector's
  // colour from the owner's.
  EXPECT_TRUE(Same(p->marker->cursor->colors.front(), looks.colors[1]));
  world.RunFrames(3);
  EXPECT_GT(engine::Quaternion::Angle(p->marker->cursor->localRotation(), engine::Quaternion::identity()), 1.0f);
  p->marker->SetSelect(false, -1);
  EXPECT_FALSE(p->marker->cursor->visible());
  EXPECT_EQ(p->marker->cursor->localRotation(), engine::Quaternion::identity());
}

TEST_F(SpaceMapTest, StoredTypesSizesAndOwnersWithoutALookAreRefusedWithAMessage) {
  std::vector<std::string> lines;
  engine::Log::Sink previous = engine::Log::SetSink([&](engine::Log::Level, const std::string& l) { lines.push_back(l); });
  // Each row has one bad field, and only that field falls back: an unknown type is drawn as type
  // 0, an unknown size as size 0, an unknown owner as free. So {7, 1, 0} is drawn as type 0, still
  // with size 1 and owner 0. Values above and below the range are both tried, and -1 is a valid
  // owner.
  struct Case {
    int type, size, faction;
    const char* field;
    int drawnType, drawnSize, drawnOwner;
  } cases[] = {
      {7, 1, 0, "stored type 7", 0, 1, 0},
      {-1, 1, 0, "stored type -1", 0, 1, 0},
      {1, 5, -1, "stored size 5", 1, 0, -1},
      {1, -2, 1, "stored size -2", 1, 0, 1},
      {2, 2, 9, "stored owner 9", 2, 2, -1},
      {2, 2, -3, "stored owner -3", 2, 2, -1},
  };
  float x = 0;
  for (const Case& c : cases) {
    // Cleared for each case, so the single line expected below can only come from this planet.
    lines.clear();
    Planet* p = MakePlanet(x += 5, 0, c.faction, c.type, c.size);
    ASSERT_EQ(lines.size(), 1u) << c.field;
    EXPECT_NE(lines[0].find(c.field), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("Planet " + std::to_string(p->id())), std::string::npos) << lines[0];
    EXPECT_EQ(p->view->planetRenderer->sharedMaterial(), looks.types[static_cast<size_t>(c.drawnType)].material) << c.field;
    EXPECT_NEAR(p->view->planet->localScale().x,
                looks.types[static_cast<size_t>(c.drawnType)].sizes[static_cast<size_t>(c.drawnSize)].planet, 1e-5f);
    // ColorOf is asked instead of indexing the table, because a drawn owner of -1 has no entry
    // there.
    EXPECT_TRUE(Same(p->marker->background->colors.front(), p->marker->ColorOf(c.drawnOwner))) << c.field;
    // The record keeps what it stored: the campaign's own checks decide about it.
    EXPECT_EQ(p->data()->type, c.type);
    EXPECT_EQ(p->data()->faction, c.faction);
  }
  lines.clear();
  // The opposite case: free ownership, -1, must not be reported as an unknown owner.
  MakePlanet(x += 5, 0, -1, 1, 2);
  EXPECT_TRUE(lines.empty()) << "a free planet with a look says nothing";
  engine::Log::SetSink(previous);
}

TEST_F(SpaceMapTest, APlanetTurnsFromARandomStartUnlessItHasNoSpin) {
  struct Case {
    Vector3 min, max;
    bool turns;
  } cases[] = {{{0, 8, 0}, {0, 18, 0}, true}, {{0, 0, 0}, {0, 0, 0}, false}};
  for (const Case& c : cases) {
    auto* root = world.CreateObject("Planet");
    auto* view = root->AddComponent<PlanetView>();
    view->planet = &world.CreateObject("Sphere", &root->transform())->transform();
    // Set before the first frame, because the start turn is made in that frame from this range.
    view->rotation = {c.min, c.max};
    world.Frame();  // the start turn
    const engine::Quaternion start = view->planet->localRotation();
    // A NaN rotation is unequal to the identity and would pass below as a turn, so finite values
    // are checked first.
    EXPECT_TRUE(std::isfinite(start.x) && std::isfinite(start.y) && std::isfinite(start.z) && std::isfinite(start.w));
    // A spin range of zero must leave the rotation at the identity; the other range must already
    // have turned the planet at the start.
    EXPECT_EQ(start == engine::Quaternion::identity(), !c.turns);
    world.RunFrames(2);
    EXPECT_EQ(view->planet->localRotation() == start, !c.turns);
  }
}

TEST(PlanetLooksTest, EveryTypeSizeAndCorporationHasALook) {
  const content::PlanetLooks& looks = content::PlanetLooks::Default();
  EXPECT_EQ(looks.Check(3, 3, 4), "");
  EXPECT_NE(looks.Check(4, 3, 4), "") << "a fourth setting would have no sphere";
  ASSERT_EQ(looks.textures.size(), 3u);
  // Each type reads apart from the others: their mean colours differ.
  std::vector<Color> means;
  for (const auto& t : looks.textures) {
    Color sum{0, 0, 0, 0};
    // Samples every fourth pixel in both directions, so a 64 by 64 texture would give 256 samples.
    // The totals are stored undivided.
    for (int y = 0; y < t->height(); y += 4)
      for (int x = 0; x < t->width(); x += 4) sum = sum + t->GetPixel(x, y);
    means.push_back(sum);
  }
  // Every pair is compared once: with three textures, 0-1, 0-2 and 1-2.
  for (size_t i = 0; i < means.size(); ++i)
    for (size_t j = i + 1; j < means.size(); ++j) EXPECT_FALSE(Same(means[i], means[j])) << i << " and " << j;
  // Planets grow with their size, and so do their discs.
  for (const auto& t : looks.types)
    for (size_t s = 1; s < t.sizes.size(); ++s) EXPECT_GT(t.sizes[s].planet, t.sizes[s - 1].planet);
  // Strict growth is also what lets the band test take the last disc as the largest.
  for (size_t s = 1; s < looks.discSizes.size(); ++s) EXPECT_GT(looks.discSizes[s].x, looks.discSizes[s - 1].x);
  ASSERT_EQ(looks.emblems.size(), 5u) << "the corporations and the pirates";
  // Compares neighbours, from 0-1 to 3-4; writing i + 1 < size() keeps the last index in range.
  for (size_t i = 0; i + 1 < looks.emblems.size(); ++i)
    EXPECT_NE(looks.emblems[i]->pixels(), looks.emblems[i + 1]->pixels()) << "emblem " << i;
}

}  // namespace
