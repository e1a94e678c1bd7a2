/*
 * Turns the authored environment data into templates and map components. The file is read and
 * range-checked once, on first use, and the templates are built once from that result; both stay
 * for the rest of the run. AddMapEnvironment walks the same list of settings, so a setting's index
 * ties together its record, its geyser and storm templates and its entry on the map. When the file
 * is refused, geyser and storm lookups give null, the crab template builds nothing and the map
 * gets no environment.
 */
#include "content/environment/EnvironmentContent.h"

#include <algorithm>
#include <deque>
#include <memory>

#include "content/content_paths.h"
#include "content/effects/effects_content.h"
#include "content/models/faction_colors.h"
#include "content/models/model_kit.h"
#include "content/models/models.h"
#include "engine/core/animation.h"
#include "engine/core/json_strict.h"
#include "engine/core/log.h"
#include "engine/render/particles.h"
#include "map/Map.h"
#include "map/MapWater.h"
#include "presentation/Creatures.h"
#include "presentation/MapEffects.h"

namespace content::environment {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// Load hands this cap to the text reader and Parse hands it to the JSON reader, so text that did
// not come through Load meets the same limit of 65536 bytes.
constexpr size_t MAX_FILE_BYTES = 64 * 1024;

// Equal ends pass, so 2 to 2 is a valid range. An empty string means no fault, which Check relies
// on to go on.
std::string CheckRange(const Utils::FloatRange& r, const std::string& at) {
  return r.min > r.max ? at + ".min must not lie above its max" : std::string();
}
std::string CheckPlacement(const Placement& p, const std::string& at) {
  return p.minDistance > p.maxDistance ? at + ".minDistance must not lie above its maxDistance" : std::string();
}

// Catches what a single field's range cannot, since each rule here compares two fields. The first
// fault wins: once it is set, the loop and the guarded checks stop, so no later check can
// overwrite it with an empty string. A check added here needs the same fault.empty() guard.
std::string Check(const EnvironmentFile& f) {
  std::string fault = CheckRange(f.crab.activeDistance, "crab.activeDistance");
  if (fault.empty()) fault = CheckRange(f.crab.sleepTime, "crab.sleepTime");
  for (size_t i = 0; i < f.settings.size() && fault.empty(); ++i) {
    const SettingRecord& s = f.settings[i];
    // For the second setting this is "settings[1].", so a reversed storm range is reported as
    // "settings[1].storms.activeRange.min must not lie above its max".
    const std::string at = "settings[" + std::to_string(i) + "].";
    if (s.creatures) fault = CheckPlacement(*s.creatures, at + "creatures");
    if (fault.empty() && s.geysers) fault = CheckPlacement(*s.geysers, at + "geysers");
    if (fault.empty() && s.storms) fault = CheckPlacement(*s.storms, at + "storms");
    if (fault.empty() && s.storms) fault = CheckRange(s.storms->activeRange, at + "storms.activeRange");
  }
  return fault;
}

// Neither helper checks the length. They count on the records' Items(3, 3) and Items(4, 4) for
// exactly three or four numbers, which the default values also have.
Color Rgb(const std::vector<float>& c) { return {c[0], c[1], c[2], 0}; }
Color Rgba(const std::vector<float>& c) { return {c[0], c[1], c[2], c[3]}; }

std::shared_ptr<engine::Material> LitMaterial() { return FactionColors::Default().Material(FactionColors::Role::Main, -1); }

// Callers fetch the MeshFilter back from the object afterwards, so this has to run before they do.
void Drawn(GameObject& o, std::shared_ptr<engine::Mesh> mesh) {
  o.AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
  o.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(LitMaterial());
}

/// The soft smoke every plume is drawn with: one material, so plumes share their calls.
std::shared_ptr<engine::Material> PlumeMaterial() {
  static const std::shared_ptr<engine::Material> material = [] {
    auto m = std::make_shared<engine::Material>(engine::ShaderKind::Particles);
    m->name = "Particles.Plume";
    m->SetMainTexture(effects::ParticleTexture("smoke"));
    return m;
  }();
  return material;
}

/// A soft plume that rises from the object's up axis, its particles in the world.
engine::ParticleSystem* Plume(GameObject& parent, const std::string& name, Color color) {
  // Sets only what the plumes have in common; rate, speed, lifetime, size and particle cap are
  // left to the caller. The child carries the tilt, so the parent stays upright. A caller may move
  // the child, but setting its rotation would undo the tilt.
  GameObject* o = GameObject::Create(name, &parent.transform());
  o->transform().SetLocalRotation(engine::Quaternion::Euler(-90, 0, 0));  // the cone along +y
  auto* p = o->AddComponent<engine::ParticleSystem>();
  p->startColor = color;
  p->shape = engine::ParticleShape::Cone;
  p->SetSharedMaterial(PlumeMaterial());
  const Color clear{1, 1, 1, 0}, full = Color::white();
  // Keys are fractions of a particle's life: steam living 1.8 s fades in by 0.27 s, stays full
  // until 1.08 s and is clear at its end, so particles neither pop in nor vanish abruptly.
  p->colorOverLifetime.keys = {{0, clear}, {0.15f, full}, {0.6f, full}, {1, clear}};
  return p;
}

// The geyser's skins: a vent in a mound of crust, its rim in three shapes.
std::vector<std::shared_ptr<engine::Mesh>> GeyserSkins(const std::string& name, Color crust) {
  using models::MeshBuilder;
  // Both shades follow the authored crust. A red of 0.6 gives 0.33 here and 0.8 in the pale one,
  // which lies halfway to white.
  const Color dark{crust.r * 0.55f, crust.g * 0.55f, crust.b * 0.55f, 0};
  const Color pale{0.5f + crust.r * 0.5f, 0.5f + crust.g * 0.5f, 0.5f + crust.b * 0.5f, 0};
  const Color vent{0.12f, 0.11f, 0.1f, 0};
  std::vector<std::shared_ptr<engine::Mesh>> skins;
  for (int k = 0; k < 3; ++k) {
    MeshBuilder b;
    // The three skins have radii of 0.6, 0.68 and 0.76, with 3, 4 and 5 terraces.
    const float r = 0.6f + 0.08f * static_cast<float>(k);
    b.Lathe({{0, 0}, {r, 0}, {r * 0.8f, 0.12f}, {0.2f, 0.2f}, {0.13f, 0.16f}, {0, 0.16f}}, 7 + k, crust);
    b.Cylinder({0, 0.16f, 0}, 0.13f, 0.02f, 6, vent);
    for (int i = 0; i < 3 + k; ++i) {  // terraces of sinter around the rim
      // Spaces the terraces evenly and turns the whole ring by 20 degrees per skin: for k = 1 they
      // stand at 20, 110, 200 and 290 degrees.
      const float a = (static_cast<float>(i) * 360.0f / static_cast<float>(3 + k) + 20.0f * static_cast<float>(k)) *
                      engine::Mathf::Deg2Rad;
      // Each Push needs its Pop below, or the next terrace would be placed relative to this one.
      b.Push({std::sin(a) * r * 0.85f, 0, std::cos(a) * r * 0.85f}, {0, static_cast<float>(i) * 40.0f, 0});
      b.Cone({0, 0, 0}, 0.16f, 0.08f, 0.08f + 0.03f * static_cast<float>(i % 2), 5, i % 2 ? pale : dark);
      b.Pop();
    }
    skins.push_back(b.Finish(name + ".Skin" + std::to_string(k)));
  }
  return skins;
}

// The clip's name and the track's path are matched as text: "Walk" by the crab animator's
// transition and "Body" by the child object made in the crab's template. Rename them together.
std::shared_ptr<engine::AnimationClip> Walk() {
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = "Walk";
  clip->length = 0.4f;
  clip->loop = true;
  engine::TransformTrack body;
  body.path = "Body";
  // It rises on its legs, then scuttles with a sideways rock.
  body.positionY = engine::AnimationCurve({{0, 0}, {0.1f, 0.035f}, {0.2f, 0.015f}, {0.3f, 0.035f}, {0.4f, 0.015f}});
  body.rotationZ = engine::AnimationCurve({{0, 0}, {0.1f, 7}, {0.2f, 0}, {0.3f, -7}, {0.4f, 0}});
  clip->tracks.push_back(body);
  // The event falls at 0.1 s, when the body first reaches its 0.035 peak and its 7 degree roll.
  // Retiming the rise means moving this key too.
  clip->events = {{0.1f, CrabCreatureView::READY_TO_MOVE}};
  return clip;
}

// Lowers the body from 0.02 to 0 within 0.2 s. The roll track is flat zero on purpose: it levels a
// body that Walk left tilted.
std::shared_ptr<engine::AnimationClip> Rest() {
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = "Idle";
  clip->length = 0.2f;
  engine::TransformTrack body;
  body.path = "Body";
  body.positionY = engine::AnimationCurve::Linear(0, 0.02f, 0.2f, 0);
  body.rotationZ = engine::AnimationCurve::Linear(0, 0, 0.2f, 0);
  clip->tracks.push_back(body);
  return clip;
}

// The pointer lists refer to elements of the deques beside them. Moving the struct keeps those
// pointers good, but a copy's lists would still point into the original.
struct Templates {
  engine::Template crab;
  std::deque<engine::Template> geysers, storms;  // stable addresses
  std::vector<const engine::Template*> geyserOf, stormOf;  // by setting
};

const Templates& Made() {
  static const Templates t = [] {
    Templates m;
    const auto& file = Authored();
    m.crab = {"Crab", [](GameObject& root) {
                // The crab template exists even when the file was refused; its root then stays
                // bare, without a Creature.
                if (!Authored()) return;
                const CrabRecord& r = Authored()->crab;
                auto* creature = root.AddComponent<Creature>();
                auto* view = root.AddComponent<CrabCreatureView>();
                auto* animator = root.AddComponent<engine::Animator>();
                // One pair of clips serves all crabs, so changing a clip at run time changes it
                // for each of them.
                static const auto walk = Walk(), rest = Rest();
                animator->clips = {walk, rest};
                animator->transitions = {{CrabCreatureView::MOVE, true, "Walk"}, {CrabCreatureView::MOVE, false, "Idle"}};
                GameObject* body = GameObject::Create("Body", &root.transform());
                Drawn(*body, models::CrabSkins()[0]);
                view->crabAnimator = animator;
                view->viewMeshFilter = body->GetComponent<engine::MeshFilter>();
                view->skins = models::CrabSkins();
                view->speed = r.speed;
                view->dustSize = r.dustSize;
                view->dustOffset = {r.dustOffset[0], r.dustOffset[1], r.dustOffset[2]};
                creature->view = view;
                creature->activeRange = r.activeRange;
                creature->activeDistance = r.activeDistance;
                creature->sleepTime = r.sleepTime;
              }};
    // Leaves both pointer lists empty, so Of answers null for any setting.
    if (!file) return m;
    for (size_t s = 0; s < file->settings.size(); ++s) {
      const SettingRecord& setting = file->settings[s];
      // A null entry goes in for each setting first, so the lists keep the file's indices even
      // where a setting has no geysers or storms.
      m.geyserOf.push_back(nullptr);
      m.stormOf.push_back(nullptr);
      if (setting.geysers) {
        const GeysersRecord g = *setting.geysers;
        const std::string name = "Gayser." + setting.name;
        // Made once: every geyser of the setting shares its skins, so copies of one draw in one call.
        const auto skins = GeyserSkins(name, Rgb(g.crust));
        m.geysers.push_back({name, [g, skins](GameObject& root) {
                               auto* geyser = root.AddComponent<GayserEffect>();
                               GameObject* model = GameObject::Create("Model", &root.transform());
                               geyser->skins = skins;
                               Drawn(*model, geyser->skins[0]);
                               geyser->meshFilter = model->GetComponent<engine::MeshFilter>();
                               engine::ParticleSystem* steam = Plume(root, "Steam", Rgba(g.steam));
                               // Level with the vent's opening, which GeyserSkins puts at 0.16;
                               // change both together.
                               steam->transform().SetLocalPosition({0, 0.16f, 0});
                               steam->rateOverTime = 7;
                               steam->startSpeed = 1.6f;
                               steam->startLifetime = 1.8f;
                               steam->startSize = 0.4f;
                               steam->shapeRadius = 0.06f;
                               steam->shapeAngle = 8;
                               steam->gravityModifier = -0.02f;
                               // At 7 a second for 1.8 s about 13 particles are alive, well under
                               // this cap. A higher rate or longer life has to be weighed against
                               // it.
                               steam->maxParticles = 24;
                               steam->sizeOverLifetime = engine::AnimationCurve::Linear(0, 1, 1, 4);
                             }});
        m.geyserOf.back() = &m.geysers.back();
      }
      if (setting.storms) {
        const StormsRecord r = *setting.storms;
        m.storms.push_back({"Storm." + setting.name, [r](GameObject& root) {
                              auto* storm = root.AddComponent<StormEffect>();
                              storm->speed = r.speed;
                              storm->activeRange = r.activeRange;
                              // A low cloud rolling about its foot, and a column whirled up out of it.
                              engine::ParticleSystem* dust = Plume(root, "Dust", Rgba(r.dust));
                              // Replaces the cone that Plume sets, so the dust spreads all round
                              // instead of upwards.
                              dust->shape = engine::ParticleShape::Sphere;
                              dust->transform().SetLocalPosition({0, 0.5f, 0});
                              dust->shapeRadius = 0.8f;
                              dust->rateOverTime = 12;
                              dust->startSpeed = 0.5f;
                              dust->startLifetime = 2.0f;
                              dust->startSize = 1.2f;
                              dust->gravityModifier = -0.03f;
                              dust->maxParticles = 30;
                              dust->sizeOverLifetime = engine::AnimationCurve::Linear(0, 1, 1, 2.4f);
                              // The column is darker and denser than the cloud: the default dust
                              // of 0.8, 0.7, 0.5, 0.4 becomes 0.64, 0.56, 0.4, 0.6. The cap keeps
                              // alpha at 1 for authored values above about 0.67.
                              const Color dark{r.dust[0] * 0.8f, r.dust[1] * 0.8f, r.dust[2] * 0.8f,
                                               std::min(1.0f, r.dust[3] * 1.5f)};
                              engine::ParticleSystem* column = Plume(root, "Column", dark);
                              column->transform().SetLocalPosition({0, 0.2f, 0});
                              column->shapeRadius = 0.3f;
                              column->shapeAngle = 14;
                              column->rateOverTime = 14;
                              column->startSpeed = 1.5f;
                              column->startLifetime = 1.4f;
                              column->startSize = 0.45f;
                              column->maxParticles = 30;
                              column->sizeOverLifetime = engine::AnimationCurve::Linear(0, 1, 1, 3.2f);
                            }});
        m.stormOf.back() = &m.storms.back();
      }
    }
    return m;
  }();
  return t;
}

// Null covers three cases alike: a negative index, one past the end, and a setting that lacks the
// effect.
const engine::Template* Of(const std::vector<const engine::Template*>& list, int setting) {
  if (setting < 0 || setting >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<size_t>(setting)];
}

template <class T>
T* ModuleObject(GameObject& under, const std::string& name) {
  return GameObject::Create(name, &under.transform())->AddComponent<T>();
}

}  // namespace

std::optional<EnvironmentFile> Parse(std::string_view text, const std::string& source, std::string* error) {
  engine::json::Limits caps;
  caps.maxBytes = MAX_FILE_BYTES;
  caps.maxDepth = 8;
  EnvironmentFile file;
  if (!engine::json::ReadStrict(text, file, source, error, caps)) return std::nullopt;
  // Runs only on a file that read in full. A fault here discards the whole file, so callers never
  // get a partly valid one.
  if (std::string fault = Check(file); !fault.empty()) {
    if (error) *error = source + ": " + fault;
    return std::nullopt;
  }
  return file;
}

std::optional<EnvironmentFile> Load(const std::filesystem::path& file, std::string* error) {
  std::string text, why;
  if (!engine::json::ReadTextFile(file, MAX_FILE_BYTES, text, &why)) {
    if (error) *error = file.string() + ": " + why;
    return std::nullopt;
  }
  return Parse(text, file.string(), error);
}

namespace {
struct LoadedFile {
  std::optional<EnvironmentFile> file;
  std::string error;
};
// Whichever of Authored and AuthoredError is called first triggers the read. A failure is kept as
// well: the file is not tried again during the run.
const LoadedFile& Loaded() {
  static const LoadedFile l = [] {
    LoadedFile r;
    r.file = Load(Directory() / "environment" / "environment.json", &r.error);
    if (!r.file) engine::Log::Error(r.error);
    return r;
  }();
  return l;
}
}  // namespace

const std::optional<EnvironmentFile>& Authored() { return Loaded().file; }
const std::string& AuthoredError() { return Loaded().error; }

const engine::Template& CrabTemplate() { return Made().crab; }
const engine::Template* GeyserTemplate(int setting) { return Of(Made().geyserOf, setting); }
const engine::Template* StormTemplate(int setting) { return Of(Made().stormOf, setting); }

void WaterFlow::Init(Map& map) {
  (void)map;
  // Without an animator, water or material the module does nothing. Otherwise each call appends
  // one more element, starting from the material's offset at that moment.
  if (!animator || !water || !water->material) return;
  animator->elements.push_back({water->material, water->material->mainTextureOffset, vector});
}

MapEnvironment* AddMapEnvironment(engine::World& world, Map& map, MapWater* water) {
  (void)world;
  const auto& file = Authored();
  // Comes before any change, so a refused file leaves the map and the water's own scroll speed as
  // they were.
  if (!file) return nullptr;
  GameObject& root = map.gameObject();
  auto* environment = root.AddComponent<MapEnvironment>();
  MaterialsAnimator* animator = nullptr;
  // One animator is shared by the flows of all settings. Without water it stays null, and the
  // settings' water entries are skipped below.
  if (water) {
    // The water flows as its setting says, or stands still in one that says nothing.
    water->scrollSpeed = {0, 0};
    animator = water->gameObject().AddComponent<MaterialsAnimator>();
  }
  // A setting without modules still gets an entry, which keeps environment->settings in step with
  // the file's indices.
  for (size_t s = 0; s < file->settings.size(); ++s) {
    const SettingRecord& r = file->settings[s];
    const int index = static_cast<int>(s);
    MapEnvironment::Setting setting;
    GameObject* under = GameObject::Create("Environment." + r.name, &root.transform());
    if (r.creatures) {
      auto* crabs = ModuleObject<CreaturesController>(*under, "Creatures");
      crabs->creaturePrefab = &CrabTemplate();
      crabs->area = r.creatures->area;
      crabs->minDistance = r.creatures->minDistance;
      crabs->maxDistance = r.creatures->maxDistance;
      setting.modules.push_back(crabs);
    }
    // Geysers and storms differ only in prefab and name, so both go through here by their
    // Placement base. A null prefab adds no module.
    auto effects = [&](const Placement& p, const engine::Template* prefab, const char* name) {
      if (!prefab) return;
      auto* module = ModuleObject<MapEffectsController>(*under, name);
      module->effectPrefab = prefab;
      module->area = p.area;
      module->minDistance = p.minDistance;
      module->maxDistance = p.maxDistance;
      setting.modules.push_back(module);
    };
    if (r.geysers) effects(*r.geysers, GeyserTemplate(index), "Geysers");
    if (r.storms) effects(*r.storms, StormTemplate(index), "Storms");
    if (r.water && animator) {
      auto* flow = ModuleObject<WaterFlow>(*under, "WaterFlow");
      flow->animator = animator;
      flow->water = water;
      flow->vector = {(*r.water)[0], (*r.water)[1]};
      setting.modules.push_back(flow);
    }
    environment->settings.push_back(std::move(setting));
  }
  map.environment = environment;
  return environment;
}

}  // namespace content::environment
