/*
 * Turns two authored JSON files, emitters.json and moving.json, into the battle's effects. Files()
 * reads and checks both on first use and keeps them for the rest of the run; the builders,
 * templates and moving animations draw on that one result. Particle textures are painted from
 * formulas and cached by name. The Dress and Fit functions work on a model that already has its
 * components and find its parts by name, so object names such as "Barrel0" or "Mark0" are part of
 * the contract with the models. When a file fails, what depends on it is left out and
 * EffectsError() tells why.
 */
#include "content/effects/effects_content.h"

#include <array>
#include <cmath>
#include <map>
#include <optional>

#include "battle/units/MechComponent.h"
#include "content/content_paths.h"
#include "content/effects/shot_looks.h"
#include "engine/core/json_strict.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/particles.h"
#include "engine/render/texture.h"
#include "presentation/BeamEffects.h"
#include "presentation/EffectsLibrary.h"
#include "presentation/FireAnimations.h"
#include "presentation/MechMovingAnimation.h"

namespace content::effects {
namespace {

using engine::json::AtLeast;
using engine::json::Items;
using engine::json::Optional;
using engine::json::Range;

// --- the authored records --------------------------------------------------------

struct EmitterRecord {
  std::string type, texture, shader, render;
  // The starting values of sizeEnd, fadeIn and fadeOut mean no change over a particle's life: with
  // 1, 0 and 1, SetUpEmitter adds neither a size nor a colour curve.
  float startSize = 1, startLifetime = 1;
  std::vector<float> startColor;
  int maxParticles = 100;
  float gravity = 0, sizeEnd = 1, fadeIn = 0, fadeOut = 1, lengthScale = 2, velocityScale = 0;
  template <class V> void Fields(V& v) {
    v("type", type);
    v("texture", texture);
    v("shader", shader);
    v("render", render);
    v("startSize", startSize, Range(0.001, 100));
    v("startLifetime", startLifetime, Range(0.001, 600));
    // Exactly four numbers, since ColorOf reads c[0] to c[3] without looking at the length.
    v("startColor", startColor, Range(0, 1).Items(4, 4));
    v("maxParticles", maxParticles, Range(1, 20000));
    v("gravity", gravity, Range(-10, 10).Optional());
    v("sizeEnd", sizeEnd, Range(0, 100).Optional());
    v("fadeIn", fadeIn, Range(0, 1).Optional());
    v("fadeOut", fadeOut, Range(0, 1).Optional());
    v("lengthScale", lengthScale, Range(0, 100).Optional());
    v("velocityScale", velocityScale, Range(0, 10).Optional());
  }
};

struct LaserRecord {
  float startWidth = 1, endWidth = 1;
  std::vector<float> color, bounds;
  template <class V> void Fields(V& v) {
    v("startWidth", startWidth, Range(0, 10));
    v("endWidth", endWidth, Range(0, 10));
    v("color", color, Range(0, 1).Items(4, 4));
    // Exactly three numbers, because VectorOf reads three without checking.
    v("bounds", bounds, Range(0, 1000).Items(3, 3));
  }
};

struct LightningRecord {
  float width = 1, animationDelta = 0;
  std::vector<float> animationWidth, color, bounds;
  // Read as any integer, so that a count below one is told as the lightning's own fault.
  int segmentsCount = 1;
  template <class V> void Fields(V& v) {
    v("width", width, Range(0, 10));
    // LightningTemplate reads elements 0 and 1 directly, so both numbers must be there.
    v("animationWidth", animationWidth, Range(0, 10).Items(2, 2));
    v("animationDelta", animationDelta, Range(0, 10));
    v("segmentsCount", segmentsCount, Range(-1000, 1000));
    v("color", color, Range(0, 1).Items(4, 4));
    v("bounds", bounds, Range(0, 1000).Items(3, 3));
  }
};

struct EmittersFile {
  std::string comment;
  std::vector<EmitterRecord> emitters;
  LaserRecord laser;
  LightningRecord lightning;
  template <class V> void Fields(V& v) {
    v("comment", comment, Optional());
    // One emitter per effect type, no more and no fewer: Check uses the position to index
    // kTypeNames, which has that same length.
    v("emitters", emitters, Items(EffectsLibrary::EFFECT_TYPES_COUNT, EffectsLibrary::EFFECT_TYPES_COUNT));
    v("laser", laser);
    v("lightning", lightning);
  }
};

struct TracksRecord {
  std::string platform;
  bool tracksEffect = false;
  float tracksDistance = 0.125f;
  template <class V> void Fields(V& v) {
    v("platform", platform);
    v("tracksEffect", tracksEffect);
    // The lower limit keeps the distance between prints above zero.
    v("tracksDistance", tracksDistance, Range(0.01, 10));
  }
};

struct LegsRecord {
  std::string platform;
  float animationSpeed = 1;
  std::vector<float> legAnimationAngle, shadowAnimationAngle;
  std::vector<std::vector<float>> curve;
  bool tracksEffect = false;
  float trackSize = 0.5f, tracksDistance = 0.2f;
  template <class V> void Fields(V& v) {
    v("platform", platform);
    v("animationSpeed", animationSpeed, Range(0, 20));
    v("legAnimationAngle", legAnimationAngle, Range(-90, 90).Items(3, 3));
    v("shadowAnimationAngle", shadowAnimationAngle, Range(-90, 90).Items(3, 3));
    // Asks for at least two keys here; that each key has four numbers is checked later, in
    // Check(const MovingFile&).
    v("curve", curve, Items(2));
    v("tracksEffect", tracksEffect);
    v("trackSize", trackSize, Range(0.01, 10));
    v("tracksDistance", tracksDistance, Range(0.01, 10));
  }
};

struct AirRecord {
  std::string platform;
  std::vector<float> engineRotateSpeed;
  float pitchAngle = 15, smoothRatio = 3;
  template <class V> void Fields(V& v) {
    v("platform", platform);
    // Three numbers, read as one vector by VectorOf.
    v("engineRotateSpeed", engineRotateSpeed, Range(-10000, 10000).Items(3, 3));
    v("pitchAngle", pitchAngle, Range(-90, 90));
    v("smoothRatio", smoothRatio, Range(0, 100));
  }
};

struct MovingFile {
  std::string comment;
  // The three lists are searched in this order by platform name, so a name found under tracks
  // hides the same name under legs or aircraft.
  std::vector<TracksRecord> tracks;
  std::vector<LegsRecord> legs;
  std::vector<AirRecord> aircraft;
  template <class V> void Fields(V& v) {
    v("comment", comment, Optional());
    v("tracks", tracks);
    v("legs", legs);
    v("aircraft", aircraft);
  }
};

// The position in this list is the effect's index. Check holds the file to the same order, so
// reordering the names means reordering emitters.json with them.
const std::array<const char*, EffectsLibrary::EFFECT_TYPES_COUNT> kTypeNames = {
    "Track", "Tracer", "Glow", "ShellExplosion", "Scorch", "RocketSmoke", "Shell",
    "FootTrack", "Dust", "Flash", "Plasma", "LightingFlash", "PlasmaFlash"};

struct Loaded {
  // Each file has its own optional, so a fault in one leaves the other usable.
  std::optional<EmittersFile> emitters;
  std::optional<MovingFile> moving;
  std::string error;
};

/// The checks the record's types cannot make; the first fault, or empty.
std::string Check(const EmittersFile& f) {
  for (size_t i = 0; i < f.emitters.size(); ++i) {
    const EmitterRecord& e = f.emitters[i];
    const std::string at = "emitters[" + std::to_string(i) + "].";
    // BuildEffectsLibrary adds the systems in file order, so an entry in the wrong place would
    // play another type's effect.
    if (e.type != kTypeNames[i]) return at + "type must be " + kTypeNames[i] + ", the type of that index";
    // Asking for the texture also paints and caches it, so a file that passes has its textures
    // ready.
    if (!ParticleTexture(e.texture)) return at + "texture " + e.texture + " is not one of the particle textures";
    if (e.shader != "particles" && e.shader != "additive" && e.shader != "decal")
      return at + "shader must be particles, additive or decal";
    if (e.render != "billboard" && e.render != "stretch" && e.render != "ground")
      return at + "render must be billboard, stretch or ground";
  }
  std::string why;
  // The limit on the number of segments is the effect's own rule, so it is asked there instead of
  // being repeated here.
  if (!LightingEffect::CheckSettings(f.lightning.segmentsCount, &why)) return "lightning." + why;
  return {};
}

std::string Check(const MovingFile& f) {
  for (size_t i = 0; i < f.legs.size(); ++i)
    for (size_t k = 0; k < f.legs[i].curve.size(); ++k)
      if (f.legs[i].curve[k].size() != 4)
        return "legs[" + std::to_string(i) + "].curve[" + std::to_string(k) +
               "] must be [time, value, inTangent, outTangent]";
  return {};
}

bool ReadEmitters(const std::string& text, const std::string& source, EmittersFile& out, std::string* error) {
  // Reads into a local record and moves it out after both checks, so `out` is untouched on
  // failure.
  EmittersFile e;
  if (!engine::json::ReadStrict(std::string_view(text), e, source, error)) return false;
  if (std::string fault = Check(e); !fault.empty()) {
    if (error) *error = source + ": " + fault;
    return false;
  }
  out = std::move(e);
  return true;
}

const Loaded& Files() {
  // The lambda runs once, on the first call. Nothing called inside it may call Files() again,
  // because entering a static's initialisation a second time is undefined behaviour.
  static const Loaded loaded = [] {
    Loaded l;
    EmittersFile e;
    MovingFile m;
    const auto folder = Directory() / "effects";
    std::string error;
    std::string text, why;
    if (!engine::json::ReadTextFile(folder / "emitters.json", 1u << 20, text, &why))
      error = "effects/emitters.json: " + why;
    else if (ReadEmitters(text, "effects/emitters.json", e, &error))
      l.emitters = std::move(e);
    // Keeps the first error: if both files fail, the emitters' message is the one logged and
    // returned by EffectsError().
    if (!error.empty() && l.error.empty()) l.error = error;
    // From here on `error` speaks for the second file alone.
    error.clear();
    if (engine::json::LoadStrict(folder / "moving.json", m, &error, {}, "effects/moving.json")) {
      // A file that parses but fails Check is not stored, so code that finds l.moving set can rely
      // on its curve keys.
      if (std::string fault = Check(m); fault.empty())
        l.moving = std::move(m);
      else
        error = "effects/moving.json: " + fault;
    }
    if (!error.empty() && l.error.empty()) l.error = error;
    if (!l.error.empty()) engine::Log::Error(l.error);
    return l;
  }();
  return loaded;
}

// Neither function tests the length; the Items(4, 4) and Items(3, 3) rules of the records make
// sure of it.
engine::Color ColorOf(const std::vector<float>& c) { return {c[0], c[1], c[2], c[3]}; }
engine::Vector3 VectorOf(const std::vector<float>& v) { return {v[0], v[1], v[2]}; }

// --- the generated textures ------------------------------------------------------

constexpr int kTextureSize = 64;

/// White pixels whose alpha is shape(x, y), x and y in [-1, 1] across the texture.
template <class F>
std::shared_ptr<engine::Texture> Paint(const std::string& name, F shape) {
  auto t = std::make_shared<engine::Texture>(kTextureSize, kTextureSize);
  t->name = "Particle." + name;
  for (int y = 0; y < kTextureSize; ++y)
    for (int x = 0; x < kTextureSize; ++x) {
      // Takes the middle of each pixel, so the 64 samples run evenly from -0.984 to +0.984 and a
      // symmetric shape stays symmetric.
      const float u = (static_cast<float>(x) + 0.5f) / kTextureSize * 2 - 1;
      const float v = (static_cast<float>(y) + 0.5f) / kTextureSize * 2 - 1;
      t->SetPixel(x, y, {1, 1, 1, engine::Mathf::Clamp01(shape(u, v))});
    }
  t->Apply();
  return t;
}

float Smooth(float edge0, float edge1, float x) {
  // edge0 and edge1 must differ, or this divides by zero. With edges 0.2 and 0.8, x = 0.5 gives t
  // = 0.5 and a result of 0.5; outside the edges the result stays at 0 or 1.
  const float t = engine::Mathf::Clamp01((x - edge0) / (edge1 - edge0));
  return t * t * (3 - 2 * t);
}

// Returns null for a name it does not know, and that is how Check tells a wrong texture name in
// the file.
std::shared_ptr<engine::Texture> MakeTexture(const std::string& name) {
  using std::atan2;
  using std::exp;
  using std::sqrt;
  if (name == "dot")  // a soft round glow
    return Paint(name, [](float u, float v) {
      const float r = sqrt(u * u + v * v);
      // Squaring the falloff draws the light towards the middle: halfway out the alpha is 0.25
      // rather than 0.5.
      return (1 - Smooth(0, 1, r)) * (1 - Smooth(0, 1, r));
    });
  if (name == "spark")  // a thin bright streak along v, for stretched tracers and flashes
    return Paint(name, [](float u, float v) { return exp(-u * u * 30) * (1 - Smooth(0.3f, 1, std::abs(v))); });
  if (name == "smoke")  // a lumpy puff
    return Paint(name, [](float u, float v) {
      const float r = sqrt(u * u + v * v);
      const float a = atan2(v, u);
      // The outline wobbles with the angle between 0.62 and 0.98, so it never reaches the
      // texture's edge. The multipliers 5 and 9 are whole numbers, which makes the outline meet
      // itself where atan2 jumps from pi to -pi.
      const float edge = 0.8f + 0.12f * std::sin(a * 5) + 0.06f * std::sin(a * 9 + 1);
      // The product of cosines varies the density from 0.5 to 1, which gives the lumps.
      return (1 - Smooth(0.2f, edge, r)) * (0.75f + 0.25f * std::cos(u * 7) * std::cos(v * 6));
    });
  if (name == "tread")  // a square print of cleats, which reads the same whichever way a vehicle drove
    return Paint(name, [](float u, float v) {
      const float box = 1 - Smooth(0.7f, 0.95f, std::max(std::abs(u), std::abs(v)));
      // 7.85 is close to 2.5 pi, so the sine is zero at 0, 0.4 and 0.8 to either side: five
      // grooves each way. They keep 0.35 of the alpha, and the cleats between them have all of it.
      const float cleat = Smooth(0.1f, 0.35f, std::abs(std::sin(u * 7.85f))) * Smooth(0.1f, 0.35f, std::abs(std::sin(v * 7.85f)));
      return box * (0.35f + 0.65f * cleat);
    });
  if (name == "foot")  // an oval sole with a heel
    return Paint(name, [](float u, float v) {
      // The sole is an oval around v = 0.15 and the heel a smaller one around v = -0.62; taking
      // the larger of the two joins them without a darker overlap.
      const float sole = 1 - Smooth(0.75f, 0.95f, sqrt(u * u * 2.6f + (v - 0.15f) * (v - 0.15f) * 1.4f));
      const float heel = 1 - Smooth(0.25f, 0.35f, sqrt(u * u * 2.2f + (v + 0.62f) * (v + 0.62f) * 3));
      return std::max(sole, heel);
    });
  if (name == "scorch")  // a ragged dark burn, heaviest at the centre
    return Paint(name, [](float u, float v) {
      const float r = sqrt(u * u + v * v);
      const float a = atan2(v, u);
      // As with the smoke, whole multiples of the angle close the outline; it stays between 0.67
      // and 0.93.
      const float edge = 0.8f + 0.08f * std::sin(a * 7 + 0.5f) + 0.05f * std::sin(a * 13);
      return (1 - Smooth(edge * 0.4f, edge, r)) * (0.7f + 0.3f * (1 - r));
    });
  if (name == "plasma")  // a hot core inside a halo
    return Paint(name, [](float u, float v) {
      const float r2 = u * u + v * v;
      // Core and halo add up to 1.45 in the middle, and Paint cuts that to 1, so the centre is a
      // flat bright spot.
      return exp(-r2 * 12) + 0.45f * exp(-r2 * 3) * (1 - Smooth(0.8f, 1, sqrt(r2)));
    });
  return nullptr;
}

engine::ShaderKind ShaderOf(const std::string& s) {
  if (s == "additive") return engine::ShaderKind::Additive;
  if (s == "decal") return engine::ShaderKind::GroundDecal;
  // What remains is "particles", as Check has already turned down any other word.
  return engine::ShaderKind::Particles;
}

engine::ParticleRenderMode RenderOf(const std::string& s) {
  if (s == "stretch") return engine::ParticleRenderMode::Stretch;
  // "ground" lays the particles flat, which the prints and burns on the terrain need.
  if (s == "ground") return engine::ParticleRenderMode::HorizontalBillboard;
  return engine::ParticleRenderMode::Billboard;
}

void SetUpEmitter(engine::ParticleSystem& p, const EmitterRecord& e) {
  // Emitters only take what is emitted into them.
  p.loop = false;
  p.playOnAwake = false;
  p.Stop();  // it played on being added
  // With no rate and no start speed, a particle appears when code emits it and moves as that code
  // says, apart from gravity.
  p.rateOverTime = 0;
  p.startSize = e.startSize;
  p.startLifetime = e.startLifetime;
  p.startColor = ColorOf(e.startColor);
  p.startSpeed = 0;
  p.gravityModifier = e.gravity;
  p.maxParticles = e.maxParticles;
  p.renderMode = RenderOf(e.render);
  p.lengthScale = e.lengthScale;
  p.velocityScale = e.velocityScale;
  // A factor on the start size: with sizeEnd 3, a particle is twice its start size halfway through
  // its life.
  if (e.sizeEnd != 1) p.sizeOverLifetime = engine::AnimationCurve::Linear(0, 1, 1, e.sizeEnd);
  if (e.fadeIn > 0 || e.fadeOut < 1) {
    const engine::Color clear{1, 1, 1, 0}, full = engine::Color::white();
    // Keys go in by rising time. A fadeIn of 0.1 with a fadeOut of 0.7 gives clear at 0, full at
    // 0.1 and 0.7, clear at 1; without a fade in, the list starts with full at 0.
    if (e.fadeIn > 0) p.colorOverLifetime.keys.push_back({0, clear});
    p.colorOverLifetime.keys.push_back({e.fadeIn, full});
    // Guards that order when fadeOut comes before fadeIn: 0.6 and 0.4 give two full keys at 0.6,
    // and the fade starts there.
    p.colorOverLifetime.keys.push_back({std::max(e.fadeIn, e.fadeOut), full});
    p.colorOverLifetime.keys.push_back({1, clear});
  }
  // Each emitter has a material of its own, while emitters that name the same texture share it
  // through the cache.
  auto material = std::make_shared<engine::Material>(ShaderOf(e.shader));
  material->name = "Particles." + e.type;
  material->SetMainTexture(ParticleTexture(e.texture));
  p.SetSharedMaterial(material);
}

// Searches depth first: a child is tested, then everything below it, before its next sibling. With
// duplicate names the first in that order wins. `under` itself is never tested, and null means no
// match.
engine::Transform* FindDeep(engine::Transform& under, const std::string& name) {
  for (int i = 0; i < under.childCount(); ++i) {
    engine::Transform* c = under.GetChild(i);
    if (c->gameObject().name() == name) return c;
    if (engine::Transform* d = FindDeep(*c, name)) return d;
  }
  return nullptr;
}

// Prints are lifted this far off the ground so they never fight it for depth.
constexpr float kPrintLift = 0.02f;

std::vector<engine::Vector3> PointsNamed(engine::Transform& root, const std::string& prefix) {
  std::vector<engine::Vector3> out;
  for (int i = 0;; ++i) {
    engine::Transform* m = FindDeep(root, prefix + std::to_string(i));
    // The numbering has to start at 0 without gaps: with Mark0, Mark1 and Mark3 the search ends
    // after two points. A model with none gives an empty list.
    if (!m) return out;
    // Stored in the root's own space, so the points stay right as the vehicle moves and turns; the
    // lift is along the root's y axis.
    out.push_back(root.InverseTransformPoint(m->position()) + engine::Vector3{0, kPrintLift, 0});
  }
}

std::shared_ptr<engine::Material> BeamMaterial(const std::string& name) {
  // A new material on each call, so changing one beam's material does not affect another beam.
  auto m = std::make_shared<engine::Material>(engine::ShaderKind::Additive);
  m->name = name;
  return m;
}

}  // namespace

// The first call loads the files if nothing has done so yet. The reference stays valid, as the
// record behind it is static.
const std::string& EffectsError() { return Files().error; }

bool CheckEmitters(const std::string& text, const std::string& source, std::string* error) {
  EmittersFile e;
  // Applies the same rules as the real load and throws the record away, so the effects in use do
  // not change.
  return ReadEmitters(text, source, e, error);
}

std::shared_ptr<engine::Texture> ParticleTexture(const std::string& name) {
  // Holds the textures for the rest of the run, so each name is painted once.
  static std::map<std::string, std::shared_ptr<engine::Texture>> made;
  auto it = made.find(name);
  if (it != made.end()) return it->second;
  auto t = MakeTexture(name);
  // An unknown name is not stored, so the map holds no null entries and a later call tries again.
  if (t) made[name] = t;
  return t;
}

EffectsLibrary* BuildEffectsLibrary(engine::World& world) {
  const Loaded& files = Files();
  // Returns before creating anything, so a failed file leaves no empty library object in the
  // world.
  if (!files.emitters) return nullptr;
  engine::GameObject* root = world.CreateObject("EffectsLibrary");
  auto* library = root->AddComponent<EffectsLibrary>();
  for (const EmitterRecord& e : files.emitters->emitters) {
    engine::GameObject* o = world.CreateObject(e.type, &root->transform());
    auto* p = o->AddComponent<engine::ParticleSystem>();
    SetUpEmitter(*p, e);
    // The order is that of the effect types, which Check has confirmed; the index in
    // particleSystems is the effect's type.
    library->particleSystems.push_back(p);
  }
  return library;
}

const engine::Template& LaserTemplate() {
  static const engine::Template t{"LaserEffect", [](engine::GameObject& g) {
                                    const Loaded& files = Files();
                                    // Without the file the object is left bare, with no
                                    // LaserEffect on it.
                                    if (!files.emitters) return;
                                    const LaserRecord& r = files.emitters->laser;
                                    auto* filter = g.AddComponent<engine::MeshFilter>();
                                    auto* renderer = g.AddComponent<engine::MeshRenderer>();
                                    renderer->SetSharedMaterial(BeamMaterial("LaserEffect"));
                                    auto* laser = g.AddComponent<LaserEffect>();
                                    laser->meshFilter = filter;
                                    laser->meshRenderer = renderer;
                                    laser->startWidth = r.startWidth;
                                    laser->endWidth = r.endWidth;
                                    laser->color = ColorOf(r.color);
                                    laser->bounds = {engine::Vector3::zero(), VectorOf(r.bounds)};
                                    // Starts with a single point at the origin, so the beam has no
                                    // length until it is given others.
                                    laser->points = {engine::Vector3::zero()};
                                  }};
  return t;
}

const engine::Template& LightningTemplate() {
  static const engine::Template t{"LightingEffect", [](engine::GameObject& g) {
                                    const Loaded& files = Files();
                                    if (!files.emitters) return;
                                    const LightningRecord& r = files.emitters->lightning;
                                    auto* filter = g.AddComponent<engine::MeshFilter>();
                                    auto* renderer = g.AddComponent<engine::MeshRenderer>();
                                    renderer->SetSharedMaterial(BeamMaterial("LightingEffect"));
                                    auto* lightning = g.AddComponent<LightingEffect>();
                                    lightning->meshFilter = filter;
                                    lightning->meshRenderer = renderer;
                                    lightning->width = r.width;
                                    // The two numbers were confirmed by the record's Items(2, 2)
                                    // rule when the file was read.
                                    lightning->animationWidth = {r.animationWidth[0], r.animationWidth[1]};
                                    lightning->animationDelta = r.animationDelta;
                                    lightning->segmentsCount = r.segmentsCount;
                                    lightning->color = ColorOf(r.color);
                                    lightning->bounds = {engine::Vector3::zero(), VectorOf(r.bounds)};
                                    lightning->points = {engine::Vector3::zero()};
                                  }};
  return t;
}

const engine::Template& RocketTemplate() {
  // Static because DressFireAnimation stores its address in the animations, which go on using it
  // later.
  static const engine::Template t{"Rocket", [](engine::GameObject& g) {
                                    g.AddComponent<RocketAnimation>();
                                    DressRocket(g);
                                  }};
  return t;
}

namespace {

/// The beam of the template, parented at the animation's first fire point (or its own object).
template <class Beam>
Beam* AttachBeam(engine::GameObject& owner, const engine::Template& beamTemplate) {
  engine::Transform* at = owner.transform().Find("FirePoint0");
  // A model without a first fire point still gets its beam, placed at the animation's own object.
  if (!at) at = &owner.transform();
  engine::GameObject* o = engine::World::current().Instantiate(beamTemplate, at);
  // Clears the local pose so that the beam starts exactly at the fire point and points the same
  // way.
  o->transform().SetLocalPositionAndRotation(engine::Vector3::zero(), engine::Quaternion::identity());
  return o->GetComponent<Beam>();
}

}  // namespace

void DressFireAnimation(engine::GameObject& root) {
  for (LaserFireAnimation* a : root.GetComponentsInChildren<LaserFireAnimation>(true))
    a->effect = AttachBeam<LaserEffect>(a->gameObject(), LaserTemplate());
  for (LightingFireAnimation* a : root.GetComponentsInChildren<LightingFireAnimation>(true))
    a->effect = AttachBeam<LightingEffect>(a->gameObject(), LightningTemplate());
  // Beams are created now, one for each animation, but rockets get just the template to make
  // copies from.
  for (RocketsFireAnimation* a : root.GetComponentsInChildren<RocketsFireAnimation>(true)) a->rocketPrefab = &RocketTemplate();
  DressShotSounds(root);
}

namespace {

/// The model's barrels for a weapon of count barrels, and the muzzle's distance along them.
bool Barrels(engine::Transform& root, size_t count, std::vector<engine::Transform*>& barrels, float& offset) {
  barrels.clear();
  for (size_t i = 0; i < count; ++i) {
    engine::Transform* barrel = FindDeep(root, "Barrel" + std::to_string(i));
    engine::Transform* muzzle = barrel ? barrel->Find("Muzzle" + std::to_string(i)) : nullptr;
    // One missing part fails the whole weapon, so barrels from the model and placeholders are
    // never mixed. The list may then be half filled, which is why callers use it only on true.
    if (!muzzle) return false;
    barrels.push_back(barrel);
    // Each barrel overwrites the last, so the final muzzle's distance counts and the barrels are
    // expected to have equal lengths.
    offset = muzzle->localPosition().z;
  }
  // A weapon with no elements gives false and is left as it was.
  return !barrels.empty();
}

}  // namespace

void FitBarrels(engine::GameObject& root) {
  std::vector<engine::Transform*> barrels;
  float offset = 0;
  for (CannonFireAnimation* a : root.GetComponentsInChildren<CannonFireAnimation>(true))
    if (Barrels(root.transform(), a->elements.size(), barrels, offset)) {
      a->elements = barrels;
      // Added to the offset already there: 0.2 with a muzzle at 0.9 becomes 1.1. A second call on
      // the same model would add it again, so fit each model once.
      a->firePointOffset += offset;
    }
  for (GatlingFireAnimation* a : root.GetComponentsInChildren<GatlingFireAnimation>(true))
    if (Barrels(root.transform(), a->elements.size(), barrels, offset)) {
      a->elements = barrels;
      a->firePointOffset += offset;
    }
}

void DressMovingAnimation(engine::GameObject& root, const std::string& platform) {
  const Loaded& files = Files();
  auto* owner = root.GetComponent<MechPlatform>();
  // The platform component must be on the root already, since the animation is handed over through
  // it.
  if (!files.moving || !owner) return;
  engine::Transform& t = root.transform();
  for (const TracksRecord& r : files.moving->tracks) {
    // The first record with this name is used and the function returns, so a platform gets at most
    // one moving animation. With no match in the three lists, owner->movingAnimation keeps its
    // value.
    if (r.platform != platform) continue;
    auto* a = root.AddComponent<DefaultMovingAnimation>();
    a->tracksEffect = r.tracksEffect;
    a->tracksDistance = r.tracksDistance;
    a->points = PointsNamed(t, "Mark");
    owner->movingAnimation = a;
    return;
  }
  for (const LegsRecord& r : files.moving->legs) {
    if (r.platform != platform) continue;
    auto* a = root.AddComponent<LegsPlatfromAnimation>();
    a->leftLegTransform = FindDeep(t, "LeftLeg");
    a->rightLegTransform = FindDeep(t, "RightLeg");
    a->shadowTransform = FindDeep(t, "Shadow");
    std::vector<engine::Keyframe> keys;
    // The order is time, value, inTangent, outTangent; Check has made sure that each key has all
    // four.
    for (const auto& k : r.curve) keys.push_back({k[0], k[1], k[2], k[3]});
    a->animationCurve = engine::AnimationCurve(std::move(keys));
    a->animationSpeed = r.animationSpeed;
    a->legAnimationAngle = VectorOf(r.legAnimationAngle);
    a->shadowAnimationAngle = VectorOf(r.shadowAnimationAngle);
    a->tracksEffect = r.tracksEffect;
    a->trackSize = r.trackSize;
    a->tracksDistance = r.tracksDistance;
    // The left foot goes in before the right, and a foot the model lacks is skipped, so
    // trackPoints can hold fewer than two points.
    for (const char* foot : {"LeftFoot", "RightFoot"})
      if (engine::Transform* f = FindDeep(t, foot))
        a->trackPoints.push_back(t.InverseTransformPoint(f->position()) + engine::Vector3{0, kPrintLift, 0});
    owner->movingAnimation = a;
    return;
  }
  for (const AirRecord& r : files.moving->aircraft) {
    if (r.platform != platform) continue;
    auto* a = root.AddComponent<AirPlatformAnimation>();
    a->modelTransform = FindDeep(t, "Model");
    // Engines are numbered from 0 and the first missing number ends the search, as with the marks.
    for (int i = 0;; ++i) {
      engine::Transform* e = FindDeep(t, "Engine" + std::to_string(i));
      if (!e) break;
      a->engineTransfroms.push_back(e);
    }
    a->engineRotateSpeed = VectorOf(r.engineRotateSpeed);
    a->pitchAngle = r.pitchAngle;
    a->smoothRatio = r.smoothRatio;
    owner->movingAnimation = a;
    return;
  }
}

}  // namespace content::effects
