/*
 * Turns two authored JSON files, shots.json and explosions.json, into shot sounds, the rocket's
 * body, explosion settings and flash templates. The first call that needs either file reads both
 * through Files(), where Load, Read and Check accept a file whole or leave its slot empty. Later
 * code therefore indexes curve keys and points without testing their length again. The Dress
 * functions then set up components under a root, while the Apply functions copy numbers into
 * existing components. A refused file costs just its own part: sounds are skipped, looks fall back
 * to defaults and flash lookups give null.
 */
#include "content/effects/shot_looks.h"

#include <map>
#include <memory>
#include <optional>

#include "content/audio/SoundContent.h"
#include "content/content_paths.h"
#include "content/effects/effects_content.h"
#include "content/models/faction_colors.h"
#include "content/models/model_kit.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/json_strict.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "presentation/ExplosionDebris.h"
#include "presentation/Explosions.h"
#include "presentation/FireAnimations.h"

namespace content::effects {

using engine::json::Items;
using engine::json::Optional;
using engine::json::Range;

// Fields pairs a JSON key with its member and the limits a value must meet, so renaming a key here
// changes the file format. The length of an inner point list is not limited here; Check requires
// three numbers per point.
template <class V> void DebrisLook::Fields(V& v) {
  v("minForce", minForce, Range(0, 100));
  v("maxForce", maxForce, Range(0, 100));
  v("explosionRange", explosionRange, Range(0.01, 100));
  v("rotateForce", rotateForce, Range(0, 100));
  v("randomizeDirectionRate", randomizeDirectionRate, Range(0, 10));
  v("explosionPoints", explosionPoints, Range(-20, 20));
  v("groundHeight", groundHeight, Range(-20, 20));
}

template <class V> void ExplosionLook::Fields(V& v) {
  v("flash", flash);
  v("delay", delay, Range(0, 60));
  v("scorchSize", scorchSize, Range(0, 50));
  v("scorchTime", scorchTime, Range(0, 600));
  // Exactly three numbers are required because Apply reads indexes 0 to 2 unchecked.
  v("scorchOffset", scorchOffset, Range(-10, 10).Items(3, 3));
  v("debris", debris);
}

template <class V> void ExplosionLooks::Pool::Fields(V& v) {
  v("rockets", rockets, Range(0, 2000));
  v("mechs", mechs, Range(0, 500));
  v("destructions", destructions, Range(0, 200));
  v("debris", debris, Range(0, 200));
}

// Relies on each point having three numbers, which Check ensures for a file that was read. The old
// points are cleared first, so applying a look twice does not double them.
void DebrisLook::Apply(ExplosionParticleSystem& s) const {
  s.minForce = minForce;
  s.maxForce = maxForce;
  s.explosionRange = explosionRange;
  s.rotateForce = rotateForce;
  s.randomizeDirectionRate = randomizeDirectionRate;
  s.explosionPoints.clear();
  for (const auto& p : explosionPoints) s.explosionPoints.push_back({p[0], p[1], p[2]});
  s.groundHeight = groundHeight;
}

// Covers the flash, the delay and the scorch mark but not debris, which has its own Apply for a
// different component. An empty or unknown flash name gives a null explosionEffect.
void ExplosionLook::Apply(UnitExplosionEffect& e) const {
  e.explosionEffect = FlashTemplate(flash);
  e.delay = delay;
  e.scorchSize = scorchSize;
  e.scorchTime = scorchTime;
  e.scorchOffset = {scorchOffset[0], scorchOffset[1], scorchOffset[2]};
}

namespace {

using Key = std::vector<float>;

// One weapon's shot sound. The weapon text must equal the word DressShotSounds passes, such as
// "Cannon", letter for letter; a record with another word is read but matches nothing.
struct ProjectileRecord {
  std::string weapon, sound;
  int sources = 1;
  float volume = 1;
  template <class V> void Fields(V& v) {
    v("weapon", weapon);
    v("sound", sound);
    // At least one source, so a weapon with a record ends up with a list that is not empty.
    v("sources", sources, Range(1, 8));
    v("volume", volume, Range(0, 1));
  }
};

// A beam's looping sound with its volume and pitch curves. A curve needs at least one key here,
// and Check then requires four numbers in each key.
struct BeamRecord {
  std::string weapon, sound;
  float soundAnimationTime = 0.25f;
  std::vector<Key> startVolume, startPitch;
  template <class V> void Fields(V& v) {
    v("weapon", weapon);
    v("sound", sound);
    v("soundAnimationTime", soundAnimationTime, Range(0.01, 10));
    v("startVolume", startVolume, Range(-100, 100).Items(1));
    v("startPitch", startPitch, Range(-100, 100).Items(1));
  }
};

struct RocketRecord {
  std::string sound, impact;
  float volume = 1;
  template <class V> void Fields(V& v) {
    v("sound", sound);
    v("volume", volume, Range(0, 1));
    v("impact", impact);
  }
};

struct ShotsFile {
  std::string comment, mixerGroup;
  float minDistance = 12, maxDistance = 120;
  std::vector<ProjectileRecord> projectiles;
  std::vector<BeamRecord> beams;
  RocketRecord rocket;
  template <class V> void Fields(V& v) {
    // Optional, so a file without a comment is still accepted.
    v("comment", comment, Optional());
    v("mixerGroup", mixerGroup);
    v("minDistance", minDistance, Range(0.01, 10000));
    v("maxDistance", maxDistance, Range(0.01, 10000));
    v("projectiles", projectiles);
    v("beams", beams);
    v("rocket", rocket);
  }
};

struct FireballRecord {
  int count = 0;
  float radius = 0, speed = 0, size = 1, lifetime = 1, height = 0;
  template <class V> void Fields(V& v) {
    v("count", count, Range(0, 200));
    v("height", height, Range(-10, 10));
    v("radius", radius, Range(0, 20));
    v("speed", speed, Range(0, 50));
    v("size", size, Range(0.01, 20));
    v("lifetime", lifetime, Range(0.01, 20));
  }
};

struct FlashRecord {
  std::string name, sound;
  float volume = 1, delay = 1;
  int pool = 0;
  std::vector<float> pitch{1, 1};
  FireballRecord fireball;
  template <class V> void Fields(V& v) {
    v("name", name);
    v("sound", sound);
    v("volume", volume, Range(0, 1));
    v("pitch", pitch, Range(0.1, 4).Items(2, 2));
    v("delay", delay, Range(0, 60));
    v("pool", pool, Range(0, 2000));
    v("fireball", fireball);
  }
};

// One ExplosionLooks is filled from two top-level keys: "explosions" gives the looks by kind and
// "pool" its pool counts. This is why ExplosionLooks::Fields does not list pool.
struct ExplosionsFile {
  std::string comment;
  std::vector<FlashRecord> flashes;
  ExplosionLooks looks;
  template <class V> void Fields(V& v) {
    v("comment", comment, Optional());
    v("flashes", flashes);
    v("explosions", looks);
    v("pool", looks.pool);
  }
};

}  // namespace

template <class V> void ExplosionLooks::Fields(V& v) {
  v("building", building);
  v("lab", lab);
  v("turret", turret);
  v("drone", drone);
  v("mech", mech);
  v("component", component);
}

namespace {

// Tests what a single field's range cannot: how two values relate and how long the inner lists
// are. Returns the first fault found, or an empty string when the file passes. Equal distances
// pass.
std::string Check(const ShotsFile& f) {
  if (f.minDistance > f.maxDistance) return "minDistance must not be above maxDistance";
  auto keys = [](const std::vector<Key>& curve, const std::string& at) -> std::string {
    for (size_t k = 0; k < curve.size(); ++k)
      if (curve[k].size() != 4) return at + "[" + std::to_string(k) + "] must be [time, value, inTangent, outTangent]";
    return {};
  };
  for (size_t i = 0; i < f.beams.size(); ++i) {
    // The path makes the fault easy to find: a short first key in the second beam's pitch curve
    // reads "beams[1].startPitch[0] must be ...", and Read puts the source name in front.
    const std::string at = "beams[" + std::to_string(i) + "].";
    if (auto fault = keys(f.beams[i].startVolume, at + "startVolume"); !fault.empty()) return fault;
    if (auto fault = keys(f.beams[i].startPitch, at + "startPitch"); !fault.empty()) return fault;
  }
  return {};
}

std::string Check(const ExplosionsFile& f) {
  for (size_t i = 0; i < f.flashes.size(); ++i) {
    const std::string at = "flashes[" + std::to_string(i) + "].";
    if (f.flashes[i].pitch[0] > f.flashes[i].pitch[1]) return at + "pitch must be [lowest, highest]";
    // Compares with the earlier flashes alone, so the later of two equal names is the one
    // reported. Names must differ because FlashTemplate and FlashPool stop at the first match and
    // templates are kept by name.
    for (size_t k = 0; k < i; ++k)
      if (f.flashes[k].name == f.flashes[i].name) return at + "name " + f.flashes[i].name + " is taken";
  }
  const std::pair<const char*, const ExplosionLook*> kinds[] = {
      {"building", &f.looks.building}, {"lab", &f.looks.lab},   {"turret", &f.looks.turret},
      {"drone", &f.looks.drone},       {"mech", &f.looks.mech}, {"component", &f.looks.component}};
  for (const auto& [name, look] : kinds) {
    const std::string at = std::string("explosions.") + name + ".";
    if (look->debris.minForce > look->debris.maxForce) return at + "debris.minForce must not be above maxForce";
    for (size_t k = 0; k < look->debris.explosionPoints.size(); ++k)
      if (look->debris.explosionPoints[k].size() != 3)
        return at + "debris.explosionPoints[" + std::to_string(k) + "] must be [x, y, z]";
    // An empty flash is allowed and means the explosion has none. Any other name must be in the
    // same file: if mech asks for "Big" and no flash has that name, the fault is
    // "explosions.mech.flash Big is not one of flashes".
    if (look->flash.empty()) continue;
    bool found = false;
    for (const FlashRecord& r : f.flashes) found = found || r.name == look->flash;
    if (!found) return at + "flash " + look->flash + " is not one of flashes";
  }
  return {};
}

template <class File>
bool Read(const std::string& text, const std::string& source, File& out, std::string* error) {
  // Parsed into a local first, so out keeps its old value when either the reading or the Check
  // fails.
  File f;
  if (!engine::json::ReadStrict(std::string_view(text), f, source, error)) return false;
  if (std::string fault = Check(f); !fault.empty()) {
    if (error) *error = source + ": " + fault;
    return false;
  }
  out = std::move(f);
  return true;
}

// The result of loading both files. An empty optional means that file was refused, and callers
// test it before using the records.
struct Loaded {
  std::optional<ShotsFile> shots;
  std::optional<ExplosionsFile> explosions;
  std::string error;
};

template <class File>
void Load(const char* name, std::optional<File>& into, std::string& firstError) {
  const std::string source = std::string("effects/") + name;
  std::string text, why, error;
  File f;
  if (!engine::json::ReadTextFile(Directory() / "effects" / name, 1u << 20, text, &why))
    error = source + ": " + why;
  else if (Read(text, source, f, &error))
    into = std::move(f);
  // Each failing file is logged, but firstError keeps the earliest message. As shots.json is
  // loaded first, its fault is the one kept when both fail.
  if (!error.empty()) {
    engine::Log::Error(error);
    if (firstError.empty()) firstError = error;
  }
}

// Loaded once, on first use, and kept until the program ends, so later edits to the files are not
// seen. Pointers and references into these records stay valid, which Projectile, Beam and the
// flash builders depend on.
const Loaded& Files() {
  static const Loaded loaded = [] {
    Loaded l;
    Load("shots.json", l.shots, l.error);
    Load("explosions.json", l.explosions, l.error);
    return l;
  }();
  return loaded;
}

// Key order is time, value, inTangent, outTangent. The four indexes are not tested here, so the
// keys must come from a file that passed Check.
engine::AnimationCurve CurveOf(const std::vector<Key>& keys) {
  std::vector<engine::Keyframe> k;
  for (const Key& key : keys) k.push_back({key[0], key[1], key[2], key[3]});
  return engine::AnimationCurve(std::move(k));
}

/// The battle's effects group of the sound manager's mixer, when one is made.
engine::AudioMixerGroup* Group(const std::string& name) {
  // The first mixer that has the group wins. The lookup happens while a source is being set up, so
  // the mixer must exist by then; otherwise the source gets a null group.
  for (engine::AudioMixer* m : engine::AudioMixer::All())
    if (engine::AudioMixerGroup* g = m->FindGroup(name)) return g;
  return nullptr;
}

/// A world sound source on its own child of owner.
engine::AudioSource* AddSource(engine::GameObject& owner, const std::string& name, float volume) {
  // Dereferences the optional directly: callers must first make sure shots.json was read, as
  // DressShotSounds and DressRocket do.
  const ShotsFile& f = *Files().shots;
  auto* s = engine::GameObject::Create(name, &owner.transform())->AddComponent<engine::AudioSource>();
  s->spatial = true;
  s->minDistance = f.minDistance;
  s->maxDistance = f.maxDistance;
  s->volume = volume;
  s->outputAudioMixerGroup = Group(f.mixerGroup);
  return s;
}

// Null when no record names the weapon, and the first record when several do. Needs shots.json to
// be loaded, as Beam does.
const ProjectileRecord* Projectile(const std::string& weapon) {
  for (const ProjectileRecord& r : Files().shots->projectiles)
    if (r.weapon == weapon) return &r;
  return nullptr;
}

const BeamRecord* Beam(const std::string& weapon) {
  for (const BeamRecord& r : Files().shots->beams)
    if (r.weapon == weapon) return &r;
  return nullptr;
}

// Hands over the whole clip set and makes the authored number of sources: with sources 3, Cannon
// gets children CannonSound0 to CannonSound2. A weapon without a record keeps the sounds it had.
void DressProjectile(FireSounds& sounds, engine::GameObject& owner, const std::string& weapon) {
  const ProjectileRecord* r = Projectile(weapon);
  if (!r) return;
  sounds.audioClips = audio::ClipSet(r->sound);
  // This empties the list but does not remove child objects, so dressing the same root again would
  // add a further set of children.
  sounds.audioSources.clear();
  for (int i = 0; i < r->sources; ++i)
    sounds.audioSources.push_back(AddSource(owner, weapon + "Sound" + std::to_string(i), r->volume));
}

// Unlike a projectile, a beam has one looping source and uses just the first clip of its set. The
// record has no plain volume, so the source starts at 1 and the curves go to the animation.
void DressBeam(BeamFireAnimation& beam, const std::string& weapon) {
  const BeamRecord* r = Beam(weapon);
  if (!r) return;
  const auto& clips = audio::ClipSet(r->sound);
  engine::AudioSource* s = AddSource(beam.gameObject(), weapon + "Sound", 1);
  if (!clips.empty()) s->SetClip(clips.front());
  s->loop = true;
  beam.audioSource = s;
  beam.startVolumeAnimCurve = CurveOf(r->startVolume);
  beam.startPitchAnimCurve = CurveOf(r->startPitch);
  beam.soundAnimationTime = r->soundAnimationTime;
}

/// A flash: its sound at a random pitch and a fireball thrown out of a sphere,
/// white-hot to orange to smoke, drawn additively with the soft dot.
void BuildFlash(engine::GameObject& g, const FlashRecord& r) {
  // The source comes first, so that it is enabled when the flash's activation plays it.
  engine::AudioSource* source = nullptr;
  // Distances and mixer group come from shots.json, so without that file the flash gets no source.
  // The fireball is still built and ExplosionEffect receives a null audioSource.
  if (Files().shots) {
    source = g.AddComponent<engine::AudioSource>();
    const ShotsFile& f = *Files().shots;
    source->spatial = true;
    source->minDistance = f.minDistance;
    source->maxDistance = f.maxDistance;
    source->volume = r.volume;
    source->outputAudioMixerGroup = Group(f.mixerGroup);
    if (const auto& clips = audio::ClipSet(r.sound); !clips.empty()) source->SetClip(clips.front());
  }
  // A count of 0 makes a flash without a fireball child; its sound and delay still apply.
  if (r.fireball.count > 0) {
    engine::GameObject* ball = engine::GameObject::Create("Fireball", &g.transform());
    ball->transform().SetLocalPosition({0, r.fireball.height, 0});
    auto* p = ball->AddComponent<engine::ParticleSystem>();
    p->loop = false;
    p->playOnAwake = true;
    p->duration = r.fireball.lifetime;
    // Nothing is emitted over time: the whole count leaves in one burst at time 0, and
    // maxParticles equals that count so the burst fits exactly.
    p->rateOverTime = 0;
    p->bursts = {{0, r.fireball.count}};
    p->maxParticles = r.fireball.count;
    p->shape = engine::ParticleShape::Sphere;
    p->shapeRadius = r.fireball.radius;
    p->startSpeed = r.fireball.speed;
    p->startSize = r.fireball.size;
    p->startLifetime = r.fireball.lifetime;
    p->startColor = {1.0f, 0.78f, 0.45f, 1.0f};
    p->gravityModifier = -0.05f;  // the hot cloud rises a little
    p->sizeOverLifetime = engine::AnimationCurve::Linear(0, 0.6f, 1, 1.6f);
    // Key times are fractions of a particle's life: with a lifetime of 2 seconds the orange key at
    // 0.25 falls at half a second. Alpha ends at 0, so particles fade out instead of vanishing
    // abruptly.
    p->colorOverLifetime.keys = {{0, {1, 1, 0.95f, 1}},
                                 {0.25f, {1, 0.6f, 0.2f, 0.9f}},
                                 {0.6f, {0.35f, 0.22f, 0.15f, 0.5f}},
                                 {1, {0.1f, 0.1f, 0.1f, 0}}};
    auto material = std::make_shared<engine::Material>(engine::ShaderKind::Additive);
    material->name = "Particles.Fireball";
    material->SetMainTexture(ParticleTexture("dot"));
    p->SetSharedMaterial(material);
  }
  auto* e = g.AddComponent<ExplosionEffect>();
  e->audioSource = source;
  e->pitchRange = {r.pitch[0], r.pitch[1]};
  e->delay = r.delay;
}

}  // namespace

// Always returns a usable reference: the authored looks, or the built-in defaults when
// explosions.json was refused.
const ExplosionLooks& Explosions() {
  static const ExplosionLooks defaults;
  const Loaded& files = Files();
  return files.explosions ? files.explosions->looks : defaults;
}

// Makes a template on first request and returns the same pointer afterwards. Null for an empty
// name, an unknown name or a refused file.
const engine::Template* FlashTemplate(const std::string& name) {
  const Loaded& files = Files();
  if (name.empty() || !files.explosions) return nullptr;
  // Kept for the program's life, one per authored flash.
  static std::map<std::string, std::unique_ptr<engine::Template>> made;
  for (const FlashRecord& r : files.explosions->flashes) {
    if (r.name != name) continue;
    auto& slot = made[name];
    // The builder keeps a reference to r rather than a copy. That holds because r lives in the
    // static records of Files(), not in this function.
    if (!slot) slot = std::make_unique<engine::Template>(name, [&r](engine::GameObject& g) { BuildFlash(g, r); });
    return slot.get();
  }
  return nullptr;
}

// In file order, one entry per authored flash; empty when explosions.json was refused. Calling it
// creates the templates that were not yet made.
std::vector<const engine::Template*> FlashTemplates() {
  std::vector<const engine::Template*> out;
  if (Files().explosions)
    for (const FlashRecord& r : Files().explosions->flashes) out.push_back(FlashTemplate(r.name));
  return out;
}

// An unknown name or a refused file gives 0, the same answer as a flash authored with a pool of 0.
int FlashPool(const std::string& name) {
  if (Files().explosions)
    for (const FlashRecord& r : Files().explosions->flashes)
      if (r.name == name) return r.pool;
  return 0;
}

// Does nothing without shots.json. The words passed here are the keys looked up in the records, so
// changing one means changing the file too.
void DressShotSounds(engine::GameObject& root) {
  if (!Files().shots) return;
  for (CannonFireAnimation* a : root.GetComponentsInChildren<CannonFireAnimation>(true))
    DressProjectile(a->sounds, a->gameObject(), "Cannon");
  for (GatlingFireAnimation* a : root.GetComponentsInChildren<GatlingFireAnimation>(true))
    DressProjectile(a->sounds, a->gameObject(), "Gatling");
  for (PlasmaFireAnimation* a : root.GetComponentsInChildren<PlasmaFireAnimation>(true))
    DressProjectile(a->sounds, a->gameObject(), "Plasma");
  for (LaserFireAnimation* a : root.GetComponentsInChildren<LaserFireAnimation>(true)) DressBeam(*a, "Laser");
  // The class is spelled "Lighting" but the record must say "Lightning".
  for (LightingFireAnimation* a : root.GetComponentsInChildren<LightingFireAnimation>(true)) DressBeam(*a, "Lightning");
}

// Needs a RocketAnimation on the root itself, so that component must be added before this call.
// The body is put on before the shots test, so a rocket is still drawn when shots.json was
// refused.
void DressRocket(engine::GameObject& root) {
  auto* rocket = root.GetComponent<RocketAnimation>();
  if (!rocket) return;
  // A slim body along its flight with a bright nose and tail fins; every rocket shares one mesh.
  static const std::shared_ptr<engine::Mesh> body = [] {
    using namespace models::Paint;
    models::MeshBuilder b;
    b.Box({0, 0, 0}, {0.06f, 0.06f, 0.26f}, Metal());
    // The nose sits at z 0.15 and the fins at z -0.11, so the rocket points along its local +z.
    // The two fin boxes swap their wide and thin sides to form a cross.
    b.Box({0, 0, 0.15f}, {0.045f, 0.045f, 0.05f}, Light());
    b.Box({0, 0, -0.11f}, {0.14f, 0.015f, 0.05f}, DarkMetal());
    b.Box({0, 0, -0.11f}, {0.015f, 0.14f, 0.05f}, DarkMetal());
    return b.Finish("Rocket");
  }();
  root.AddComponent<engine::MeshFilter>()->sharedMesh = body;
  root.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
      FactionColors::Default().Material(FactionColors::Role::Main, -1));
  if (!Files().shots) return;
  const RocketRecord& r = Files().shots->rocket;
  engine::AudioSource* s = AddSource(root, "RocketSound", r.volume);
  if (const auto& clips = audio::ClipSet(r.sound); !clips.empty()) s->SetClip(clips.front());
  s->loop = true;
  rocket->audioSource = s;
  // The impact names a flash from the other file, which Check for shots.json cannot see; a name
  // without a flash gives null here.
  rocket->soundExplosionEffect = FlashTemplate(r.impact);
}

// Runs the same reading and checks as loading does, then drops the result, so the records in use
// are not changed.
bool CheckShots(const std::string& text, const std::string& source, std::string* error) {
  ShotsFile f;
  return Read(text, source, f, error);
}

bool CheckExplosions(const std::string& text, const std::string& source, std::string* error) {
  ExplosionsFile f;
  return Read(text, source, f, error);
}

// Asking for the error also triggers the first load. Empty when both files were accepted.
const std::string& ShotLooksError() { return Files().error; }

}  // namespace content::effects
