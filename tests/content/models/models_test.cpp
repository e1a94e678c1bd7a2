// The model kit and the models: faces look outward with clockwise fronts,
// meshes are sound and within their caps, every template of every faction
// carries the named parts its units read, with looks and without.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "battle/technology/TechnologySet.h"
#include "battle/units/BuildingContainer.h"
#include "battle/units/HitController.h"
#include "battle/units/MechComponent.h"
#include "battle/units/Turret.h"
#include "content/battle/MapTemplates.h"
#include "content/content_paths.h"
#include "content/models/models.h"
#include "content/models/unit_looks.h"
#include "content/units/unit_settings.h"
#include "content/units/unit_templates.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "foundation/SceneResources.h"
#include "map/ControlPoint.h"
#include "map/MineralPoint.h"

namespace models = content::models;
using engine::GameObject;
using engine::Mesh;
using engine::Transform;
using engine::Vector3;

namespace {

/// Every triangle's stored normal agrees with its clockwise winding, and indices stay in range.
void ExpectSound(const Mesh& m) {
  SCOPED_TRACE(m.name);
  const auto& v = m.vertices();
  const auto& t = m.triangles();
  ASSERT_FALSE(t.empty());
  ASSERT_EQ(t.size() % 3, 0u);
  // Normals and colours run parallel to the vertices; the loop below reads a normal with a vertex
  // index.
  ASSERT_EQ(m.normals().size(), v.size());
  ASSERT_EQ(m.colors().size(), v.size());
  for (size_t i = 0; i < t.size(); i += 3) {
    // The three indices are checked before they are used to read vertices.
    ASSERT_LT(t[i], v.size());
    ASSERT_LT(t[i + 1], v.size());
    ASSERT_LT(t[i + 2], v.size());
    // For the corners (0,0,0), (0,1,0), (1,0,0) this gives (0,0,-1), towards a viewer at negative
    // z who has x to the right and y up and sees the corners run clockwise. A triangle without
    // area gives zero and fails the strict test below.
    const Vector3 face = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
    // Only the side is compared, not the exact direction, so normals smoothed across a curved
    // surface pass as long as they lean the same way as the face.
    for (int k = 0; k < 3; ++k) ASSERT_GT(Vector3::Dot(face, m.normals()[t[i + k]]), 0) << "triangle " << i / 3;
  }
  for (const Vector3& n : m.normals()) ASSERT_NEAR(n.magnitude(), 1, 1e-4f);
}

TEST(MeshBuilderTest, EveryPrimitiveFacesOutwardAndWindsClockwise) {
  // Convex primitives: each face's normal points away from the primitive's centre,
  // also when placed turned and stretched.
  struct Case {
    const char* name;
    Vector3 centre;
    std::function<void(models::MeshBuilder&)> build;
    int triangles;
  };
  // The counts follow from the shapes. A bevelled box has 12 triangles on its faces, 24 along its
  // edges and 8 at its corners, 44 in all. A cylinder of 8 sides has 16 around it and 6 in each
  // cap, since a cap of n corners takes n - 2. The cone closes to a point, so it has 6 sides and
  // one cap of 4, while the frustum has 12 and two caps.
  const std::vector<Case> cases{
      {"box", {0, 0, 0}, [](auto& b) { b.Box({0, 0, 0}, {1, 2, 3}, models::Paint::Team()); }, 12},
      {"bevel", {0, 0.5f, 0}, [](auto& b) { b.Bevel({0, 0.5f, 0}, {2, 1, 2}, 0.2f, models::Paint::Metal()); }, 44},
      {"wedge", {0, 0.5f, 0}, [](auto& b) { b.Prism({0, 0, 0}, 1, 1, 3, models::Paint::Metal()); }, 8},
      {"cylinder", {0, 1, 0}, [](auto& b) { b.Cylinder({0, 0, 0}, 0.5f, 2, 8, models::Paint::Metal()); }, 28},
      {"cone", {0, 0.3f, 0}, [](auto& b) { b.Cone({0, 0, 0}, 1, 0, 1, 6, models::Paint::Metal()); }, 10},
      {"frustum", {0, 0.5f, 0}, [](auto& b) { b.Cone({0, 0, 0}, 1, 0.5f, 1, 6, models::Paint::Metal()); }, 20},
      {"lathe", {0, 0.5f, 0},
       [](auto& b) { b.Lathe({{0, 0}, {0.5f, 0.2f}, {0.4f, 0.8f}, {0, 1}}, 6, models::Paint::Metal()); }, 24},
      {"extrusion", {0, 0.4f, 0},
       [](auto& b) { b.Extrude({{-1, 0}, {-0.6f, 0.8f}, {0.6f, 0.8f}, {1, 0}}, -0.5f, 0.5f, models::Paint::Team()); },
       12},
      {"placed box", {1, 2, 3},
       [](auto& b) {
         // The box is centred on the local origin, so the move alone decides its centre, (1,2,3),
         // whatever the turn and stretch. The uneven stretch matters for the normals, which must
         // still have unit length and agree with the winding.
         b.Push({1, 2, 3}, {30, 45, 10}, {2, 0.5f, 1});
         b.Box({0, 0, 0}, {1, 1, 1}, models::Paint::Team());
         b.Pop();
       },
       12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    models::MeshBuilder b;
    c.build(b);
    auto mesh = b.Finish(c.name);
    // A failed ASSERT in ExpectSound returns only from that function, so the count and the
    // direction are still checked for this case.
    ExpectSound(*mesh);
    EXPECT_EQ(mesh->triangles().size() / 3, static_cast<size_t>(c.triangles));
    const auto& v = mesh->vertices();
    const auto& t = mesh->triangles();
    for (size_t i = 0; i < t.size(); i += 3) {
      // The middle of the triangle lies on its face. Seen from a point inside a convex body it
      // lies on the outer side, so the dot product with an outward normal is positive.
      const Vector3 mid = (v[t[i]] + v[t[i + 1]] + v[t[i + 2]]) * (1.0f / 3);
      // One corner's normal is enough here, because ExpectSound has already held all three against
      // the winding.
      EXPECT_GT(Vector3::Dot(mesh->normals()[t[i]], mid - c.centre), 0) << "triangle " << i / 3 << " looks inward";
    }
  }
}

TEST(ModelsTest, EveryModelIsSoundAndWithinItsCap) {
  std::set<std::string> seen;
  for (const std::string& name : models::Names()) {
    SCOPED_TRACE(name);
    const models::Model* m = models::Find(name);
    // Stops the test on a name without a model, as the pointer is read from here on.
    ASSERT_NE(m, nullptr);
    // The second value of insert is false when the name is already in the set.
    EXPECT_TRUE(seen.insert(name).second) << "listed twice";
    ASSERT_GT(m->meshCount(), 0);
    for (const models::ModelPart& p : m->parts)
      if (p.mesh) ExpectSound(*p.mesh);
    // Each listed model is held to the building cap, whatever its kind; mech pairs and small
    // objects are then checked against limits of their own.
    EXPECT_LE(m->triangleCount(), models::BUILDING_TRIANGLES);
    EXPECT_LE(m->meshCount(), 7) << "every mesh of a model is a draw call of its own kind";
  }
  // An unknown name gives null, so callers can test for a missing model.
  EXPECT_EQ(models::Find("NoSuchModel"), nullptr);
  // A mech is a platform and a weapon; small objects stay small.
  for (const char* platform : {"Wheels", "Tracks", "Aircraft", "Legs", "Raider"})
    for (const char* weapon : {"Gatling", "Cannon", "Rockets", "Laser", "Plasma"})
      EXPECT_LE(models::Find(platform)->triangleCount() + models::Find(weapon)->triangleCount(), models::MECH_TRIANGLES)
          << platform << " with " << weapon;
  for (const char* small : {"Drone", "RepairDrone", "CrystalFull", "RallyPoint", "Crab", "Desert.Obstacle1"})
    EXPECT_LE(models::Find(small)->triangleCount(), models::SMALL_TRIANGLES) << small;
  // Buildings fit their 3 by 3 cells, the pirates' station its larger plot.
  for (const char* building : {"Refinery", "Factory", "Depot", "Armory", "TracksLab", "CannonLab", "Turret", "Airport",
                               "MechLab", "RocketLab", "LaserLab"}) {
    const engine::Bounds b = models::Find(building)->bounds();
    EXPECT_LE(b.size().x, 3.0f) << building;
    EXPECT_LE(b.size().z, 3.0f) << building;
    // The ground lies at y = 0, and a model may reach no more than 0.01 below it.
    EXPECT_GE(b.min().y, -0.01f) << building << " sinks into the ground";
  }
  EXPECT_EQ(models::CrabSkins().size(), 3u);
  for (int s = 0; s < 3; ++s) {
    // The settings hold only names, so each one has to lead to a model that exists.
    for (const std::string& n : models::SettingProps(s)) EXPECT_NE(models::Find(n), nullptr) << n;
    for (const std::string& n : models::SettingObstacles(s)) EXPECT_NE(models::Find(n), nullptr) << n;
  }
}

TEST(ModelsTest, DebrisPiecesAreDirectChildrenWhereThePartsStand) {
  engine::World world;
  GameObject* holder = world.CreateObject("holder");
  models::BuildOptions options;
  const models::Model& turret = *models::Find("Turret");
  // Naming the head takes that part alone. The group itself stands where the head was, which
  // leaves the piece at zero inside it.
  GameObject* gun = models::BuildDebris(turret, holder->transform(), options, "Head", "GunDebris");
  EXPECT_EQ(gun->name(), "GunDebris");
  ASSERT_EQ(gun->transform().childCount(), 1);
  EXPECT_EQ(gun->transform().GetChild(0)->localPosition(), Vector3::zero()) << "the head is the group's origin";
  // The counterpart of the gun: here the head is the part to leave out, and the one piece that
  // remains is the body.
  GameObject* base = models::BuildDebris(turret, holder->transform(), options, {}, "Debris", "Head");
  ASSERT_EQ(base->transform().childCount(), 1);
  EXPECT_EQ(base->transform().GetChild(0)->gameObject().name(), "Model");
  GameObject* all = models::BuildDebris(*models::Find("Legs"), holder->transform(), options);
  // Every meshed part but the ground shadow, each right under the group, at its place in the model.
  ASSERT_EQ(all->transform().childCount(), 3);
  for (Transform* piece : all->transform().children()) {
    // The pieces are flat, with none hanging under another, so each can move on its own.
    EXPECT_EQ(piece->childCount(), 0);
    EXPECT_NE(piece->gameObject().GetComponent<engine::MeshRenderer>(), nullptr);
  }
  EXPECT_EQ(all->transform().Find("LeftLeg")->localPosition(), (Vector3{-0.52f, 1.0f, 0}));
}

TEST(ModelsTest, AModelFitsOntoTheNamedPointsATemplateAlreadyHas) {
  engine::World world;
  GameObject* root = world.CreateObject("turret");
  GameObject* head = GameObject::Create("Head", &root->transform());
  head->transform().SetLocalPosition({0, 2, 0});  // a template's own figure for its head
  // A position that is plainly wrong, so the check at the end can tell that the model moved the
  // point.
  GameObject::Create("FirePoint0", &head->transform())->transform().SetLocalPosition({5, 5, 5});
  models::BuildOptions options;
  // Only the head is named here. Its own position is kept, but the points below it still take
  // theirs from the model.
  options.keepPlacement = {"Head"};
  const models::Model& turret = *models::Find("Turret");
  models::BuildModel(turret, root->transform(), options);
  int heads = 0;
  for (Transform* c : root->transform().children()) heads += c->gameObject().name() == "Head" ? 1 : 0;
  EXPECT_EQ(heads, 1) << "the head is reused, not made twice";
  EXPECT_EQ(head->transform().localPosition(), (Vector3{0, 2, 0})) << "the template's frame keeps its place";
  // The fire point moves to the model's muzzle, which rides on the head.
  const models::ModelPart& muzzle = turret.parts[static_cast<size_t>(turret.Find("FirePoint0"))];
  // The muzzle's position is relative to the head, so it holds although the head stands at the
  // template's height and not the model's.
  EXPECT_EQ(head->transform().Find("FirePoint0")->localPosition(), muzzle.position);
  // The object that was already there receives the mesh, not only its children.
  EXPECT_NE(head->GetComponent<engine::MeshRenderer>(), nullptr);
}

// --- the templates ---

class TemplateModelsTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    // The switch is set first, so whatever the test builds afterwards is made under one setting.
    models::SetLooks(GetParam());
    std::string error;
    set = content::LoadTechnologies(&error);
    ASSERT_TRUE(set) << error;
    world.CreateObject("SceneResources")->AddComponent<SceneResources>();
    world.CreateObject("HitController")->AddComponent<HitController>();
  }
  // The switch outlives the fixture, so it is put back on for the tests that run next.
  void TearDown() override { models::SetLooks(true); }

  /// The transform at a path of names ("Model/Piston0") under t; fails the test when missing.
  static Transform* At(Transform& t, const std::string& path) {
    Transform* at = &t;
    size_t from = 0;
    while (at && from <= path.size()) {
      // For "Model/Piston0" the first turn finds the slash at 5, steps to Model and goes on from
      // 6. The second finds no slash, steps to Piston0 and stops. A name that is not found ends
      // the walk with null.
      size_t slash = path.find('/', from);
      at = at->Find(path.substr(from, slash == std::string::npos ? std::string::npos : slash - from));
      if (slash == std::string::npos) break;
      from = slash + 1;
    }
    EXPECT_NE(at, nullptr) << t.gameObject().name() << " has no " << path;
    return at;
  }
  /// With looks, something is drawn in the faction's colours; without, nothing at all.
  void ExpectLooks(GameObject& g, const std::string& faction) {
    auto renderers = g.GetComponentsInChildren<engine::Renderer>(true);
    if (!GetParam()) {
      EXPECT_TRUE(renderers.empty()) << g.name() << " draws without looks";
      return;
    }
    ASSERT_FALSE(renderers.empty()) << g.name() << " draws nothing";
    bool owned = false;
    // One renderer in the faction's main material is enough; the others may wear any material, and
    // one without a material is passed over.
    for (engine::Renderer* r : renderers)
      owned |= r->sharedMaterial() && r->sharedMaterial()->name == faction + ".Main";
    EXPECT_TRUE(owned) << g.name() << " shows no " << faction << " colours";
  }

  engine::World world;
  std::unique_ptr<TechnologySet> set;
};

TEST_P(TemplateModelsTest, EveryTemplateOfEveryFactionHasTheNamedPartsItsUnitsRead) {
  content::UnitSettings unitSettings;
  std::string error;
  ASSERT_TRUE(content::LoadUnitSettings(unitSettings, &error)) << error;
  for (const auto& faction : set->factions()) {
    SCOPED_TRACE(faction.name);
    auto t = content::UnitTemplates::Make(faction);
    ASSERT_TRUE(t);
    for (const engine::Template& bt : t->buildings) {
      // An entry without a build function has nothing to instantiate.
      if (!bt.build) continue;
      GameObject* g = world.Instantiate(bt);
      SCOPED_TRACE(bt.name);
      At(g->transform(), "Model");
      // Takes what follows the first dot, so "X.Refinery" gives "Refinery". Without a dot, npos +
      // 1 wraps round to 0 and the whole name is kept.
      const std::string kind = bt.name.substr(bt.name.find('.') + 1);
      if (kind == "Refinery")
        for (int i = 0; i < 3; ++i) At(g->transform(), "Model/Piston" + std::to_string(i));
      if (kind == "Station") At(g->transform(), "Model/Rotor");
      if (kind == "Turret") {
        auto* turret = g->GetComponent<Turret>();
        // The turret must hold the very transform that is found by name; a pointer to some other
        // object would not do.
        ASSERT_EQ(turret->weaponElement, At(g->transform(), "Head"));
        for (int i = 0; i < 2; ++i) {
          // The fire points and beam starts hang under the head, so they turn with it.
          At(g->transform(), "Head/FirePoint" + std::to_string(i));
          At(g->transform(), "Head/BeamStart" + std::to_string(i));
        }
      }
      ExpectLooks(*g, faction.name);
    }
    for (size_t p = 0; p < t->platforms.size(); ++p) {
      GameObject* g = world.Instantiate(t->platforms[p]);
      SCOPED_TRACE(t->platforms[p].name);
      const std::string kind = t->platforms[p].name.substr(t->platforms[p].name.find('.') + 1);
      // The shadow's place depends on the kind: the aircraft has it beside Model, the legs inside
      // Model.
      if (kind == "Aircraft") {
        At(g->transform(), "Model/Engine0");
        At(g->transform(), "Model/Engine1");
        At(g->transform(), "Model/WeaponRoot");
        At(g->transform(), "Shadow");
      } else if (kind == "Legs") {
        At(g->transform(), "Model/LeftLeg/LeftFoot");
        At(g->transform(), "Model/RightLeg/RightFoot");
        At(g->transform(), "Model/Shadow");
      } else {
        At(g->transform(), "Model/Mark0");
        At(g->transform(), "Model/Mark1");
      }
      if (GetParam()) {
        auto* c = g->GetComponent<MechComponent>();
        EXPECT_FALSE(c->schemesRenderers.empty());
        EXPECT_EQ(c->colorSchemes.size(), set->factions().size()) << "one colour per faction id";
      }
      ExpectLooks(*g, faction.name);
      // The weapon lists run parallel to the platforms, so entry p holds the weapons made for
      // platform p.
      for (const engine::Template& wt : t->weapons[p]) {
        GameObject* w = world.Instantiate(wt);
        SCOPED_TRACE(wt.name);
        // This takes what follows the last dot, where the kinds above use the first, so a name
        // with more parts, such as "A.B.Laser", still gives "Laser".
        const std::string weapon = wt.name.substr(wt.name.rfind('.') + 1);
        Transform* root = At(w->transform(), "Root");
        // The settings decide how many points there must be. With 2, FirePoint0 and FirePoint1
        // have to exist and FirePoint2 must not.
        const int points = unitSettings.Weapon(weapon).firePoints;
        for (int i = 0; i < points; ++i) At(*root, "FirePoint" + std::to_string(i));
        EXPECT_EQ(root->Find("FirePoint" + std::to_string(points)), nullptr) << "a fire point too many";
        if (weapon == "Gatling" || weapon == "Cannon")
          for (int i = 0; i < 2; ++i) At(*root, "Barrel" + std::to_string(i) + "/Muzzle" + std::to_string(i));
        if (weapon == "Laser") At(*root, "BeamStart0");
        // The weapon still stands at its platform's mount height.
        EXPECT_FLOAT_EQ(root->localPosition().y, kind == "Aircraft" ? 0 : g->GetComponent<MechPlatform>()->pivot.y);
        ExpectLooks(*w, faction.name);
      }
    }
    GameObject* drone = world.Instantiate(t->drone);
    At(drone->transform(), "Model/Hands/Mineral");
    At(drone->transform(), "Model/BeamStart0");
    ExpectLooks(*drone, faction.name);
    GameObject* crate = world.Instantiate(t->crate);
    auto* c = crate->GetComponent<BuildingContainer>();
    EXPECT_EQ(c->viewTransform, At(crate->transform(), "View"));
    EXPECT_EQ(c->shadowTransform, At(crate->transform(), "Shadow"));
    At(crate->transform(), "View/Lid");
    for (int i = 0; i < 4; ++i) At(crate->transform(), "View/Wall" + std::to_string(i));
    // The list is empty exactly when looks are off.
    EXPECT_EQ(c->schemesRenderers.empty(), !GetParam());
    ExpectLooks(*crate, faction.name);
  }
}

TEST_P(TemplateModelsTest, MapObjectsCarryTheirBeaconAndCrystalStages) {
  GameObject* point = world.Instantiate(content::ControlPointTemplate());
  At(point->transform(), "Beacon");
  // The beacon's transform is there in both modes, but the view exists only with looks.
  EXPECT_EQ(point->GetComponent<ControlPoint>()->view != nullptr, GetParam());
  GameObject* field = world.Instantiate(content::MineralPointTemplate());
  auto* mineral = field->GetComponent<MineralPoint>();
  ASSERT_FALSE(mineral->crystals.empty());
  for (MineralPoint::Crystal& c : mineral->crystals) {
    Transform* shown = At(*c.transform, "Crystal");
    // Without looks a crystal keeps its transform and has no mesh to change, so the rest of the
    // loop is left out.
    ASSERT_EQ(c.meshFilter != nullptr, GetParam());
    if (!GetParam()) continue;
    // A mined-out crystal shows the last stage's mesh.
    c.meshFilter->SetMesh(static_cast<int>(c.meshes.size()) - 1);
    // The meshes are compared by address: the crystal shares the model's mesh and does not hold a
    // copy.
    EXPECT_EQ(shown->gameObject().GetComponent<engine::MeshFilter>()->sharedMesh,
              models::Find(models::CrystalStages().back())->parts.front().mesh);
  }
}

// Runs each test of the fixture twice, with looks off and on, and names the two runs after the
// setting.
INSTANTIATE_TEST_SUITE_P(LooksOnAndOff, TemplateModelsTest, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "WithLooks" : "WithoutLooks"; });

}  // namespace
