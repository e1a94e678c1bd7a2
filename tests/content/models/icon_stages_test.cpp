// The model icon stages: which models each request shows, the colour schemes,
// the pictures they render (the same building twice, a mech whose weapon has
// no model on its platform), and the battle scene's stage kept out of the
// battle's own cameras and light.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "battle/technology/TechnologySet.h"
#include "content/battle/FactionTemplates.h"
#include "content/models/faction_colors.h"
#include "content/models/icon_stages.h"
#include "engine/core/world.h"
#include "engine/gl_fixture.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "game/HeadlessBattle.h"
#include "player/DynamicCamera.h"
#include "presentation/ModelIcons.h"
#include "support/scripted_corporation.h"

using engine::Renderer;

namespace {

// These tests check the icon stages by the renderers each request leaves switched on, and then by
// the pixels it draws. Models are found through technology pointers taken from one shared set, so
// the tests and the stages can match them by address. Renderer lists are sorted before they are
// compared, which makes the check independent of the order in which parts were built. One test
// inspects the stage inside a real battle scene through the battle's prepare callback, and the
// pixel tests share a fixture that builds a fresh stage for each case.
const TechnologySet& Set() {
  const TechnologySet* set = content::Technologies();
  EXPECT_NE(set, nullptr) << content::FactionTemplatesError();
  return *set;
}

// A miss records a failure and still returns null, so the calling test carries on with a null
// technology.
template <class T>
const T* Tech(const char* name) {
  const T* t = Set().Find<T>(name);
  EXPECT_NE(t, nullptr) << name;
  return t;
}

// An empty list counts as not shown: all_of is true on an empty range, which would let a model
// without renderers pass.
bool AllShown(const std::vector<Renderer*>& rs, bool shown) {
  return !rs.empty() && std::all_of(rs.begin(), rs.end(), [shown](Renderer* r) { return r->enabled() == shown; });
}

// Orders by address. The order means nothing in itself; it only lets two vectors be compared as
// sets. The argument is a copy, so the caller's list keeps its own order.
std::vector<Renderer*> Sorted(std::vector<Renderer*> v) {
  std::sort(v.begin(), v.end());
  return v;
}

/// Every renderer of the stage that is switched on, sorted.
std::vector<Renderer*> Shown(const UnitRenderer& r) {
  std::vector<Renderer*> out;
  for (Renderer* x : r.gameObject().GetComponentsInChildren<Renderer>(true))
    if (x->enabled()) out.push_back(x);
  return Sorted(out);
}

// Duplicates are kept, so a renderer that belonged to both lists would stand twice in the result
// and upset a comparison with Shown.
std::vector<Renderer*> Concat(std::vector<Renderer*> a, const std::vector<Renderer*>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return Sorted(a);
}

// On a miss the failure is recorded and the first mech is returned, because a reference must refer
// to something. The stage therefore needs at least one mech.
const UnitRenderer::BaseElement& MechOf(const UnitRenderer& r, const char* platform) {
  for (const auto& m : r.mechs)
    if (m.element.technology->name == platform) return m;
  ADD_FAILURE() << platform;
  return r.mechs.front();
}

// Falls back to the first weapon in the same way as MechOf. The result points into the children
// vector, so it must not be held while that vector changes.
const UnitRenderer::Element& ChildOf(const UnitRenderer::BaseElement& m, const char* weapon) {
  for (const auto& c : m.children)
    if (c.technology->name == weapon) return c;
  ADD_FAILURE() << weapon;
  return m.children.front();
}

TEST(UnitRendererTest, EachRequestShowsExactlyItsModels) {
  engine::World world;
  UnitRenderer* r = content::models::BuildUnitRenderer(world, Set());
  EXPECT_TRUE(Shown(*r).empty()) << "nothing shows until asked for";
  // Every building of the content, the turret and the station included; every platform with every weapon.
  EXPECT_EQ(r->buildings.size(), 12u);
  // This one stops the test, since MechOf below reads the front of the list when a name is not
  // found.
  ASSERT_EQ(r->mechs.size(), 5u);
  for (const auto& m : r->mechs) EXPECT_EQ(m.children.size(), 5u) << m.element.technology->name;
  for (Renderer* x : world.FindObjectsOfType<Renderer>())
    EXPECT_EQ(x->gameObject().layer(), ICON_STAGE_LAYER) << x->gameObject().name();

  const auto* depot = Tech<BuildingTechnology>("Depot");
  r->RenderBuilding(depot, nullptr);
  const auto& depotElement = *std::find_if(r->buildings.begin(), r->buildings.end(),
                                           [depot](const auto& e) { return e.technology == depot; });
  EXPECT_EQ(Shown(*r), Sorted(depotElement.renderers));

  const auto& legs = MechOf(*r, "Legs");
  // Even with a null target the request leaves its choice of renderers switched on, and that is
  // what Shown reads afterwards.
  r->RenderMech(Tech<PlatformTechnology>("Legs"), Tech<WeaponTechnology>("Laser"), nullptr);
  EXPECT_EQ(Shown(*r), Concat(legs.element.renderers, ChildOf(legs, "Laser").renderers));

  // A weapon with no model under the platform leaves the bare platform; an unknown platform shows nothing.
  r->RenderMech(Tech<PlatformTechnology>("Legs"), nullptr, nullptr);
  // The laser from the request before must have been switched off again, not merely left out of
  // this one.
  EXPECT_EQ(Shown(*r), Sorted(legs.element.renderers));
  r->RenderMech(nullptr, Tech<WeaponTechnology>("Laser"), nullptr);
  EXPECT_TRUE(Shown(*r).empty());

  r->RenderRallyPoint(nullptr);
  EXPECT_EQ(Shown(*r), Sorted(r->rallyPoint.renderers));
  // The comparison above would also hold for two empty lists; AllShown fails on an empty one.
  EXPECT_TRUE(AllShown(r->rallyPoint.renderers, true));
}

TEST(UnitRendererTest, ColourSchemesByFactionIdAndAnIdOutsideKeepsTheMaterials) {
  engine::World world;
  UnitRenderer* r = content::models::BuildUnitRenderer(world, Set());
  const auto& schemes = content::FactionColors::Default().Materials(content::FactionColors::Role::Main);
  ASSERT_GE(schemes.size(), 2u);
  // Gathers the renderers whether or not they are switched on, because Init has to recolour the
  // hidden models too.
  auto all = [r] {
    std::vector<Renderer*> out = r->rallyPoint.renderers;
    for (const auto& b : r->buildings) out = Concat(out, b.renderers);
    for (const auto& m : r->mechs) {
      out = Concat(out, m.element.renderers);
      for (const auto& c : m.children) out = Concat(out, c.renderers);
    }
    return out;
  };
  // Starting from scheme 1 rather than 0 makes a fallback to the first scheme visible in the loop
  // below.
  r->Init(1);
  for (Renderer* x : all()) ASSERT_EQ(x->sharedMaterial(), schemes[1]) << x->gameObject().name();
  // With n schemes the valid ids are 0 to n - 1, so this tries the first id past the end, one far
  // past it and one before the start.
  for (int outside : {static_cast<int>(schemes.size()), 99, -1}) {
    r->Init(outside);
    for (Renderer* x : all()) ASSERT_EQ(x->sharedMaterial(), schemes[1]) << outside;
  }
}

TEST(TechnologyRendererTest, AnElementPerTechnologyActivatedAlone) {
  engine::World world;
  TechnologyRenderer* r = content::models::BuildTechnologyRenderer(world, Set());
  EXPECT_EQ(r->elements.size(), Set().technologies().size()) << "every technology has a model";
  for (const auto& e : r->elements) EXPECT_FALSE(e.gameObject->activeSelf());
  // An upgrade shows the part it improves; the rest show their own model.
  EXPECT_EQ(content::models::TechnologyModels(*Tech<UpgradeTechnology>("LegsServos")), std::vector<std::string>{"Legs"});
  EXPECT_EQ(content::models::TechnologyModels(*Tech<BuildingTechnology>("RocketLab")),
            std::vector<std::string>{"RocketLab"});
  // Held as the base type so that it can be compared by address with the technology of each
  // element.
  const Technology* servos = Tech<UpgradeTechnology>("LegsServos");
  r->RenderTechnology(servos, nullptr);
  for (const auto& e : r->elements) EXPECT_EQ(e.gameObject->activeSelf(), e.technology == servos) << e.technology->name;
  r->Init(2);
  const auto& schemes = content::FactionColors::Default().Materials(content::FactionColors::Role::Main);
  for (const auto& e : r->elements)
    for (Renderer* x : e.renderers) ASSERT_EQ(x->sharedMaterial(), schemes[2]);
  r->Init(-1);
  EXPECT_EQ(r->elements.front().renderers.front()->sharedMaterial(), schemes[2]);
}

TEST(UnitRendererTest, TheBattleSceneHoldsAStageItsCamerasAndSunLeaveAlone) {
  HeadlessBattle battle = scripted::Duel(3);
  battle.drawBattlefield = true;
  // An ASSERT inside the callback leaves only the callback. This flag is set on its last line, so
  // the check after Run also fails if the callback never ran or stopped early.
  bool checked = false;
  battle.prepare = [&checked](engine::World& world) {
    UnitRenderer* r = UnitRenderer::Find();
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(r->rendererCamera->enabled()) << "drawn only when asked";
    auto* camera = world.FindObjectOfType<DynamicCamera>();
    ASSERT_TRUE(camera && camera->gameCamera);
    EXPECT_FALSE(camera->gameCamera->cullingMask & (1u << ICON_STAGE_LAYER));
    int suns = 0;
    for (engine::Light* l : world.FindObjectsOfType<engine::Light>()) {
      const bool stage = l->transform().IsChildOf(&r->transform());
      // The two sides must agree both ways: a light of the stage reaches the icon layer, and a
      // light outside the stage does not.
      EXPECT_EQ((l->cullingMask & (1u << ICON_STAGE_LAYER)) != 0, stage) << l->gameObject().name();
      // Counts the lights outside the stage whose mask holds bit 0, the bit of layer 0.
      suns += !stage && (l->cullingMask & 1u);
    }
    EXPECT_EQ(suns, 1) << "the battlefield still brings its sun";
    checked = true;
  };
  // Asks the battle to stop at the first query, as the checks are made in prepare and need no
  // fighting.
  battle.stopRequested = [] { return true; };
  battle.Run();
  EXPECT_TRUE(checked);
}

// --- the pictures -------------------------------------------------------------------

class IconPixelsTest : public enginetest::GlFrameTest {
 protected:
  void SetUp() override {
    GlFrameTest::SetUp();
    // A skip in the base SetUp returns only from that function, so it has to be tested here before
    // anything is built.
    if (IsSkipped()) return;
    stage = content::models::BuildUnitRenderer(world, Set());
    stage->Init(0);
  }

  static std::shared_ptr<engine::RenderTexture> Texture() { return std::make_shared<engine::RenderTexture>(96); }
  static std::vector<uint8_t> Pixels(engine::RenderTexture& t) {
    t.ReadPixels();
    return t.pixels();
  }
  /// Pixels something was drawn on (not left transparent).
  static int Covered(const std::vector<uint8_t>& rgba) {
    int n = 0;
    // Alpha is the fourth byte of each pixel, at 3, 7, 11 and so on. A 96 by 96 picture gives at
    // most 9216.
    for (size_t i = 3; i < rgba.size(); i += 4) n += rgba[i] != 0;
    return n;
  }

  UnitRenderer* stage = nullptr;
};

TEST_F(IconPixelsTest, OneBuildingRenderedTwiceGivesTheSamePicture) {
  const auto* factory = Tech<BuildingTechnology>("Factory");
  auto first = Texture(), between = Texture(), second = Texture();
  stage->RenderBuilding(factory, first);
  // Drawing a mech in between forces the stage to switch models, so the second factory picture
  // depends on the stage putting everything back.
  stage->RenderMech(Tech<PlatformTechnology>("Tracks"), Tech<WeaponTechnology>("Cannon"), between);
  stage->RenderBuilding(factory, second);
  const std::vector<uint8_t> a = Pixels(*first), b = Pixels(*second), c = Pixels(*between);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  const int covered = Covered(a);
  // The bounds work out at 1843 and 8294 of the 9216 pixels.
  EXPECT_GT(covered, 96 * 96 / 5) << "the model fills a good part of the picture";
  EXPECT_LT(covered, 96 * 96 * 9 / 10) << "around it the picture stays transparent";
  EXPECT_EQ(a[3], 0) << "a corner is clear";
}

TEST_F(IconPixelsTest, AWeaponWithoutAModelOnThePlatformLeavesTheBarePlatform) {
  const auto* wheels = Tech<PlatformTechnology>("Wheels");
  const auto* rockets = Tech<WeaponTechnology>("Rockets");
  // The stage's Wheels carry no rockets.
  for (auto& m : stage->mechs)
    if (m.element.technology == wheels)
      std::erase_if(m.children, [rockets](const UnitRenderer::Element& e) {
        if (e.technology != rockets) return false;
        // Once its element is erased the stage no longer lists these renderers, so they are
        // switched off first.
        for (Renderer* r : e.renderers) r->SetEnabled(false);
        return true;
      });
  auto bare = Texture(), asked = Texture(), armed = Texture();
  stage->RenderMech(wheels, nullptr, bare);
  // The gatling is drawn before the rockets are asked for, so a weapon left on from the last
  // request would spoil the comparison with the bare platform.
  stage->RenderMech(wheels, Tech<WeaponTechnology>("Gatling"), armed);
  stage->RenderMech(wheels, rockets, asked);
  const std::vector<uint8_t> platform = Pixels(*bare), withGun = Pixels(*armed), shown = Pixels(*asked);
  EXPECT_EQ(shown, platform);
  EXPECT_GT(Covered(platform), 500) << "the platform is drawn";
  // Shows that a weapon does change the picture, without which the equality above would prove
  // little.
  EXPECT_NE(withGun, platform);
}

}  // namespace
