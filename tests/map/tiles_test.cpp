// Tiles: neighbourhood masks, the schemes' tables, variants per setting, the
// authored tile set, and the renderer that puts a tile on every cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "content/content_paths.h"
#include "content/tiles/TileSets.h"
#include "engine/core/random.h"
#include "engine/physics/physics.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "map/Map.h"
#include "map/MapData.h"
#include "map/MapRenderer.h"
#include "map/TileSchemesLoader.h"
#include "map/Tiles.h"

using namespace engine;
using MaskType = TileMask::MaskType;

namespace {

// Entry k stands for bit 1 << k of a neighbourhood mask, so the centre, entry 4, is 16, and
// entries 3 and 5 are the west and east neighbours. The string must have nine characters. A '?'
// leaves its bit free, and GenerateMasks then lists the masks that fit, doubling their number for
// each free entry.
TileMask Pattern(const std::string& nine) {  // entry k is nine[k]: '#', '.', '?'
  TileMask m;
  for (size_t k = 0; k < 9; ++k)
    m.maskScheme[k] = nine[k] == '#' ? MaskType::Ground : nine[k] == '.' ? MaskType::LowGround : MaskType::Anything;
  m.GenerateMasks();
  return m;
}

TEST(TileMaskTest, GeneratesTheGroundBitsWithEveryCombinationOfTheFreeOnes) {
  struct Case {
    const char* pattern;
    size_t count;
    int smallest, largest;
  } cases[] = {
      {"?.?.#.?.?", 16, 16, 16 + 1 + 4 + 64 + 256},           // corners free: 16 masks
      {"?.?.#.??#", 16, 16 + 256, 16 + 256 + 1 + 4 + 64 + 128},  // still four free entries
      {"?.?.#.???", 32, 16, 16 + 1 + 4 + 64 + 128 + 256},     // five free entries: 32
      {"#########", 1, 511, 511},                              // props: only the full neighbourhood
      {".........", 1, 0, 0},
  };
  for (const Case& c : cases) {
    TileMask m = Pattern(c.pattern);
    // The set drops duplicates and sorts. Equal sizes of set and list therefore prove that no mask
    // was listed twice, and the set's two ends are the smallest and largest mask.
    std::set<int> unique(m.masks.begin(), m.masks.end());
    EXPECT_EQ(m.masks.size(), c.count) << c.pattern;
    EXPECT_EQ(unique.size(), c.count) << c.pattern;
    EXPECT_EQ(*unique.begin(), c.smallest) << c.pattern;
    EXPECT_EQ(*unique.rbegin(), c.largest) << c.pattern;
    for (int mask : m.masks)
      for (int k = 0; k < 9; ++k) {
        if (c.pattern[k] == '#') {
          EXPECT_TRUE(mask & (1 << k)) << c.pattern << " " << mask;
        }
        if (c.pattern[k] == '.') {
          EXPECT_FALSE(mask & (1 << k)) << c.pattern << " " << mask;
        }
      }
  }
  TileMask again = Pattern("?.?.#.?.?");
  // Without a fresh start the list would hold the 16 masks twice, 32 in all.
  again.GenerateMasks();  // regenerating starts afresh
  EXPECT_EQ(again.masks.size(), 16u);
}

// A world with a spawner whose one scheme holds the given elements.
struct SpawnerFixture {
  // Declared first because the spawner's initializer uses it, and members are built in order of
  // declaration and destroyed in reverse.
  World world;
  TileSpawner* spawner = world.CreateObject("Tiles")->AddComponent<TileSpawner>();
  std::shared_ptr<Mesh> own = std::make_shared<Mesh>("own");
  // The lambda captures this, and elements keep the address of the template, so a fixture has to
  // stay where it was built and outlive the spawning done with it.
  Template tile{"Tile", [this](GameObject& root) {
    root.AddComponent<MeshFilter>()->sharedMesh = own;
    root.AddComponent<MeshRenderer>();
  }};
  // Puts one scheme into the slot of its kind, replacing an earlier one. The table is grown to its
  // full size first, so the kinds a test does not set hold null pointers, and the spawner has to
  // cope with those.
  void Scheme(SchemeType type, std::vector<TileSchemes::Element> elements) {
    if (spawner->tileSchemes.size() < SCHEME_TYPES) spawner->tileSchemes.resize(SCHEME_TYPES);
    auto s = std::make_shared<TileSchemes>();
    s->elements = std::move(elements);
    spawner->tileSchemes[static_cast<size_t>(type)] = s;
  }
  TileSchemes::Element Element(const std::string& nine, bool rotatable = false) {
    TileSchemes::Element e;
    e.prefab = &tile;
    e.mask = Pattern(nine);
    e.rotatable = rotatable;
    // A rotation other than zero lets a test tell a tile that kept its template's rotation from
    // one that was reset.
    e.prefabRotation = Quaternion::Euler(0, 90, 0);
    return e;
  }
};

TEST(TileSpawnerTest, FindsTheElementOfAMaskAndSpawnsItUnderItself) {
  SpawnerFixture f;
  auto mini = std::make_shared<Mesh>("mini");
  // This pattern needs 2 + 8 + 16 + 32 + 128 and leaves the corners free, so the full mask 511
  // fits it. The second element below differs only in refusing bit 2, so no mask fits both.
  auto fits = f.Element("?#?###?#?");
  fits.miniMapMesh = mini;
  f.Scheme(SchemeType::HighGround, {fits, f.Element("?.?###?#?")});
  CombineInstance entry;
  // The result tells whether a minimap entry was filled in, not whether a tile was made: the
  // second call returns false and still adds a child, as the count of 2 shows.
  EXPECT_TRUE(f.spawner->SpawnTileWithMiniMap(SchemeType::HighGround, 0, 511, {3, 0, 4}, entry));
  EXPECT_EQ(entry.mesh, mini.get());
  EXPECT_EQ(entry.transform.MultiplyPoint3x4({}), Vector3(3, 0, 4));
  // The second element stands, but has no minimap mesh.
  EXPECT_FALSE(f.spawner->SpawnTileWithMiniMap(SchemeType::HighGround, 0, 8 + 16 + 32 + 128, {5, 0, 5}, entry));
  EXPECT_EQ(f.spawner->goTransform().childCount(), 2);
  // No element for the mask, or no scheme for the kind: no tile.
  EXPECT_EQ(f.spawner->SpawnTile(SchemeType::HighGround, 0, 16, {0, 0, 0}), nullptr);
  // The Lift slot exists but is null, because Scheme sized the whole table for HighGround.
  EXPECT_EQ(f.spawner->SpawnTile(SchemeType::Lift, 0, 511, {0, 0, 0}), nullptr);
  EXPECT_EQ(f.spawner->goTransform().childCount(), 2);
  GameObject* t = f.spawner->SpawnTile(SchemeType::HighGround, 0, 511, {1, 0, 1});
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->transform().parent(), &f.spawner->goTransform());
  EXPECT_EQ(t->GetComponentsInChildren<Collider>().size(), 0u);  // tiles carry no colliders
}

TEST(TileSpawnerTest, TurnsDrawOnlyFromTheVisualGenerator) {
  SpawnerFixture f;
  f.Scheme(SchemeType::Sand, {f.Element("#########", true)});
  f.Scheme(SchemeType::Obstacle, {f.Element("#########", false)});
  Random::InitState(5);
  // The first number a generator seeded with 5 gives. If spawning drew from the shared generator
  // even once, its next number at the end of the test would be a later one.
  const uint32_t next = RandomGenerator(5).NextU32();
  std::set<int> turns;
  // If the four turns are equally likely, the chance that forty draws miss one of them is about 4
  // in 100,000.
  for (int i = 0; i < 40; ++i) {
    GameObject* t = f.spawner->SpawnTile(SchemeType::Sand, 0, 511, {});
    turns.insert(Mathf::RoundToInt(t->transform().eulerAngles().y));
    // A tile that may not turn keeps its template's rotation.
    GameObject* o = f.spawner->SpawnTile(SchemeType::Obstacle, 0, 511, {});
    EXPECT_NEAR(o->transform().eulerAngles().y, 90, 1e-3);
  }
  EXPECT_EQ(turns, (std::set<int>{0, 90, 180, 270}));
  EXPECT_EQ(Random::Shared().NextU32(), next);  // the battle's generator saw nothing
}

TEST(TileSettingsTest, AVariantOfTheSettingElseTheTemplatesOwnModel) {
  SpawnerFixture f;
  auto a = std::make_shared<Mesh>("a"), b = std::make_shared<Mesh>("b");
  TileSettings settings;
  // The index is the setting: one variant for setting 0, none for 1, and two for 2.
  settings.elements = {{{a}}, {{}}, {{a, b}}};
  struct Case {
    int setting;
    std::set<const Mesh*> expected;
  } cases[] = {{0, {a.get()}}, {2, {a.get(), b.get()}}, {1, {f.own.get()}},  // no variants: keep the model
               {3, {f.own.get()}}, {-1, {f.own.get()}}};                    // outside the settings either way
  for (const Case& c : cases) {
    std::set<const Mesh*> seen;
    // A single draw could show only one of two variants. With even odds, thirty draws miss one of
    // them about twice in a billion runs.
    for (int i = 0; i < 30; ++i) {
      // A new tile for each draw starts with the template's own mesh, so a variant applied earlier
      // cannot pass for the fallback.
      GameObject* t = f.world.Instantiate(f.tile);
      settings.ApplySetting(c.setting, *t);
      seen.insert(t->GetComponent<MeshFilter>()->sharedMesh.get());
    }
    EXPECT_EQ(seen, c.expected) << "setting " << c.setting;
  }
}

TEST(TileSchemesLoaderTest, RefusesABadElementNamingItAndAMaskTwiceNamingTheMask) {
  // The texts break one rule each, so the whole message can be compared. In the first, A fixes 2 +
  // 8 + 16 + 32 + 128 = 186 and leaves the four corners free; with those set it reaches 511, the
  // only mask of B.
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {R"({"Sand": [{"model": "A", "mask": ["?#?", "###", "?#?"]}, {"model": "B", "mask": ["###", "###", "###"]}],
           "LowGround": [], "HighGround": [], "Lift": [], "Obstacle": [], "Props": []})",
       "t.json: Sand[1].mask takes the neighbourhood 511 (### ### ###) that Sand[0] has already"},
      {R"({"Sand": [{"model": "A", "mask": ["?#?", "#x#", "?#?"]}], "LowGround": [], "HighGround": [], "Lift": [],
           "Obstacle": [], "Props": []})",
       "t.json: Sand[0].mask[1] must be three of '#', '.' and '?'"},
      {R"({"Sand": [], "LowGround": [], "HighGround": [], "Lift": [{"model": "R", "turn": 45, "mask": ["???", "?#?", "???"]}],
           "Obstacle": [], "Props": []})",
       "t.json: Lift[0].turn must be 0, 90, 180 or 270"},
      {R"({"Sand": [], "LowGround": [], "HighGround": [], "Lift": [], "Obstacle": [{"model": "O", "mask": ["???", "?.?", "???"]}],
           "Props": []})",
       "t.json: Obstacle[0].mask has '.' at its centre, so no cell of the kind would ever take it"},
      {R"({"Sand": [], "LowGround": [], "HighGround": [], "Lift": [], "Obstacle": []})", "t.json: Props is missing"},
      {R"({"Sand": [{"model": "A", "mask": ["?#?", "###"]}], "LowGround": [], "HighGround": [], "Lift": [],
           "Obstacle": [], "Props": []})",
       "t.json: Sand[0].mask must hold 3 to 3 items"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(TileSchemesLoader::Parse(c.text, "t.json", &error)) << c.expected;
    EXPECT_EQ(error, c.expected);
  }
  // Built by hand instead of parsed, because the unknown model name is to be refused by
  // MakeTileSchemes, the step that turns the names into tile models.
  TileSchemesFile file;
  TileSchemesFile::Element unknown;
  unknown.model = "NoSuchModel";
  unknown.tileMask = Pattern("#########");
  file.schemes[static_cast<size_t>(SchemeType::Props)].push_back(unknown);
  std::string error;
  EXPECT_FALSE(content::MakeTileSchemes(file, "t.json", &error));
  EXPECT_EQ(error, "t.json: Props[0].model \"NoSuchModel\" is not a tile model");
}

TEST(TileSetTest, EveryNeighbourhoodOfEveryKindHasExactlyOneTile) {
  std::string error;
  auto set = content::LoadTileSchemes(content::Directory(), &error);
  ASSERT_TRUE(set) << error;
  ASSERT_EQ(set->size(), static_cast<size_t>(SCHEME_TYPES));
  for (int kind = 0; kind < SCHEME_TYPES; ++kind) {
    // One counter for each of the 2^9 neighbourhoods, started afresh for each kind, since
    // different kinds may share a mask.
    std::vector<int> count(512, 0);
    for (const auto& e : (*set)[static_cast<size_t>(kind)]->elements) {
      ASSERT_NE(e.prefab, nullptr);
      ASSERT_NE(e.miniMapMesh, nullptr);
      ASSERT_NE(e.settings, nullptr);
      EXPECT_EQ(e.settings->elements.size(), 3u);  // Desert, Barren, Ice
      // A setting without meshes would leave the template's own model in place, so each of the
      // three must offer at least one.
      for (const auto& s : e.settings->elements) EXPECT_FALSE(s.meshes.empty());
      for (int m : e.masks()) ++count[static_cast<size_t>(m)];
    }
    // Of the 512 masks, the 256 that contain bit 16 want one tile; for props only 511 remains. A
    // count of 0 would leave a cell bare, and 2 would mean that two tiles claim the same
    // neighbourhood.
    for (int m = 0; m < 512; ++m) {
      // A cell always matches itself; props take only the full neighbourhood.
      bool wanted = (m & 16) && (kind != static_cast<int>(SchemeType::Props) || m == 511);
      EXPECT_EQ(count[static_cast<size_t>(m)], wanted ? 1 : 0) << SchemeTypeName(static_cast<SchemeType>(kind))
                                                               << " mask " << m;
    }
  }
}

TEST(TileSetTest, TileMeshesAreValidAndFaceOutward) {
  std::string error;
  auto set = content::LoadTileSchemes(content::Directory(), &error);
  ASSERT_TRUE(set) << error;
  // Elements may share a mesh, so the set keeps each one from being checked more than once.
  std::set<const Mesh*> meshes;
  for (const auto& scheme : *set)
    for (const auto& e : scheme->elements)
      for (const auto& s : e.settings->elements)
        for (const auto& m : s.meshes) meshes.insert(m.get());
  for (const Mesh* m : meshes) {
    const auto& v = m->vertices();
    const auto& t = m->triangles();
    ASSERT_EQ(t.size() % 3, 0u) << m->name;
    EXPECT_EQ(m->normals().size(), v.size()) << m->name;
    EXPECT_EQ(m->colors().size(), v.size()) << m->name;
    for (size_t i = 0; i < t.size(); i += 3) {
      // An assertion that ends the test, because the indices are used to read the vertices right
      // after it.
      ASSERT_LT(std::max({t[i], t[i + 1], t[i + 2]}), v.size()) << m->name;
      Vector3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
      // For a = (0, 0, 0), b = (0, 0, 1), c = (1, 0, 0), clockwise seen from above, this gives (0,
      // 1, 0), which points up. It is not normalized: its length is twice the triangle's area, so
      // the limit on front.y below depends on the triangle's size too.
      Vector3 front = Vector3::Cross(b - a, c - a);
      // Clockwise fronts: the winding's normal is the stored one, and nothing faces down.
      EXPECT_GT(Vector3::Dot(front, m->normals()[t[i]]), 0) << m->name << " triangle " << i / 3;
      // Ground, shores, cliffs and ramps face up or away from their cell's middle.
      const bool ground = m->name.find("Obstacle") == std::string::npos && m->name.find("Props") == std::string::npos;
      Vector3 middle = (a + b + c) * (1.0f / 3.0f);
      if (ground) {
        // An upright face passes if its normal points away from the vertical axis through the
        // mesh's origin. A cliff on the east side with front (1, 0, 0) and its middle at x = 0.5
        // gives 0.5, while the same face turned inward gives -0.5.
        EXPECT_TRUE(front.y > 1e-4f || front.x * middle.x + front.z * middle.z > 0) << m->name << " triangle " << i / 3;
      }
      // Ground stays within its cell; rocks and props may lean a little over their neighbours.
      const float reach = ground ? 0.5f + 1e-4f : 0.7f;
      for (Vector3 p : {a, b, c}) {
        EXPECT_LE(std::fabs(p.x), reach) << m->name;
        EXPECT_LE(std::fabs(p.z), reach) << m->name;
      }
    }
  }
}

// A map with a record of its own, drawn by a renderer with a spawner of test schemes.
struct DrawnRecord {
  // Holds the map and the renderer. The spawner fixture below brings a second world of its own, so
  // tiles hang under the spawner there and not in this world.
  World world;
  Map* map = world.CreateObject("Map")->AddComponent<Map>();
  SpawnerFixture tiles;
  MapRenderer* renderer = world.CreateObject("Renderer")->AddComponent<MapRenderer>();
  // The cells that have a tile under the given transform, as rounded x and z. A set makes the
  // comparison independent of the order in which the tiles were spawned.
  std::set<std::pair<int, int>> Tiles(Transform& under) const {
    std::set<std::pair<int, int>> cells;
    for (Transform* t : under.children())
      cells.insert({Mathf::RoundToInt(t->position().x), Mathf::RoundToInt(t->position().z)});
    return cells;
  }
};

TEST(MapRendererTest, NeighboursDecideTheTileAndTheMapEdgeCountsAsUnlike) {
  DrawnRecord d;
  auto mini = std::make_shared<Mesh>(*Meshes::Plane());
  // Only sand gets a minimap mesh, which lets the vertex count at the end count the sand tiles
  // alone.
  auto full = d.tiles.Element("#########");
  full.miniMapMesh = mini;
  d.tiles.Scheme(SchemeType::Sand, {full});
  // A plateau tile that needs its east neighbour, a lift tile that needs its west one.
  d.tiles.Scheme(SchemeType::HighGround, {d.tiles.Element("???.##???")});
  // Plateau and lift count as like each other: at (3, 1) and (4, 1) each is the neighbour the
  // other's pattern asks for, while the sand on their far sides fills the '.' entries.
  d.tiles.Scheme(SchemeType::Lift, {d.tiles.Element("???##.???")});
  d.tiles.Scheme(SchemeType::Props, {d.tiles.Element("#########")});
  d.renderer->tileSpawner = d.tiles.spawner;
  d.renderer->staticChunkSize = 0;
  MapData record(6);
  for (int x = 0; x < 6; ++x)
    for (int y = 0; y < 6; ++y) record.SetTile(x, y, Map::SAND);
  // Water in the corner touches (4, 4) diagonally, so that sand cell has no full neighbourhood and
  // stays without a tile.
  record.SetTile(5, 5, Map::WATER);
  record.SetTile(0, 4, Map::PROPS);  // at the edge, yet a props cell takes the full neighbourhood
  record.SetTile(3, 1, Map::HIGH_GROUND);
  record.SetTile(4, 1, Map::LIFT);
  d.map->SetData(record);
  auto mesh = d.renderer->RenderWithMiniMap(*d.map);

  // The three cells that are not sand. The loop below meets (3, 1) and (4, 1) again, which changes
  // nothing in a set.
  std::set<std::pair<int, int>> expected{{0, 4}, {3, 1}, {4, 1}};
  // Sand whose whole neighbourhood is land and inside the map: not the edge, not next to (5, 5).
  for (int x = 1; x <= 4; ++x)
    for (int y = 1; y <= 4; ++y)
      if (!(x == 4 && y == 4)) expected.insert({x, y});
  EXPECT_EQ(d.Tiles(d.tiles.spawner->goTransform()), expected);
  // One minimap square per sand tile; the others have no minimap mesh.
  EXPECT_EQ(mesh->vertexCount(), 4 * static_cast<int>(expected.size() - 3));
}

TEST(MapRendererTest, DemonstrationColoursASquarePerCellAndMakesNoTiles) {
  DrawnRecord d;
  // This pattern fits any neighbourhood whose centre is set, so ordinary drawing would put a tile
  // on each sand cell. The spawner's child count of 0 below therefore shows that the demonstration
  // skips it.
  d.tiles.Scheme(SchemeType::Sand, {d.tiles.Element("????#????")});
  d.renderer->tileSpawner = d.tiles.spawner;
  d.renderer->demo = true;
  // The tile's value is the index into the colours. High ground lies past the end of the list, so
  // its cell is left out.
  d.renderer->colors = {Color::blue(), Color::yellow()};  // water and sand only
  Template demoTile{"DemoTile", [](GameObject& root) {
    root.AddComponent<MeshFilter>()->sharedMesh = Meshes::Plane();
    auto* tile = root.AddComponent<DemoTile>();
    tile->tileRenderer = root.AddComponent<MeshRenderer>();
    tile->tileRenderer->SetSharedMaterial(std::make_shared<Material>(ShaderKind::Unlit));
  }};
  d.renderer->demoTile = &demoTile;
  MapData record(3);
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y) record.SetTile(x, y, Map::SAND);
  record.SetTile(0, 0, Map::WATER);
  record.SetTile(2, 2, Map::HIGH_GROUND);  // no colour for it
  d.map->SetData(record);
  auto mesh = d.renderer->RenderWithMiniMap(*d.map);
  EXPECT_EQ(mesh->vertexCount(), 0);
  EXPECT_EQ(d.tiles.spawner->goTransform().childCount(), 0);
  // Nine cells less the one without a colour.
  EXPECT_EQ(d.renderer->goTransform().childCount(), 8);
  GameObject* water = d.world.Find("0x0");
  GameObject* sand = d.world.Find("1x2");
  ASSERT_TRUE(water && sand);
  EXPECT_EQ(water->GetComponent<DemoTile>()->color(), Color::blue());
  EXPECT_EQ(sand->GetComponent<DemoTile>()->color(), Color::yellow());
  // Names are x, then y, and the map's y becomes the world's z.
  EXPECT_EQ(sand->transform().position(), Vector3(1, 0, 2));
  EXPECT_EQ(d.world.Find("2x2"), nullptr);
}

}  // namespace
