#include "content/models/icon_stages.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "battle/technology/TechnologySet.h"
#include "content/content_paths.h"
#include "content/models/faction_colors.h"
#include "content/models/models.h"
#include "content/units/unit_settings.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "presentation/ModelIcons.h"

namespace content::models {
namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

// The stages stand far below the battlefield, apart from each other.
constexpr Vector3 kUnitStage{0, -500, 0};
constexpr Vector3 kTechnologyStage{100, -500, 0};
// The camera looks down at 30 degrees onto the models' front-left three-quarters
// (models face +z), from 20 units back; an orthographic view 1.9 units high.
constexpr Vector3 kCameraAngles{30, 200, 0};
constexpr float kDistance = 20;
constexpr float kViewHalfHeight = 0.95f;
// Each model is scaled so that its box's half-diagonal is this long: it fills the picture from any side.
constexpr float kFitRadius = 1.0f;

/// Which part an upgrade's icon shows: the platform or weapon it improves.
const std::map<std::string, std::string>& UpgradePicks() {
  static const std::map<std::string, std::string> picks{
      {"WheelsPlating", "Wheels"},     {"WheelsEngine", "Wheels"},       {"TracksPlating", "Tracks"},
      {"TracksEngine", "Tracks"},      {"AircraftPlating", "Aircraft"},  {"AircraftEngine", "Aircraft"},
      {"LegsPlating", "Legs"},         {"LegsServos", "Legs"},           {"GatlingBarrels", "Gatling"},
      {"GatlingSight", "Gatling"},     {"CannonShells", "Cannon"},       {"CannonSight", "Cannon"},
      {"RocketWarheads", "Rockets"},   {"RocketGuidance", "Rockets"},    {"LaserLens", "Laser"},
      {"LaserFocus", "Laser"},
  };
  return picks;
}

/// The shipped platform settings (where weapons sit on their platforms), read once.
const PlatformSettings& Platforms() {
  static const PlatformSettings settings = [] {
    UnitSettings s;
    std::string error;
    if (!LoadUnitSettings(s, &error)) engine::Log::Error("icon stage: " + error);
    return s.platforms;
  }();
  return settings;
}

struct Stage {
  GameObject* root = nullptr;
  engine::Camera* camera = nullptr;
};

Stage MakeStage(engine::World& world, const std::string& name, Vector3 at) {
  Stage s;
  s.root = world.CreateObject(name);
  s.root->transform().SetPosition(at);
  GameObject* cam = GameObject::Create(name + " Camera", &s.root->transform());
  cam->transform().SetEulerAngles(kCameraAngles);
  s.camera = cam->AddComponent<engine::Camera>();
  s.camera->orthographic = true;
  s.camera->orthographicSize = kViewHalfHeight;
  s.camera->nearClipPlane = 1;
  s.camera->farClipPlane = 2 * kDistance;
  s.camera->clearFlags = engine::CameraClearFlags::SolidColor;
  s.camera->backgroundColor = engine::Color::clear();
  s.camera->cullingMask = 1u << ICON_STAGE_LAYER;
  // Drawn only when asked: never in the frame's pass over the cameras.
  s.camera->SetEnabled(false);
  GameObject* sun = GameObject::Create(name + " Light", &s.root->transform());
  sun->transform().SetEulerAngles({45, 150, 0});
  auto* light = sun->AddComponent<engine::Light>();
  light->color = {1, 0.97f, 0.92f, 1};
  light->cullingMask = 1u << ICON_STAGE_LAYER;
  return s;
}

/// The stage's renderer with its camera and the factions' owner materials as its colour schemes.
template <class R>
R* Renderer(const Stage& stage) {
  auto* r = stage.root->AddComponent<R>();
  r->rendererCamera = stage.camera;
  r->distance = kDistance;
  r->colorSchemes = FactionColors::Default().Materials(FactionColors::Role::Main);
  return r;
}

/// A holder for one element under the stage; its models go under it.
GameObject* Holder(const Stage& stage, const std::string& name) {
  return GameObject::Create(name, &stage.root->transform());
}

/// The model under parent in the neutral owner colour; the owner-coloured renderers go to out.
std::vector<Transform*> Put(const Model& model, Transform& parent, std::vector<engine::Renderer*>& out,
                            std::vector<std::string> keep = {}) {
  BuildOptions options;
  options.material = FactionColors::Default().Material(FactionColors::Role::Main, -1);
  options.renderers = &out;
  options.keepPlacement = std::move(keep);
  return BuildModel(model, parent, options);
}

/// Scales and moves the holder so that everything drawn under it is centred on
/// the stage and fills the picture; shadows are switched off for good.
void Fit(GameObject& holder) {
  bool any = false;
  engine::Bounds box;
  for (engine::Renderer* r : holder.GetComponentsInChildren<engine::Renderer>(true)) {
    if (r->sharedMaterial() == ShadowMaterial()) {
      r->SetEnabled(false);
      continue;
    }
    if (!any) box = r->bounds();
    else box.Encapsulate(r->bounds());
    any = true;
  }
  holder.SetLayerRecursively(ICON_STAGE_LAYER);
  if (!any) return;
  const Vector3 stage = holder.transform().position();
  const float radius = std::max(box.extents.magnitude(), 0.01f);
  const float scale = kFitRadius / radius;
  holder.transform().SetLocalScale(Vector3::one() * scale);
  holder.transform().SetPosition(stage - (box.center - stage) * scale);
}

/// The weapon on its platform where the battle fits it: ground weapons at the
/// platform's aim height, an aircraft's under its "WeaponRoot".
void FitWeapon(const PlatformTechnology& platform, const std::vector<Transform*>& platformParts,
               const Model& platformModel, const Model& weapon, GameObject& holder,
               std::vector<engine::Renderer*>& out) {
  Transform* under = &holder.transform();
  float mount = 0;
  if (platform.kind == Unit::Kind::Air) {
    const int root = platformModel.Find("WeaponRoot");
    if (root >= 0) under = platformParts[static_cast<size_t>(root)];
  } else {
    const auto& pivots = Platforms().groundPivots;
    const size_t i = platform.index >= 0 && static_cast<size_t>(platform.index) < pivots.size()
                         ? static_cast<size_t>(platform.index)
                         : 0;
    mount = pivots.empty() ? 0 : pivots[i];
  }
  GameObject* slot = GameObject::Create(weapon.name, under);
  GameObject::Create("Root", &slot->transform())->transform().SetLocalPosition({0, mount, 0});
  Put(weapon, slot->transform(), out, {"Root"});
}

}  // namespace

std::vector<std::string> TechnologyModels(const Technology& technology) {
  const auto& picks = UpgradePicks();
  auto it = picks.find(technology.name);
  const std::string& name = it == picks.end() ? technology.name : it->second;
  if (!Find(name)) return {};
  return {name};
}

UnitRenderer* BuildUnitRenderer(engine::World& world, const TechnologySet& technologies) {
  Stage stage = MakeStage(world, "UnitRenderer", kUnitStage);
  auto* r = Renderer<UnitRenderer>(stage);

  std::vector<const PlatformTechnology*> platforms;
  std::vector<const WeaponTechnology*> weapons;
  for (const auto& t : technologies.technologies()) {
    if (auto* p = dynamic_cast<const PlatformTechnology*>(t.get())) platforms.push_back(p);
    if (auto* w = dynamic_cast<const WeaponTechnology*>(t.get())) weapons.push_back(w);
    auto* b = dynamic_cast<const BuildingTechnology*>(t.get());
    const Model* model = b ? Find(b->name) : nullptr;
    if (!model) continue;
    UnitRenderer::Element e{b, {}};
    GameObject* holder = Holder(stage, b->name);
    Put(*model, holder->transform(), e.renderers);
    Fit(*holder);
    r->buildings.push_back(std::move(e));
  }
  for (const PlatformTechnology* p : platforms) {
    const Model* model = Find(p->name);
    if (!model) continue;
    UnitRenderer::BaseElement mech{{p, {}}, {}};
    GameObject* holder = Holder(stage, p->name);
    const std::vector<Transform*> parts = Put(*model, holder->transform(), mech.element.renderers);
    for (const WeaponTechnology* w : weapons) {
      const Model* weapon = Find(w->name);
      if (!weapon) continue;
      UnitRenderer::Element child{w, {}};
      FitWeapon(*p, parts, *model, *weapon, *holder, child.renderers);
      mech.children.push_back(std::move(child));
    }
    Fit(*holder);
    r->mechs.push_back(std::move(mech));
  }
  if (const Model* flag = Find("RallyPoint")) {
    GameObject* holder = Holder(stage, "RallyPoint");
    Put(*flag, holder->transform(), r->rallyPoint.renderers);
    Fit(*holder);
  }
  r->CorrectCameraLocation();
  // Nothing shows until it is asked for.
  r->RenderBuilding(nullptr, nullptr);
  return r;
}

TechnologyRenderer* BuildTechnologyRenderer(engine::World& world, const TechnologySet& technologies) {
  Stage stage = MakeStage(world, "TechnologyRenderer", kTechnologyStage);
  auto* r = Renderer<TechnologyRenderer>(stage);
  for (const auto& t : technologies.technologies()) {
    const std::vector<std::string> names = TechnologyModels(*t);
    if (names.empty()) continue;
    TechnologyRenderer::Element e{t.get(), Holder(stage, t->name), {}};
    for (const std::string& name : names) Put(*Find(name), e.gameObject->transform(), e.renderers);
    Fit(*e.gameObject);
    e.gameObject->SetActive(false);
    r->elements.push_back(std::move(e));
  }
  r->CorrectCameraLocation();
  return r;
}

}  // namespace content::models
