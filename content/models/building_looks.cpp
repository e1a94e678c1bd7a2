/*
 * Adds models, sounds and effects to battle objects that already have their game components. The
 * crate and the repair drone are dressed by looking up a component on the root and filling in its
 * fields, so that component must be there first. Repairs are hooked in by wrapping the templates'
 * build functions: the earlier build runs, then the looks go on top. The placement preview is a
 * template of its own that flattens each building model into a list of recoloured meshes with
 * their places.
 */
#include "content/models/building_looks.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "battle/technology/TechnologySet.h"
#include "battle/units/Building.h"
#include "battle/units/BuildingContainer.h"
#include "battle/units/BuildingRepairController.h"
#include "content/audio/SoundContent.h"
#include "content/battle/FactionTemplates.h"
#include "content/effects/effects_content.h"
#include "content/models/faction_colors.h"
#include "content/models/models.h"
#include "content/models/unit_looks.h"
#include "content/units/unit_templates.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/render/particles.h"
#include "presentation/BeamEffects.h"
#include "presentation/BuildingPreview.h"
#include "presentation/ContainerLanding.h"
#include "presentation/Effect.h"
#include "presentation/RepairDrone.h"

namespace content::models {
namespace {

using engine::AnimationCurve;
using engine::Keyframe;
using engine::Quaternion;

AnimationCurve Keys(std::initializer_list<std::pair<float, float>> keys) {
  std::vector<Keyframe> k;
  for (auto [t, v] : keys) k.push_back({t, v, 0, 0});
  return AnimationCurve(std::move(k));
}

/// The first clip of that set, or none.
std::shared_ptr<const engine::AudioClip> FirstClip(const std::string& set) {
  const auto& clips = audio::ClipSet(set);
  // A set without clips gives a source without a clip, not a failure.
  return clips.empty() ? nullptr : clips.front();
}

/// A world sound on the battle's effects group (the pause silences it), as the shots' sounds are.
engine::AudioSource* AddSound(engine::GameObject& g, const std::string& set, bool loop) {
  auto* s = g.AddComponent<engine::AudioSource>();
  s->SetClip(FirstClip(set));
  s->loop = loop;
  // A loop starts with its object, while a one-shot waits for its owner to play it.
  s->playOnAwake = loop;
  s->spatial = true;
  s->minDistance = 12;
  s->maxDistance = 120;
  // The first mixer that has the group wins; if none has it, the source keeps the output it was
  // created with.
  for (engine::AudioMixer* m : engine::AudioMixer::All())
    if (engine::AudioMixerGroup* group = m->FindGroup("Effects")) {
      s->outputAudioMixerGroup = group;
      break;
    }
  return s;
}

}  // namespace

// --- the crate -------------------------------------------------------------------

std::shared_ptr<const engine::AnimationClip> ContainerOpenClip(float openTime, float finishTime) {
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = ContainerAnimation::CLIP;
  clip->length = finishTime;
  // Moments as fractions of the opening, so other timings stretch the same motion.
  const float f = finishTime;
  engine::TransformTrack lid;
  lid.path = "Lid";
  // With finishTime 2 the lid starts sideways at 0.4 s and is 1.8 units out at 1.3 s.
  lid.positionX = Keys({{0.2f * f, 0}, {0.65f * f, 1.8f}});
  lid.positionY = Keys({{0, 1.42f}, {0.2f * f, 2.6f}, {0.45f * f, 3.1f}, {0.7f * f, 2.2f}});
  lid.positionZ = Keys({{0, 0}});
  lid.rotationX = Keys({{0, 0}});
  lid.rotationY = Keys({{0, 0}});
  lid.rotationZ = Keys({{0.1f * f, 0}, {0.65f * f, -70}});
  // The lid shrinks to nothing while it is still turning and dropping, so it never has to land.
  lid.scaleX = lid.scaleY = lid.scaleZ = Keys({{0.45f * f, 1}, {0.75f * f, 0}});
  clip->tracks.push_back(lid);
  for (int i = 0; i < 4; ++i) {
    engine::TransformTrack wall;
    wall.path = "Wall" + std::to_string(i);
    // Walls start 0.04 of the clip apart. The last one starts at 0.22 and lies flat at 0.67,
    // before the folding that begins for all of them at 0.75.
    const float start = (0.1f + 0.04f * static_cast<float>(i)) * f;
    // Hinged at the foot, each falls outward (its -z side) and lies flat, then folds away.
    wall.rotationX = Keys({{start, 0}, {start + 0.2f * f, -35}, {start + 0.45f * f, -92}});
    // Yaws of 0, 90, 180 and 270 degrees let one falling curve serve all four sides.
    wall.rotationY = Keys({{0, 90.0f * static_cast<float>(i)}});
    wall.rotationZ = Keys({{0, 0}});
    wall.scaleY = Keys({{0.75f * f, 1}, {f, 0.05f}});
    clip->tracks.push_back(wall);
  }
  // The motion above scales with finishTime alone; openTime only places its event and moves
  // neither lid nor walls.
  clip->events = {{openTime, "OnOpenAnimation"}, {finishTime, "OnFinishAnimation"}};
  return clip;
}

void DressCrateLooks(engine::GameObject& root) {
  auto* crate = root.GetComponent<BuildingContainer>();
  // A root without a container, or a container without its view, is left untouched.
  if (!crate || !crate->view) return;
  auto* animator = root.AddComponent<engine::Animator>();
  // The event times come from the crate's own view, so the clip and the game logic share one pair
  // of numbers.
  animator->clips = {ContainerOpenClip(crate->view->openEventTime, crate->view->finishEventTime)};
  crate->view->viewAnimation = animator;
  auto* landing = root.AddComponent<ContainerLanding>();
  landing->audioSource = AddSound(root, "crateLanding", false);
  crate->landing = landing;
}

// --- the repair drones -------------------------------------------------------------

ParticleEffect* AddSparks(engine::GameObject& root) {
  engine::GameObject* o = engine::GameObject::Create("Sparks", &root.transform());
  auto* p = o->AddComponent<engine::ParticleSystem>();
  // Nothing is emitted until the owner starts the effect; from then on it loops until stopped.
  p->playOnAwake = false;
  p->loop = true;
  p->startLifetime = 0.35f;
  p->startSpeed = 2.2f;
  p->startSize = 0.035f;
  p->startColor = {1.0f, 0.85f, 0.5f, 1.0f};
  p->gravityModifier = 0.4f;
  p->maxParticles = 60;
  // 45 a second living 0.35 s makes about 16 sparks at once, well under the limit of 60.
  p->rateOverTime = 45;
  p->shape = engine::ParticleShape::Hemisphere;
  p->shapeRadius = 0.05f;
  p->renderMode = engine::ParticleRenderMode::Stretch;
  p->lengthScale = 5;
  p->velocityScale = 0.04f;
  auto material = std::make_shared<engine::Material>(engine::ShaderKind::Additive);
  material->name = "RepairDrone.Sparks";
  // Untextured, like the beam: a drone's sparks and beam lie side by side and go in one call.
  p->SetSharedMaterial(material);
  auto* effect = o->AddComponent<ParticleEffect>();
  effect->effectParticleSystem = p;
  return effect;
}

// The effect sits on "Sound", which stays active, and the source on its child "Loop". Switching
// the child therefore controls the sound without switching off the component that does it.
AudioEffect* AddLoop(engine::GameObject& root, const std::string& clipSet) {
  engine::GameObject* o = engine::GameObject::Create("Sound", &root.transform());
  engine::GameObject* loop = engine::GameObject::Create("Loop", &o->transform());
  auto* effect = o->AddComponent<AudioEffect>();
  effect->audioSource = AddSound(*loop, clipSet, true);
  effect->element = loop;
  loop->SetActive(false);
  return effect;
}

namespace {

// The order matters: the model comes first because the view and the beam's start are looked up
// among its parts, and the renderers are gathered last.
void DressRepairDrone(engine::GameObject& root) {
  auto* drone = root.GetComponent<RepairDrone>();
  const Model* model = Find("RepairDrone");
  if (!drone || !model) return;
  const FactionColors& colors = FactionColors::Default();
  std::vector<engine::Renderer*> schemes;
  BuildOptions options;
  // The faction is worked out from the object's name, so the root must still carry its template's
  // name here.
  options.material = colors.Material(FactionColors::Role::Main, FactionOfTemplate(root.name()));
  options.renderers = &schemes;
  options.keepPlacement = {"View"};
  BuildModel(*model, root.transform(), options);
  drone->view = root.transform().Find("View");
  // The first owner-coloured renderer stands for the drone; a model without any leaves this null.
  drone->droneRenderer = schemes.empty() ? nullptr : schemes.front();
  drone->colorsSchemes = colors.Materials(FactionColors::Role::Main);
  // The beam starts at "BeamStart0" if the model has one, otherwise at the view, and failing both
  // at the root.
  engine::Transform* start = root.transform().Find("View");
  for (engine::Transform* t : root.GetComponentsInChildren<engine::Transform>(true))
    if (t->gameObject().name() == "BeamStart0") start = t;
  engine::GameObject* beam = engine::World::current().Instantiate(effects::LaserTemplate(), start ? start : &root.transform());
  // With no offset of its own, the beam follows its start point as the drone moves and turns.
  beam->transform().SetLocalPositionAndRotation(engine::Vector3::zero(), Quaternion::identity());
  drone->lazer = beam->GetComponent<LaserEffect>();
  if (drone->lazer) {
    // A thin cutting beam, not a weapon's.
    drone->lazer->startWidth = 0.1f;
    drone->lazer->endWidth = 0.06f;
    drone->lazer->color = {0.45f, 0.9f, 1.0f, 1.0f};
  }
  drone->effect = AddSparks(root);
  drone->sound = AddLoop(root, "repairDrone");
  // Collected after the beam and sparks are attached, so the search covers them as well as the
  // model.
  drone->renderers = root.GetComponentsInChildren<engine::Renderer>(true);
}

}  // namespace

// Call this once per set of templates, since every call wraps the build functions again. Without a
// drone build nothing is wrapped, and the buildings get no drone either.
void DressRepairs(UnitTemplates& t) {
  if (!t.repairDrone.build) return;
  // The old function is copied into the new one before it is replaced, so the wrapper calls the
  // earlier build and not itself.
  t.repairDrone.build = [build = t.repairDrone.build](engine::GameObject& g) {
    build(g);
    if (Looks()) DressRepairDrone(g);
  };
  for (engine::Template& b : t.buildings) {
    if (!b.build) continue;
    // The wrapper keeps a pointer to the drone template inside t, so t must stay in place for as
    // long as buildings are built from it.
    b.build = [build = b.build, drone = &t.repairDrone](engine::GameObject& g) {
      build(g);
      // Looks are asked for at each build and not at wrapping time; without them the controller
      // keeps no drone from here.
      if (!Looks()) return;
      if (auto* building = g.GetComponent<Building>(); building && building->repairController)
        building->repairController->repairDronePrefab = drone;
    };
  }
}

// --- the placement preview ------------------------------------------------------------

namespace {

/// A part's mesh as the ghost draws it: one opaque colour per vertex, a little
/// light baked into it (the ghost's blended shader is unlit), whatever the owner.
std::shared_ptr<engine::Mesh> GhostMesh(const std::shared_ptr<engine::Mesh>& mesh) {
  // Ghosts are kept by the source mesh's address, so parts sharing a mesh share one ghost. The
  // source meshes must live as long as this map.
  static std::map<const engine::Mesh*, std::shared_ptr<engine::Mesh>> made;
  auto& slot = made[mesh.get()];
  if (slot) return slot;
  // Works on a copy, so the building's own mesh keeps its vertex colours.
  slot = std::make_shared<engine::Mesh>(*mesh);
  slot->name = mesh->name + ".Ghost";
  const engine::Vector3 light = engine::Vector3{0.35f, 1, -0.45f}.normalized();
  std::vector<engine::Color> colors;
  const auto& normals = mesh->normals();
  for (size_t i = 0; i < mesh->vertices().size(); ++i) {
    // A normal facing the light gives shade 1, and one at right angles or turned away gives 0.5. A
    // vertex without a normal counts as fully lit.
    const float lit = i < normals.size() ? std::max(0.0f, engine::Vector3::Dot(normals[i], light)) : 1;
    const float shade = 0.5f + 0.5f * lit;
    colors.push_back({shade, shade, shade, 1});
  }
  slot->SetColors(std::move(colors));
  return slot;
}

std::vector<BuildingPreview::Element::Component> GhostComponents(const Model& model) {
  std::vector<BuildingPreview::Element::Component> out;
  for (size_t i = 0; i < model.parts.size(); ++i) {
    const ModelPart& part = model.parts[i];
    // Parts without a mesh draw nothing themselves, but the walk below still counts them as
    // parents.
    if (!part.mesh || part.shadow) continue;
    // The part's place in the model's frame, through its parents.
    engine::Vector3 at = part.position;
    Quaternion turn = Quaternion::Euler(part.euler);
    for (int p = part.parent; p >= 0; p = model.parts[static_cast<size_t>(p)].parent) {
      const ModelPart& up = model.parts[static_cast<size_t>(p)];
      const Quaternion q = Quaternion::Euler(up.euler);
      // Each step goes from a part's frame to its parent's. A child at (1, 0, 0) under a parent at
      // (0, 2, 0) turned 180 degrees about y ends up at (-1, 2, 0).
      at = up.position + q * at;
      turn = q * turn;
    }
    out.push_back({GhostMesh(part.mesh), at, turn.eulerAngles()});
  }
  return out;
}

}  // namespace

const engine::Template& BuildingPreviewTemplate() {
  static const engine::Template t{"BuildingPreview", [](engine::GameObject& g) {
    auto* preview = g.AddComponent<BuildingPreview>();
    preview->positiveColor = {0.3f, 1.0f, 0.35f, 0.55f};
    preview->negativeColor = {1.0f, 0.22f, 0.18f, 0.55f};
    preview->smoothingRatio = 6;
    const TechnologySet* set = Technologies();
    // Without technologies the preview still has its colours and smoothing, just no elements.
    if (!set) return;
    // One material serves all the ghosts; the shading that tells their faces apart is in the
    // vertex colours.
    auto material = std::make_shared<engine::Material>(engine::ShaderKind::AlphaBlended);
    material->name = "BuildingPreview";
    for (const auto& faction : set->factions())
      for (const BuildingTechnology* technology : faction.buildings) {
        const Model* model = technology ? Find(technology->name) : nullptr;
        // A building technology without a model gets no element.
        if (!model) continue;
        // The faction in the name keeps equally named buildings of two factions apart.
        engine::GameObject* o = engine::GameObject::Create(faction.name + "." + technology->name, &g.transform());
        o->AddComponent<engine::MeshFilter>();
        auto* renderer = o->AddComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterial(material);
        BuildingPreview::Element element;
        // Only the pointer is kept, so the technology set must outlive the preview.
        element.technology = technology;
        element.renderer = renderer;
        element.components = GhostComponents(*model);
        preview->elements.push_back(std::move(element));
      }
  }};
  return t;
}

}  // namespace content::models
