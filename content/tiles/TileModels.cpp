#include "content/tiles/TileModels.h"

#include "content/models/models.h"

#include <array>
#include <cmath>
#include <functional>
#include <map>

using engine::Color;
using engine::Mesh;
using engine::Vector2;
using engine::Vector3;

namespace content::tiles {
namespace {

// ---------------------------------------------------------------- palettes

struct Palette {
  Color ground, low, lowRim, lowFace, top, topRim, face[4], shore, shoreFace;
};

const Palette& PaletteOf(int setting) {
  static const std::array<Palette, SETTINGS> palettes{{
      // Desert: warm sand, red clay flats, sandstone cliffs.
      {{0.87f, 0.74f, 0.50f, 1}, {0.68f, 0.55f, 0.42f, 1}, {0.58f, 0.46f, 0.35f, 1},
       {0.50f, 0.38f, 0.28f, 1}, {0.88f, 0.62f, 0.40f, 1}, {0.95f, 0.76f, 0.52f, 1},
       {{0.47f, 0.28f, 0.18f, 1}, {0.62f, 0.38f, 0.23f, 1}, {0.72f, 0.46f, 0.29f, 1}, {0.66f, 0.41f, 0.26f, 1}},
       {0.72f, 0.60f, 0.42f, 1}, {0.60f, 0.49f, 0.34f, 1}},
      // Barren: grey dust, dark slate flats, basalt cliffs.
      {{0.58f, 0.55f, 0.50f, 1}, {0.44f, 0.44f, 0.43f, 1}, {0.38f, 0.38f, 0.37f, 1},
       {0.32f, 0.32f, 0.31f, 1}, {0.52f, 0.49f, 0.45f, 1}, {0.64f, 0.61f, 0.56f, 1},
       {{0.24f, 0.23f, 0.22f, 1}, {0.34f, 0.32f, 0.30f, 1}, {0.42f, 0.40f, 0.37f, 1}, {0.37f, 0.35f, 0.33f, 1}},
       {0.47f, 0.45f, 0.41f, 1}, {0.38f, 0.36f, 0.33f, 1}},
      // Ice: snow fields, blue ice flats, glacier cliffs.
      {{0.78f, 0.82f, 0.86f, 1}, {0.56f, 0.68f, 0.80f, 1}, {0.48f, 0.60f, 0.73f, 1},
       {0.40f, 0.52f, 0.66f, 1}, {0.86f, 0.89f, 0.93f, 1}, {0.95f, 0.97f, 1.00f, 1},
       {{0.40f, 0.54f, 0.70f, 1}, {0.54f, 0.68f, 0.82f, 1}, {0.66f, 0.78f, 0.90f, 1}, {0.60f, 0.73f, 0.86f, 1}},
       {0.66f, 0.74f, 0.82f, 1}, {0.52f, 0.62f, 0.72f, 1}},
  }};
  return palettes[static_cast<size_t>(setting)];
}

Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// ---------------------------------------------------------------- mesh building

struct Builder {
  std::vector<Vector3> p, n;
  std::vector<Color> c;

  // Flat-shaded: each triangle has its own vertices and its face normal. The
  // winding is turned when needed so the front faces `outward`.
  void Tri(Vector3 a, Vector3 b, Vector3 d, Color col, Vector3 outward) {
    Vector3 normal = Vector3::Cross(b - a, d - a);
    if (Vector3::Dot(normal, outward) < 0) {
      std::swap(b, d);
      normal = normal * -1.0f;
    }
    normal = normal.normalized();
    for (Vector3 v : {a, b, d}) {
      p.push_back(v);
      n.push_back(normal);
      c.push_back(col);
    }
  }
  void Quad(Vector3 a, Vector3 b, Vector3 d, Vector3 e, Color col, Vector3 outward) {
    Tri(a, b, d, col, outward);
    Tri(a, d, e, col, outward);
  }
  std::shared_ptr<Mesh> Make(const std::string& name) {
    auto m = std::make_shared<Mesh>(name);
    std::vector<uint32_t> idx(p.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<uint32_t>(i);
    m->SetVertices(std::move(p));
    m->SetNormals(std::move(n));
    m->SetColors(std::move(c));
    m->SetTriangles(std::move(idx));
    m->RecalculateBounds();
    return m;
  }
};

// A small deterministic hash for colour jitter: models carry no randomness.
float Jitter(int a, int b, int variant) {
  uint32_t h = static_cast<uint32_t>(a * 73856093) ^ static_cast<uint32_t>(b * 19349663) ^
               static_cast<uint32_t>((variant + 1) * 83492791);
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xffff) / 65535.0f * 2.0f - 1.0f;
}

// ---------------------------------------------------------------- ground columns

// Sides in clockwise order seen from above: north, east, south, west. Side k runs
// from corner k - 1 to corner k (corner 0 north-east, 1 south-east, 2 south-west, 3 north-west).
const std::array<Vector3, 4> CORNERS{{{0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}}};
const std::array<Vector3, 4> INWARD{{{0, 0, -1}, {-1, 0, 0}, {0, 0, 1}, {1, 0, 0}}};
constexpr int SEGMENTS = 4;

struct Profile {
  std::vector<float> heights;                // rows of an open face, bottom to top
  std::vector<std::array<float, 3>> wobble;  // per row: inward offsets at t = 1/4, 1/2, 3/4
  std::vector<float> cornerPull;             // per row: how far an outer corner is drawn in
  float top = 0;
};

struct Column {
  std::array<bool, 4> open{};
  Profile profile;
  Color base, rim;
  std::array<Color, 4> faces;  // by row band, bottom up (repeated when fewer)
  float inset = 0.22f;          // width of the band along the edge
  int variant = 0;
};

Vector3 SidePoint(const Column& col, int side, int segment, size_t row) {
  const Profile& pr = col.profile;
  const float t = static_cast<float>(segment) / SEGMENTS;
  Vector3 start = CORNERS[static_cast<size_t>((side + 3) % 4)], end = CORNERS[static_cast<size_t>(side)];
  Vector3 at = start + (end - start) * t;
  at.y = pr.heights[row];
  if (!col.open[static_cast<size_t>(side)]) return at;
  if (segment > 0 && segment < SEGMENTS) {
    at = at + INWARD[static_cast<size_t>(side)] * pr.wobble[row][static_cast<size_t>(segment - 1)];
  } else {
    // An outer corner (both sides open there) is drawn in along its diagonal.
    int other = segment == 0 ? (side + 3) % 4 : (side + 1) % 4;
    if (col.open[static_cast<size_t>(other)])
      at = at + (INWARD[static_cast<size_t>(side)] + INWARD[static_cast<size_t>(other)]) * pr.cornerPull[row];
  }
  return at;
}

std::shared_ptr<Mesh> BuildColumn(const Column& col, const std::string& name) {
  Builder b;
  const Profile& pr = col.profile;
  const size_t topRow = pr.heights.size() - 1;
  const Vector3 up = Vector3::up();
  const float in = 0.5f - col.inset;
  auto inner = [&](int side, int segment) {
    Vector3 start = CORNERS[static_cast<size_t>((side + 3) % 4)] * (in / 0.5f);
    Vector3 end = CORNERS[static_cast<size_t>(side)] * (in / 0.5f);
    Vector3 at = start + (end - start) * (static_cast<float>(segment) / SEGMENTS);
    at.y = pr.top;
    return at;
  };
  // The top: a square of facets inside a band along the edges.
  const Vector3 centre{0, pr.top, 0};
  for (int side = 0; side < 4; ++side) {
    float j = 1.0f + 0.035f * Jitter(side, 7, col.variant);
    b.Tri(centre, inner(side, 0), inner(side, SEGMENTS), Shade(col.base, j), up);
    const bool open = col.open[static_cast<size_t>(side)];
    for (int s = 0; s < SEGMENTS; ++s) {
      Color band = open ? col.rim : Shade(col.base, 1.0f + 0.03f * Jitter(side, s, col.variant + 5));
      b.Quad(SidePoint(col, side, s, topRow), SidePoint(col, side, s + 1, topRow), inner(side, s + 1), inner(side, s),
             band, up);
    }
  }
  // The open faces, row band by row band.
  for (int side = 0; side < 4; ++side) {
    if (!col.open[static_cast<size_t>(side)]) continue;
    Vector3 outward = INWARD[static_cast<size_t>(side)] * -1.0f;
    for (size_t row = 0; row < topRow; ++row) {
      Color band = col.faces[std::min(row, col.faces.size() - 1)];
      for (int s = 0; s < SEGMENTS; ++s) {
        Color shade = Shade(band, 1.0f + 0.06f * Jitter(side * 8 + s, static_cast<int>(row), col.variant));
        b.Quad(SidePoint(col, side, s, row), SidePoint(col, side, s + 1, row), SidePoint(col, side, s + 1, row + 1),
               SidePoint(col, side, s, row + 1), shade, outward);
      }
    }
  }
  return b.Make(name);
}

// Open sides of each shape at no turn: north, east, south, west.
const std::map<std::string, std::array<bool, 4>>& Shapes() {
  static const std::map<std::string, std::array<bool, 4>> shapes{
      {"Full", {false, false, false, false}}, {"Edge", {true, false, false, false}},
      {"Corner", {true, true, false, false}}, {"Strip", {true, false, true, false}},
      {"End", {true, true, true, false}},     {"Island", {true, true, true, true}}};
  return shapes;
}

Profile CliffProfile(int variant) {
  Profile p;
  p.heights = {FACE_BOTTOM, 0.1f, 0.75f, 1.4f, 2.0f};
  const float k = variant == 0 ? 1.0f : 0.8f;
  p.wobble = {{0, 0, 0},
              {0, 0, 0},
              {0.10f * k, 0.05f, 0.13f * k},
              {0.05f, 0.14f * k, 0.08f},
              {0.12f * k, 0.07f, 0.10f}};
  if (variant == 1) std::swap(p.wobble[2], p.wobble[3]);
  p.cornerPull = {0, 0, 0.07f, 0.11f, 0.15f};
  p.top = 2.0f;
  return p;
}

Profile ShoreProfile(int variant) {
  Profile p;
  p.heights = {FACE_BOTTOM, -0.1f, 0.0f};
  p.wobble = {{0, 0, 0}, {0.03f, 0.06f, 0.02f}, {0.07f, 0.11f, 0.05f}};
  if (variant == 1) p.wobble[2] = {0.10f, 0.04f, 0.09f};
  p.cornerPull = {0, 0.06f, 0.13f};
  p.top = 0.0f;
  return p;
}

Profile RimProfile() {
  Profile p;
  p.heights = {FACE_BOTTOM, 0.1f};
  p.wobble = {{0, 0, 0}, {0, 0, 0}};
  p.cornerPull = {0, 0};
  p.top = 0.1f;
  return p;
}

std::shared_ptr<Mesh> Ground(const std::string& kind, const std::array<bool, 4>& open, int setting, int variant,
                             const std::string& name) {
  const Palette& pal = PaletteOf(setting);
  Column col;
  col.open = open;
  col.variant = variant + setting * 3;
  if (kind == "Sand") {
    col.profile = ShoreProfile(variant);
    col.base = pal.ground;
    col.rim = pal.shore;
    col.faces = {pal.shoreFace, pal.shoreFace, pal.shore, pal.shore};
  } else if (kind == "Low") {
    col.profile = RimProfile();
    col.base = pal.low;
    col.rim = pal.lowRim;
    col.faces = {pal.lowFace, pal.lowFace, pal.lowFace, pal.lowFace};
    col.inset = 0.12f;
  } else if (kind == "Block") {
    // Straight faces at the cell's edges: against a plateau they hide behind its own.
    col.profile = CliffProfile(0);
    for (auto& w : col.profile.wobble) w = {0, 0, 0};
    for (float& c : col.profile.cornerPull) c = 0;
    col.base = pal.top;
    col.rim = pal.top;
    col.faces = {pal.face[0], pal.face[1], pal.face[2], pal.face[3]};
  } else {
    col.profile = CliffProfile(variant);
    col.base = pal.top;
    col.rim = pal.topRim;
    col.faces = {pal.face[0], pal.face[1], pal.face[2], pal.face[3]};
    col.inset = 0.18f;
  }
  return BuildColumn(col, name);
}

// ---------------------------------------------------------------- lifts

// A ramp rising 2.0 across its cell: the plateau behind it to the south at no
// turn, the ground in front to the north. Plated in bands, kerbs along its sides.
std::shared_ptr<Mesh> Ramp(int setting, const std::string& name) {
  const Palette& pal = PaletteOf(setting);
  Builder b;
  auto h = [](float z) { return 2.0f * (0.5f - z); };
  const std::array<float, 4> lanes{-0.5f, -0.38f, 0.38f, 0.5f};
  constexpr int BANDS = 5;
  for (int band = 0; band < BANDS; ++band) {
    float z0 = -0.5f + static_cast<float>(band) / BANDS, z1 = z0 + 1.0f / BANDS;
    for (size_t lane = 0; lane + 1 < lanes.size(); ++lane) {
      float x0 = lanes[lane], x1 = lanes[lane + 1];
      bool kerb = lane != 1;
      Color c = kerb ? pal.topRim : Shade(pal.lowRim, band % 2 == 0 ? 1.0f : 0.86f);
      b.Quad({x0, h(z0), z0}, {x0, h(z1), z1}, {x1, h(z1), z1}, {x1, h(z0), z0}, c, {0, 1, 0.5f});
    }
  }
  for (float x : {-0.5f, 0.5f})
    b.Quad({x, FACE_BOTTOM, -0.5f}, {x, 2.0f, -0.5f}, {x, 0.0f, 0.5f}, {x, FACE_BOTTOM, 0.5f}, pal.face[1], {x, 0, 0});
  b.Quad({-0.5f, FACE_BOTTOM, 0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, FACE_BOTTOM, 0.5f}, pal.face[1],
         {0, 0, 1});
  return b.Make(name);
}

// ---------------------------------------------------------------- obstacles and props

const char* const SETTING_NAMES[SETTINGS] = {"Desert", "Barren", "Ice"};

// The model kit's mesh of a setting's prop or obstacle, standing on the cell's middle.
std::shared_ptr<Mesh> KitMesh(const std::string& model) {
  const content::models::Model* m = content::models::Find(model);
  if (!m) return nullptr;
  int part = m->Find("Model");
  return part >= 0 ? m->parts[static_cast<size_t>(part)].mesh : nullptr;
}

// Plain ground under a model of the kit: sand that only water ever sees the sides of.
std::shared_ptr<Mesh> OnGround(int setting, const std::string& model, int variant, const std::string& name) {
  Column ground;
  const Palette& pal = PaletteOf(setting);
  ground.profile = ShoreProfile(0);
  ground.profile.wobble.assign(ground.profile.heights.size(), {0, 0, 0});
  ground.profile.cornerPull.assign(ground.profile.heights.size(), 0);
  ground.open = {true, true, true, true};
  ground.base = ground.rim = pal.ground;
  ground.faces = {pal.shoreFace, pal.shoreFace, pal.shore, pal.shore};
  ground.variant = variant;
  std::shared_ptr<Mesh> base = BuildColumn(ground, name);
  std::shared_ptr<Mesh> kit = KitMesh(model);
  if (!kit) return base;
  auto out = std::make_shared<Mesh>(name);
  out->CombineMeshes({{base.get(), engine::Matrix4x4::identity()}, {kit.get(), engine::Matrix4x4::identity()}});
  return out;
}

std::string KitName(int setting, const char* what) { return std::string(SETTING_NAMES[setting]) + "." + what; }

// ---------------------------------------------------------------- the catalogue

using Maker = std::function<std::shared_ptr<Mesh>(int setting, int variant, const std::string& name)>;

struct Model {
  Maker make;
  int variants = 1;
  std::string kind;  // for the minimap
};

const std::map<std::string, Model>& Catalogue() {
  static const std::map<std::string, Model> models = [] {
    std::map<std::string, Model> m;
    for (const char* kind : {"Sand", "Low", "Cliff"})
      for (const auto& [shape, open] : Shapes()) {
        std::string k = kind;
        auto sides = open;
        m[k + shape] = {[k, sides](int s, int v, const std::string& n) { return Ground(k, sides, s, v, n); }, 2, k};
      }
    m["Ramp"] = {[](int s, int, const std::string& n) { return Ramp(s, n); }, 1, "Cliff"};
    // A lift cell whose neighbours show no way down: a plateau column of its own.
    m["LiftBlock"] = {[](int s, int v, const std::string& n) { return Ground("Block", {true, true, true, true}, s, v, n); },
                      1, "Cliff"};
    // Inside a cluster a block fills its cell; at its edge a few rocks stand.
    m["Obstacle"] = {[](int s, int v, const std::string& n) { return OnGround(s, KitName(s, "Obstacle1"), v, n); }, 1,
                     "Obstacle"};
    m["ObstacleInner"] = {
        [](int s, int v, const std::string& n) { return OnGround(s, KitName(s, "Obstacle0"), v, n); }, 1, "Obstacle"};
    m["Props"] = {[](int s, int v, const std::string& n) {
                    return OnGround(s, KitName(s, v == 0 ? "Prop0" : "Prop1"), v, n);
                  },
                  2, "Sand"};
    return m;
  }();
  return models;
}

}  // namespace

std::vector<std::shared_ptr<Mesh>> Variants(const std::string& model, int setting) {
  // Built once and shared: every tile of a model in a setting draws one of these meshes.
  static std::map<std::pair<std::string, int>, std::vector<std::shared_ptr<Mesh>>> cache;
  if (setting < 0 || setting >= SETTINGS) return {};
  auto it = Catalogue().find(model);
  if (it == Catalogue().end()) return {};
  auto& out = cache[{model, setting}];
  if (out.empty())
    for (int v = 0; v < it->second.variants; ++v)
      out.push_back(it->second.make(setting, v, std::string(SETTING_NAMES[setting]) + model + std::to_string(v)));
  return out;
}

const std::vector<std::string>& ModelNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const auto& [name, model] : Catalogue()) n.push_back(name);
    return n;
  }();
  return names;
}

std::shared_ptr<Mesh> MiniMapMesh(const std::string& model) {
  static std::map<std::string, std::shared_ptr<Mesh>> squares;
  auto it = Catalogue().find(model);
  if (it == Catalogue().end()) return nullptr;
  const std::string& kind = it->second.kind;
  auto& mesh = squares[kind];
  if (!mesh) {
    static const std::map<std::string, Color> colours{{"Sand", {0.74f, 0.69f, 0.52f, 1}},
                                                      {"Low", {0.52f, 0.56f, 0.44f, 1}},
                                                      {"Cliff", {0.90f, 0.86f, 0.74f, 1}},
                                                      {"Obstacle", {0.30f, 0.28f, 0.27f, 1}}};
    mesh = engine::Meshes::Plane();
    mesh->name = "MiniMap" + kind;
    mesh->SetColors(std::vector<Color>(4, colours.at(kind)));
  }
  return mesh;
}

Color WaterColor(int setting) {
  static const std::array<Color, SETTINGS> water{
      {{0.22f, 0.58f, 0.66f, 1}, {0.26f, 0.40f, 0.45f, 1}, {0.24f, 0.46f, 0.66f, 1}}};
  return water[static_cast<size_t>(std::clamp(setting, 0, SETTINGS - 1))];
}

}  // namespace content::tiles
