/*
 * Paints the planets' textures, sprites and meshes from formulas, gathers them in one shared
 * PlanetLooks and assembles the space map's objects from it. The noise functions feed the three
 * surface painters, which SurfaceTexture samples over a sphere; Sprite does the same for flat
 * alpha shapes. MakeLooks runs once, on the first call of PlanetLooks::Default(), and the two
 * templates, BuildPlanetsMap and BuildPlanetPicture then take their materials and meshes from that
 * instance. Randomness comes from hashing fixed numbers, so changing a seed or a hash argument
 * changes the pictures for good.
 */
#include "content/campaign/PlanetLooks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "campaign/Planet.h"
#include "campaign/PlanetsMap.h"
#include "campaign/PlanetsMapScheme.h"
#include "content/models/faction_colors.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"
#include "ui/UIPlanetView.h"
#include "ui/UIWorldMarkers.h"

namespace content {

namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

constexpr float kPi = 3.14159265358979f;

// --- noise: a fixed hash, so the looks are the same on every run and draw nothing from the game's generators ---

uint32_t Hash(int x, int y, int z, uint32_t seed) {
  // The sums and products wrap around in unsigned arithmetic, which is well defined; negative
  // coordinates are cast first so that they wrap in the same way.
  uint32_t h = seed * 374761393u + static_cast<uint32_t>(x) * 668265263u + static_cast<uint32_t>(y) * 2246822519u +
               static_cast<uint32_t>(z) * 3266489917u;
  // Multiplying between two shifts spreads a change of one coordinate over many bits, so
  // neighbouring lattice points get unrelated values.
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// Keeps the low 24 bits, which a float holds exactly, and divides by 2^24 - 1, so both 0 and 1 can
// be reached.
float Unit(uint32_t h) { return static_cast<float>(h & 0xFFFFFFu) / 16777215.0f; }

// Eases t with a slope of zero at 0 and at 1, so that neighbouring noise cells meet without a
// crease; 0.25 becomes 0.15625.
float Smooth(float t) { return t * t * (3 - 2 * t); }

float ValueNoise(Vector3 p, uint32_t seed) {
  // std::floor, not a plain cast, since a cast rounds towards zero: -0.3 must fall in cell -1 with
  // a fraction of 0.7, or the noise would mirror itself about zero.
  const int x = static_cast<int>(std::floor(p.x)), y = static_cast<int>(std::floor(p.y)),
            z = static_cast<int>(std::floor(p.z));
  const float fx = Smooth(p.x - static_cast<float>(x)), fy = Smooth(p.y - static_cast<float>(y)),
              fz = Smooth(p.z - static_cast<float>(z));
  auto at = [&](int dx, int dy, int dz) { return Unit(Hash(x + dx, y + dy, z + dz, seed)); };
  auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
  // Blends the eight corners of the cell, first along x, then y, then z. The result stays within
  // the range of the corner values, which is [0, 1].
  const float x00 = lerp(at(0, 0, 0), at(1, 0, 0), fx), x10 = lerp(at(0, 1, 0), at(1, 1, 0), fx);
  const float x01 = lerp(at(0, 0, 1), at(1, 0, 1), fx), x11 = lerp(at(0, 1, 1), at(1, 1, 1), fx);
  return lerp(lerp(x00, x10, fy), lerp(x01, x11, fy), fz);
}

/// Octaves of value noise, in [0, 1].
float Fbm(Vector3 p, int octaves, uint32_t seed) {
  float sum = 0, amplitude = 0.5f, total = 0;
  for (int i = 0; i < octaves; ++i) {
    // Each octave has its own seed, so the layers do not repeat one another's pattern around the
    // origin, where scaling p changes little.
    sum += ValueNoise(p, seed + static_cast<uint32_t>(i) * 101u) * amplitude;
    total += amplitude;
    p = p * 2.03f;
    amplitude *= 0.5f;
  }
  // Dividing by the weights used brings the sum back to [0, 1]: five octaves weigh 0.96875
  // together. At least one octave is needed, as none would divide zero by zero.
  return sum / total;
}

Color Mix(Color a, Color b, float t) {
  // The painters pass weights below 0 and above 1 on purpose and count on this clamp to hold the
  // end colours.
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// Leaves alpha alone and does not clamp, so a factor above 1 can push a channel past 1.
Color Scale(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

/// The point of the unit sphere at texture coordinates (u, v): longitude by u, latitude by v.
Vector3 SpherePoint(float u, float v) {
  // v = 0 is the south pole (y = -1), 0.5 the equator and 1 the north pole. u = 0 faces +x and u =
  // 0.25 faces +z.
  const float lon = u * 2 * kPi, lat = (v - 0.5f) * kPi;
  return {std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
}

// --- planet surfaces, from each setting's ground colour ---

Color Desert(Vector3 p, Color ground) {
  const float n = Fbm(p * 3.0f, 5, 11);
  // Stripes by height, since the sine runs on p.y; adding the noise to its phase bends them so
  // that they do not look like rings of latitude.
  const float dunes = 0.5f + 0.5f * std::sin(p.y * 16.0f + n * 7.0f);
  Color c = Mix(Scale(ground, 0.72f), Mix(ground, {1, 0.9f, 0.7f, 1}, 0.35f), 0.25f + 0.55f * dunes * n + 0.2f * n);
  const float rock = Fbm(p * 5.0f + Vector3{7, 3, 1}, 4, 23);
  // Rock shows where its own noise passes 0.56 and grows in from nothing, so the patch has no hard
  // edge: 0.66 gives a weight of 0.5, and 0.76 or more is full rock.
  if (rock > 0.56f) c = Mix(c, {0.46f, 0.3f, 0.2f, 1}, (rock - 0.56f) * 5.0f);
  return c;
}

Color Barren(Vector3 p, Color ground) {
  const float n = Fbm(p * 4.0f, 5, 31);
  // Stretches the noise about its middle for more contrast: 0.5 stays at 0.5, while values below
  // about 0.115 end up fully dark through the clamp in Mix.
  Color c = Mix(Scale(ground, 0.8f), Mix(ground, {0.85f, 0.83f, 0.8f, 1}, 0.45f), n * 1.3f - 0.15f);
  // Craters: bowls darker towards their middle, a lit rim around them.
  for (uint32_t k = 0; k < 46; ++k) {
    // The craters depend on k alone, so each texel sees the same 46. The v range of 0.08 to 0.92
    // keeps their centres within about 76 degrees of the equator, off the poles.
    const Vector3 centre =
        SpherePoint(Unit(Hash(static_cast<int>(k), 1, 0, 77)), 0.08f + 0.84f * Unit(Hash(static_cast<int>(k), 2, 0, 77)));
    // An angle in radians, from 0.06 to 0.22. The product of two random values leans towards zero,
    // which makes small craters more common than large ones.
    const float radius = 0.06f + 0.16f * Unit(Hash(static_cast<int>(k), 3, 0, 77)) * Unit(Hash(static_cast<int>(k), 4, 0, 77));
    // The angle between two unit vectors. Rounding can take their dot product slightly past 1,
    // where acos would give NaN, hence the clamp.
    const float d = std::acos(std::clamp(Vector3::Dot(p, centre), -1.0f, 1.0f));
    // The floor is 0.72 as bright in the middle and rises with the square of the distance to 1 at
    // the edge; the rim reaches out to 1.25 radii. Overlapping craters multiply their shades.
    if (d < radius) c = Scale(c, 0.72f + 0.28f * (d / radius) * (d / radius));
    else if (d < radius * 1.25f) c = Scale(c, 1.12f);
  }
  return c;
}

Color Ice(Vector3 p, Color ground) {
  const float n = Fbm(p * 3.0f, 5, 41);
  Color c = Mix({0.5f, 0.66f, 0.84f, 1}, Mix(ground, {1, 1, 1, 1}, 0.5f), n * 1.4f - 0.1f);
  // The distance of the noise from its middle value is near zero along thin winding lines, and
  // these lines become the cracks.
  const float crack = std::fabs(Fbm(p * 6.0f + Vector3{2, 9, 4}, 4, 53) - 0.5f);
  // The weight is 0.75 on the line itself and falls to 0 at a distance of 0.025, so the cracks
  // have soft sides.
  if (crack < 0.025f) c = Mix(c, {0.32f, 0.5f, 0.74f, 1}, 0.75f * (1 - crack / 0.025f));
  // Brighter caps at the poles.
  c = Mix(c, {0.97f, 0.99f, 1, 1}, (std::fabs(p.y) - 0.8f) * 4.0f);
  return c;
}

std::shared_ptr<engine::Texture> SurfaceTexture(int type, Color ground) {
  // Twice as wide as high, because u spans 360 degrees and v 180: a texel covers the same angle
  // both ways at the equator.
  constexpr int W = 256, H = 128;
  auto t = std::make_shared<engine::Texture>(W, H);
  t->name = "Planet" + std::to_string(type);
  // Lets sampling at u = 0 and u = 1 blend across the meridian where the texture's two sides meet.
  t->wrapMode = engine::TextureWrapMode::Repeat;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // The sphere is sampled in 3D, so the texture wraps without a seam.
      const Vector3 p = SpherePoint((static_cast<float>(x) + 0.5f) / W, (static_cast<float>(y) + 0.5f) / H);
      // Any type other than 0 and 1 is painted as ice, so a fourth planet type needs its own
      // branch here.
      const Color c = type == 0 ? Desert(p, ground) : type == 1 ? Barren(p, ground) : Ice(p, ground);
      t->SetPixel(x, y, c);
    }
  t->Apply();
  return t;
}

/// A square alpha picture: white with alpha from the shape at (x, y) in [-1, 1] x [-1, 1].
template <class Shape>
std::shared_ptr<engine::Texture> Sprite(const std::string& name, int side, Shape shape) {
  auto t = std::make_shared<engine::Texture>(side, side);
  t->name = name;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      // Samples at pixel centres, which keeps the shape symmetric: with 128 pixels the first lies
      // at -0.996 and the last at +0.996.
      const float px = (static_cast<float>(x) + 0.5f) / static_cast<float>(side) * 2 - 1;
      const float py = (static_cast<float>(y) + 0.5f) / static_cast<float>(side) * 2 - 1;
      const float a = std::clamp(shape(px, py), 0.0f, 1.0f);
      t->SetPixel(x, y, {1, 1, 1, a});
    }
  t->Apply();
  return t;
}

/// 1 inside [a, b], 0 outside, with soft edges `soft` wide.
float Band(float v, float a, float b, float soft) {
  // Each edge is centred on its limit: the value is 0.5 at a and at b, and the ramp reaches soft /
  // 2 to both sides. Callers that pass a radius or |x| with a = -1 switch the lower edge off.
  // `soft` must not be zero.
  return std::clamp((v - a) / soft + 0.5f, 0.0f, 1.0f) * std::clamp((b - v) / soft + 0.5f, 0.0f, 1.0f);
}

std::shared_ptr<engine::Material> SpriteMaterial(const std::string& name, engine::ShaderKind kind,
                                                 std::shared_ptr<engine::Texture> texture, int queue = 0) {
  auto m = std::make_shared<engine::Material>(kind);
  m->name = name;
  m->SetMainTexture(std::move(texture));
  // Shifts the drawing order among the materials made here: the links' band uses -1, the
  // atmosphere and the disc 0, and the selection ring 1.
  m->renderQueueOffset = queue;
  return m;
}

std::shared_ptr<engine::Mesh> SphereMesh() {
  constexpr int LON = 40, LAT = 20;
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  // Both loops include their end, giving 21 rows of 41 vertices, 861 in all. The first and last
  // columns share positions but differ in u (0 and 1); sharing those vertices would squeeze the
  // whole texture backwards into the last strip.
  for (int j = 0; j <= LAT; ++j)
    for (int i = 0; i <= LON; ++i) {
      const float u = static_cast<float>(i) / LON, w = static_cast<float>(j) / LAT;
      const Vector3 p = SpherePoint(u, w);
      v.push_back(p);
      // On a sphere of radius 1 about the origin a point's position is also its outward normal.
      n.push_back(p);
      uv.push_back({u, w});
    }
  std::vector<uint32_t> t;
  // Vertices are stored row by row, so the index must match the order of the loops above: (i, j) =
  // (2, 1) is vertex 43.
  auto at = [](int i, int j) { return static_cast<uint32_t>(j * (LON + 1) + i); };
  auto face = [&](uint32_t a, uint32_t b, uint32_t c) {
    // Fronts wind clockwise seen from outside.
    const Vector3 normal = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
    // The sum of the corners points outwards from the sphere's middle. A normal that goes against
    // it means the triangle is wound the wrong way, and swapping two corners turns it round.
    if (Vector3::Dot(normal, v[a] + v[b] + v[c]) < 0) std::swap(b, c);
    t.insert(t.end(), {a, b, c});
  };
  for (int j = 0; j < LAT; ++j)
    for (int i = 0; i < LON; ++i) {
      // At the poles a whole row of vertices falls on one point, so one triangle of each cell
      // there would have no area. Leaving them out gives 1520 triangles instead of 1600.
      if (j > 0) face(at(i, j), at(i + 1, j), at(i + 1, j + 1));
      if (j < LAT - 1) face(at(i, j), at(i + 1, j + 1), at(i, j + 1));
    }
  auto mesh = std::make_shared<engine::Mesh>("PlanetSphere");
  // Taken before v is moved into the mesh, as the vector's size cannot be relied on afterwards.
  const size_t count = v.size();
  mesh->SetVertices(std::move(v));
  mesh->SetNormals(std::move(n));
  mesh->SetUVs(std::move(uv));
  // Alpha 0: the material's colour does not tint the surface.
  mesh->SetColors(std::vector<Color>(count, {1, 1, 1, 0}));
  mesh->SetTriangles(std::move(t));
  mesh->RecalculateBounds();
  return mesh;
}

/// A square of side 2 in the x-y plane, facing -z.
std::shared_ptr<engine::Mesh> QuadMesh(const char* name, float half = 1) {
  auto mesh = std::make_shared<engine::Mesh>(name);
  mesh->SetVertices({{-half, -half, 0}, {-half, half, 0}, {half, half, 0}, {half, -half, 0}});
  mesh->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
  mesh->SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  mesh->SetColors(std::vector<Color>(4, Color::white()));
  // The corners run clockwise seen from -z, the side the normals point to.
  mesh->SetTriangles({0, 1, 2, 0, 2, 3});
  mesh->RecalculateBounds();
  return mesh;
}

/// Dark space with scattered stars, `side` map units across, in the x-y plane.
std::shared_ptr<engine::Mesh> BackdropMesh(float side) {
  std::vector<Vector3> v;
  std::vector<Color> c;
  // Appends four corners and four colours per quad. The index loop further down counts on four
  // vertices for each quad, in this order.
  auto quad = [&](Vector2 centre, float half, Color colour) {
    v.insert(v.end(), {{centre.x - half, centre.y - half, 0}, {centre.x - half, centre.y + half, 0},
                       {centre.x + half, centre.y + half, 0}, {centre.x + half, centre.y - half, 0}});
    c.insert(c.end(), 4, colour);
  };
  quad({0, 0}, side / 2, {0.012f, 0.018f, 0.045f, 1});
  // The number grows with the area: a side of 160 gives 7680 stars, each drawn as a quad in this
  // one mesh.
  const int stars = static_cast<int>(side * side * 0.3f);
  for (int k = 0; k < stars; ++k) {
    // The second hash argument (5 to 9) separates a star's random values, so that its place,
    // brightness and tint are independent of each other.
    const float x = (Unit(Hash(k, 5, 0, 91)) - 0.5f) * side, y = (Unit(Hash(k, 6, 0, 91)) - 0.5f) * side;
    const float bright = 0.35f + 0.65f * Unit(Hash(k, 7, 0, 91)) * Unit(Hash(k, 8, 0, 91));
    const float hue = Unit(Hash(k, 9, 0, 91));
    // About 30 percent of the stars are bluish, 15 percent warm and the rest white.
    const Color tint = hue < 0.3f ? Color{0.75f, 0.85f, 1, 1} : hue > 0.85f ? Color{1, 0.9f, 0.7f, 1} : Color{1, 1, 1, 1};
    // Stars lie a little in front of the dark plane.
    quad({x, y}, 0.025f + 0.035f * bright, Scale(tint, bright));
    // Moves the last four vertices, those of the star just added, so this has to follow its quad
    // call directly.
    for (int i = 0; i < 4; ++i) v[v.size() - 1 - static_cast<size_t>(i)].z = -0.01f;
  }
  std::vector<uint32_t> t;
  // Two triangles per quad, over the corners 0, 1, 2 and 0, 2, 3 counted from the quad's first
  // vertex.
  for (uint32_t q = 0; q < v.size() / 4; ++q) t.insert(t.end(), {4 * q, 4 * q + 1, 4 * q + 2, 4 * q, 4 * q + 2, 4 * q + 3});
  auto mesh = std::make_shared<engine::Mesh>("SpaceBackdrop");
  const size_t count = v.size();
  mesh->SetVertices(std::move(v));
  mesh->SetNormals(std::vector<Vector3>(count, {0, 0, -1}));
  mesh->SetUVs(std::vector<Vector2>(count, {0.5f, 0.5f}));
  mesh->SetColors(std::move(c));
  mesh->SetTriangles(std::move(t));
  mesh->RecalculateBounds();
  return mesh;
}

/// The emblems by faction id: a shield, a helix, a wing, a star, crossed blades.
float Emblem(int faction, float x, float y) {
  const float r = std::sqrt(x * x + y * y);
  switch (faction) {
    case 0: {  // a shield with a chevron cut out
      // The half width is 0.7 down to y = -0.1 and then narrows towards the point: at y = -0.5 it
      // is 0.7 - 0.4 * 0.9 = 0.34.
      const float shield = (std::fabs(x) < 0.7f - std::max(0.0f, -y - 0.1f) * 0.9f && y < 0.75f && y > -0.95f) ? 1.0f : 0.0f;
      const float chevron = Band(y + std::fabs(x) * 0.8f, 0.05f, 0.3f, 0.05f);
      return shield * (1 - chevron);
    }
    case 1: {  // two strands winding about an axis
      // The strands are mirror images: they cross at y = 0 and are furthest apart, at x = 0.45
      // either way, near y = 0.49.
      const float a = Band(x - 0.45f * std::sin(y * 3.2f), -0.12f, 0.12f, 0.05f);
      const float b = Band(x + 0.45f * std::sin(y * 3.2f), -0.12f, 0.12f, 0.05f);
      return std::max(a, b) * Band(y, -0.9f, 0.9f, 0.05f);
    }
    case 2: {  // a swept wing
      // The strip climbs with |x|, from -0.55 to -0.05 in the middle to 0.26 to 0.76 at the tips;
      // a small disc is added as the body.
      const float wing = Band(y - std::fabs(x) * 0.9f, -0.55f, -0.05f, 0.05f) * Band(std::fabs(x), -1, 0.9f, 0.05f);
      return std::max(wing, Band(r, -1, 0.18f, 0.05f));
    }
    case 3: {  // a four-pointed star in a ring
      // The product |x| * |y| stays small only near the axes, which makes arms that thin outwards;
      // the diamond |x| + |y| < 0.35 fills the centre.
      const float star = (std::fabs(x) * std::fabs(y) < 0.02f || std::fabs(x) + std::fabs(y) < 0.35f) && r < 0.8f ? 1.0f : 0.0f;
      return std::max(star, Band(r, 0.82f, 0.95f, 0.04f));
    }
    // Takes each id from 4 on, so a sixth corporation would share this emblem with the fifth.
    default: {  // two crossed blades
      const float a = Band(x - y, -0.16f, 0.16f, 0.05f), b = Band(x + y, -0.16f, 0.16f, 0.05f);
      return std::max(a, b) * Band(r, -1, 0.92f, 0.05f);
    }
  }
}

PlanetLooks MakeLooks() {
  const FactionColors& palette = FactionColors::Default();
  PlanetLooks looks;
  looks.sphere = SphereMesh();
  // Small, medium and large, in map units (the map's cells are four apart).
  const float radii[] = {0.4f, 0.58f, 0.8f};
  const char* names[] = {"Desert", "Barren", "Ice"};
  for (int type = 0; type < 3; ++type) {
    // A type the palette has no setting for gets a grey ground rather than an index past the end.
    const Color ground = type < static_cast<int>(palette.settings.size()) ? palette.settings[static_cast<size_t>(type)].ground
                                                                          : Color{0.6f, 0.6f, 0.6f, 1};
    auto texture = SurfaceTexture(type, ground);
    auto material = std::make_shared<engine::Material>(engine::ShaderKind::LitOpaque);
    material->name = std::string("Planet") + names[type];
    material->SetMainTexture(texture);
    PlanetView::PlanetType t;
    t.material = material;
    // The glow's quad has a half side of 1, of which the planet covers 0.74. A planet of radius
    // 0.8 thus needs a glow scale of 0.8 / 0.74, about 1.08, for the glow to start at its rim.
    for (float r : radii) t.sizes.push_back({r, r / PlanetLooks::ATMOSPHERE_SHELL});
    looks.types.push_back(std::move(t));
    looks.textures.push_back(std::move(texture));
  }
  for (float r : radii) looks.discSizes.push_back({r * 1.32f, r * 1.32f, 1});

  const float shell = PlanetLooks::ATMOSPHERE_SHELL;
  looks.atmosphere = SpriteMaterial("PlanetAtmosphere", engine::ShaderKind::Additive,
                                    Sprite("PlanetAtmosphere", 128, [shell](float x, float y) {
                                      const float r = std::sqrt(x * x + y * y);
                                      // Over the planet the glow stays faint until close to the
                                      // rim: 0.45 at the rim itself, but below 0.002 at half that
                                      // radius.
                                      if (r < shell) return 0.45f * std::pow(r / shell, 8.0f);
                                      // k runs from 1 at the rim to 0 at the quad's edge, so the
                                      // glow ends before the square's sides can show.
                                      const float k = std::max(0.0f, 1 - (r - shell) / (1 - shell));
                                      return 0.85f * std::pow(k, 1.6f);
                                    }));
  looks.atmosphere->color = {0.55f, 0.75f, 1, 1};
  // The owner's disc: a clear fill and a solid rim.
  looks.disc = SpriteMaterial("PlanetDisc", engine::ShaderKind::AlphaBlended, Sprite("PlanetDisc", 128, [](float x, float y) {
                                const float r = std::sqrt(x * x + y * y);
                                return std::max(0.2f * Band(r, -1, 0.88f, 0.03f), Band(r, 0.86f, 0.96f, 0.03f));
                              }));
  // The selection ring: dashes, so that its turn shows.
  looks.ring = SpriteMaterial("PlanetRing", engine::ShaderKind::AlphaBlended, Sprite("PlanetRing", 128, [](float x, float y) {
                                const float r = std::sqrt(x * x + y * y);
                                // In degrees from 0 to 360. A dash covers about 18 of every 30
                                // degrees, twelve in all, and the jump from 360 back to 0 falls
                                // into a gap where it cannot be seen.
                                const float angle = std::atan2(y, x) / kPi * 180 + 180;
                                const float dash = Band(std::fmod(angle, 30.0f), 4, 22, 2);
                                return Band(r, 0.88f, 0.98f, 0.03f) * dash;
                              }), 1);
  // The links' band: a bright core across its width, fading in and out at its caps.
  {
    constexpr int W = 96, H = 16;
    auto band = std::make_shared<engine::Texture>(W, H);
    band->name = "PlanetLink";
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const float u = (static_cast<float>(x) + 0.5f) / W, v = (static_cast<float>(y) + 0.5f) / H * 2 - 1;
        const float across = std::clamp(1 - v * v * v * v, 0.0f, 1.0f);
        // Full strength from a third of the length in; at u = 1/6 it is one half.
        const float along = std::clamp(std::min(u, 1 - u) * 3, 0.0f, 1.0f);
        band->SetPixel(x, y, {1, 1, 1, across * along});
      }
    band->Apply();
    looks.band = SpriteMaterial("PlanetLink", engine::ShaderKind::AlphaBlended, band, -1);
  }
  looks.backdrop = std::make_shared<engine::Material>(engine::ShaderKind::Unlit);
  looks.backdrop->name = "SpaceBackdrop";

  // The schemes' order gives the faction id here and for the emblems below, so the two lists
  // always have the same length.
  for (const FactionColors::Scheme& s : palette.schemes) looks.colors.push_back(s.marker);
  looks.freeColor = {0.85f, 0.88f, 0.92f, 1};
  looks.linkColor = {0.55f, 0.62f, 0.75f, 0.55f};
  for (size_t f = 0; f < palette.schemes.size(); ++f)
    looks.emblems.push_back(Sprite("Emblem" + palette.schemes[f].faction, 64,
                                   [f](float x, float y) { return Emblem(static_cast<int>(f), x, y); }));
  return looks;
}

engine::MeshRenderer* AddRenderer(engine::GameObject& o, std::shared_ptr<engine::Mesh> mesh,
                                  std::shared_ptr<engine::Material> material) {
  // The disc, the ring and the links pass no mesh; they get a UISprite or UILine component beside
  // the renderer instead.
  if (mesh) o.AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
  auto* renderer = o.AddComponent<engine::MeshRenderer>();
  renderer->SetSharedMaterial(std::move(material));
  return renderer;
}

}  // namespace

const PlanetLooks& PlanetLooks::Default() {
  static const PlanetLooks looks = MakeLooks();
  return looks;
}

std::string PlanetLooks::Check(int settings, int sizes, int corporations) const {
  // Reports the first shortage found. Having more looks than asked for is accepted, but each type
  // present must have a material and enough sizes, even one beyond `settings`.
  if (static_cast<int>(types.size()) < settings)
    return "the planets have looks for " + std::to_string(types.size()) + " types, the battles " + std::to_string(settings);
  for (size_t t = 0; t < types.size(); ++t)
    if (static_cast<int>(types[t].sizes.size()) < sizes || !types[t].material)
      return "planet type " + std::to_string(t) + " has no material or too few sizes";
  if (static_cast<int>(discSizes.size()) < sizes) return "the planet discs have too few sizes";
  if (static_cast<int>(colors.size()) < corporations || static_cast<int>(emblems.size()) < corporations)
    return "not every corporation has a colour and an emblem";
  return "";
}

const engine::Template& PlanetTemplate() {
  // Static, because the map keeps the template's address; a local one would leave it pointing at a
  // dead object.
  static const engine::Template planet{"SpacePlanet", [](engine::GameObject& root) {
    const PlanetLooks& looks = PlanetLooks::Default();
    auto* view = root.AddComponent<PlanetView>();
    auto* marker = root.AddComponent<PlanetMarker>();
    root.AddComponent<Planet>();

    engine::GameObject* sphere = engine::GameObject::Create("Sphere", &root.transform());
    // The poles point up the screen, leaning a little towards the camera above the map.
    sphere->transform().SetLocalRotation(engine::Quaternion::Euler({70, 0, -15}));
    view->planetRenderer = AddRenderer(*sphere, looks.sphere, looks.types.front().material);
    view->planet = &sphere->transform();
    engine::GameObject* atmosphere = engine::GameObject::Create("Atmosphere", &root.transform());
    AddRenderer(*atmosphere, QuadMesh("PlanetAtmosphere"), looks.atmosphere)->frustumCulled = false;
    view->atmosphere = &atmosphere->transform();
    view->types = looks.types;
    view->rotation = {{0, 8, 0}, {0, 18, 0}};

    // The marker lies flat under the planet, facing the camera above.
    engine::GameObject* holder = engine::GameObject::Create("Marker", &root.transform());
    holder->transform().SetLocalPosition({0, -0.05f, 0});
    holder->transform().SetLocalRotation(engine::Quaternion::Euler({90, 0, 0}));
    engine::GameObject* disc = engine::GameObject::Create("Disc", &holder->transform());
    AddRenderer(*disc, nullptr, looks.disc)->frustumCulled = false;
    auto* background = disc->AddComponent<UISprite>();
    background->size = {2, 2};
    engine::GameObject* ring = engine::GameObject::Create("Ring", &disc->transform());
    // As a child of the disc the ring takes on the disc's place and scale; the small step along -z
    // puts it on the side that faces the camera.
    ring->transform().SetLocalPosition({0, 0, -0.01f});
    AddRenderer(*ring, nullptr, looks.ring)->frustumCulled = false;
    auto* cursor = ring->AddComponent<UISprite>();
    // A quarter larger than the disc, which moves the ring's band from 0.88-0.98 out to 1.1-1.225,
    // clear of the disc's own rim at 0.86-0.96.
    cursor->size = {2.5f, 2.5f};
    marker->background = background;
    marker->cursor = cursor;
    marker->colors = looks.colors;
    marker->defaultColor = looks.freeColor;
    marker->sizes = looks.discSizes;
    marker->animationRotation = {0, 0, -45};
  }};
  return planet;
}

const engine::Template& PlanetConnectorTemplate() {
  static const engine::Template connector{"SpacePlanetConnector", [](engine::GameObject& root) {
    const PlanetLooks& looks = PlanetLooks::Default();
    auto* c = root.AddComponent<PlanetConnector>();
    AddRenderer(root, nullptr, looks.band)->frustumCulled = false;
    auto* line = root.AddComponent<UILine>();
    line->width = 0.14f;
    line->border = 0.6f;
    c->line = line;
    c->offset = PlanetLooks::LINK_OFFSET;
    c->defaultColor = looks.linkColor;
    c->colors = looks.colors;
    // Runs from 0 at time 0 to 1 at time 1, slow at both ends.
    c->highlightAnimation = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  }};
  return connector;
}

PlanetsMap* BuildPlanetsMap(engine::World& world, engine::Vector3 position, engine::Quaternion rotation) {
  const PlanetLooks& looks = PlanetLooks::Default();
  engine::GameObject* o = world.CreateObject("PlanetsMap");
  o->transform().SetPosition(position);
  // The object is posed before its children are made, and their positions below are given in its
  // own space.
  o->transform().SetRotation(rotation);
  auto* map = o->AddComponent<PlanetsMap>();
  map->planetTemplate = &PlanetTemplate();
  auto* scheme = world.CreateObject("PlanetsMapScheme", &o->transform())->AddComponent<PlanetsMapScheme>();
  scheme->connectorTemplate = &PlanetConnectorTemplate();
  map->scheme = scheme;
  // The rays of the screen's taps and of its offset spot end on this plane through the planets;
  // its upper side faces the camera (the map's -z).
  engine::GameObject* plane = world.CreateObject("Collider", &o->transform());
  plane->transform().SetLocalRotation(engine::Quaternion::Euler({-90, 0, 0}));
  plane->AddComponent<engine::PlaneCollider>()->size = {400, 400};
  // Behind the planets, so that nothing else of the space scene shows between them.
  engine::GameObject* backdrop = world.CreateObject("Backdrop", &o->transform());
  backdrop->transform().SetLocalPosition({0, 0, 6});
  AddRenderer(*backdrop, BackdropMesh(160), looks.backdrop);
  return map;
}

void BuildPlanetPicture(UIPlanetView& view, float radius) {
  const PlanetLooks& looks = PlanetLooks::Default();
  // The sizes are listed from small to large, so the last one is the large planet; the radii are
  // the same for each type.
  const float large = looks.types.front().sizes.back().planet;
  engine::GameObject* sphere = engine::GameObject::Create("Planet", &view.transform());
  // The poles point up the screen, leaning a little towards the viewer.
  sphere->transform().SetLocalRotation(engine::Quaternion::Euler({-20, 0, -15}));
  view.planetRenderer = AddRenderer(*sphere, looks.sphere, looks.types.front().material);
  view.planet = sphere;
  engine::GameObject* atmosphere = engine::GameObject::Create("Atmosphere", &view.transform());
  // Nearer than the sphere's middle, so that the glow lies over its rim.
  AddRenderer(*atmosphere, QuadMesh("PlanetAtmosphere"), looks.atmosphere)->frustumCulled = false;
  view.atmosphere = atmosphere;
  view.types.clear();
  // The map's looks, scaled so that a large planet has the radius asked for.
  view.types = looks.types;
  for (UIPlanetView::PlanetType& t : view.types)
    for (UIPlanetView::PlanetType::Size& s : t.sizes) s = {s.planet / large * radius, s.atmosphere / large * radius};
  view.rotate = {0, 14, 0};
}

}  // namespace content
