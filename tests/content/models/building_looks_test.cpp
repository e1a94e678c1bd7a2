// The looks that come with building, on the shipped templates: the crate opens
// on its clip at the same moments as without a model, the building joining its
// faction at the opening and the crate leaving at the end, with dust and sound
// at the landing; the buildings send repair drones only with looks; the
// placement preview has a ghost of every building.
#include <gtest/gtest.h>

#include "battle/technology/TechnologySet.h"
#include "battle/units/BuildingContainer.h"
#include "battle/units/BuildingRepairController.h"
#include "battle/units/Depot.h"
#include "battle/units_fixture.h"
#include "content/battle/FactionTemplates.h"
#include "content/content_paths.h"
#include "content/effects/effects_content.h"
#include "content/models/building_looks.h"
#include "content/models/unit_looks.h"
#include "content/units/unit_templates.h"
#include "engine/audio/audio_device.h"
#include "presentation/BuildingPreview.h"
#include "presentation/ContainerLanding.h"
#include "presentation/EffectsLibrary.h"
#include "presentation/RepairDrone.h"

using engine::Vector3;

namespace {

// What one run of DropDepot saw. Steps count from 1, and -1 means that the moment never came.
struct CrateRun {
  int openStep = -1, goneStep = -1;
  bool crateThereAtOpening = false;
  bool dustAtLanding = false, soundAtLanding = false;
  float lidRiseAtOpening = 0, wallTurnAtOpening = 0;
};

/// A depot of the first faction dropped in its crate, step by step until the crate has gone.
CrateRun DropDepot(bool looks) {
  // Set before the templates are made, because the crate's landing and view animation asserted
  // below depend on it.
  content::models::SetLooks(looks);
  // The null device lets the landing sound count as playing on a machine without sound output.
  engine::AudioDevice::OpenNull(8);
  // The technologies and templates outlive the battle's world.
  std::string error;
  auto set = content::LoadTechnologies(&error);
  EXPECT_TRUE(set) << error;
  auto t = content::UnitTemplates::Make(set->factions().front());
  UnitsFixture f;
  if (looks) content::effects::BuildEffectsLibrary(f.world);
  Faction* army = f.MakeArmy();
  const auto& depotTemplate = t->buildings[static_cast<size_t>(Building::Type::Depot)];
  auto* depot = Unit::Instantiate<Depot>(depotTemplate, {10, 0, 10}, engine::Quaternion::identity());
  auto* crate = BuildingContainer::Instantiate(t->crate, depot->position(), depot->rotation());
  EXPECT_EQ(crate->landing != nullptr, looks);
  EXPECT_EQ(crate->view->viewAnimation != nullptr, looks);
  depot->Init(army, crate);
  CrateRun run;
  engine::Transform* lid = crate->transform().Find("View")->Find("Lid");
  engine::Transform* wall = crate->transform().Find("View")->Find("Wall0");
  // Taken before the first step, so the rise measured later is relative to the closed crate.
  const float lidRest = lid->localPosition().y;
  bool landed = false;
  // The bound of 199 steps, over 12 s, ends a run whose crate never goes; goneStep then stays -1
  // and the caller's check fails.
  for (int step = 1; step < 200 && run.goneStep < 0; ++step) {
    f.Step();
    // Dust and sound are sampled once, on the first step with no fall remaining, as both may have
    // died away by a later step.
    if (!landed && crate->remaining() <= 0) {
      landed = true;
      if (EffectsLibrary* library = EffectsLibrary::Find())
        run.dustAtLanding = library->emitter(EffectsLibrary::EffectType::Dust)->particleCount() > 0;
      auto* sound = crate->gameObject().GetComponent<engine::AudioSource>();
      run.soundAtLanding = sound && sound->isPlaying();
    }
    // Everything about the opening is read in the very step the depot becomes initiated, when it
    // must also be the army's one unit.
    if (run.openStep < 0 && depot->initiated()) {
      run.openStep = step;
      run.crateThereAtOpening = crate->gameObject().activeSelf();
      run.lidRiseAtOpening = lid->localPosition().y - lidRest;
      run.wallTurnAtOpening = wall->localEulerAngles().x;
      EXPECT_EQ(army->units().size(), 1u);
    }
    // The crate counts as gone once it is inactive, and only after the opening. One that vanished
    // unopened would leave goneStep at -1.
    if (run.openStep >= 0 && !crate->gameObject().activeSelf()) run.goneStep = step;
  }
  content::models::SetLooks(true);
  return run;
}

TEST(BuildingLooksTest, TheCrateOpensOnItsClipAtTheMomentsItKeepsWithoutAModel) {
  const CrateRun plain = DropDepot(false);
  const CrateRun drawn = DropDepot(true);
  // 1.5 s of fall, the opening event 0.6 s and the end 1.4 s into the clip, at 1/16 s a step.
  for (const CrateRun* run : {&plain, &drawn}) {
    // Each moment falls on the first step at or past its time. The fall takes 1.5 x 16 = 24 steps;
    // the opening 0.6 x 16 = 9.6, so 10 more, giving 34; the end 1.4 x 16 = 22.4, so 23 more,
    // giving 47.
    EXPECT_EQ(run->openStep, 34);
    EXPECT_TRUE(run->crateThereAtOpening) << "the building joins before the crate goes";
    EXPECT_EQ(run->goneStep, 47);
  }
  EXPECT_FALSE(plain.dustAtLanding);
  EXPECT_TRUE(drawn.dustAtLanding);
  EXPECT_TRUE(drawn.soundAtLanding);
  EXPECT_GT(drawn.lidRiseAtOpening, 1) << "the lid has flown up by the opening";
  // Exact equality is right here: without a clip nothing moves the lid.
  EXPECT_EQ(plain.lidRiseAtOpening, 0);
  // Euler angles may be read back as 0 to 360, so a tilt of -30 can appear as 330. Taking off 360
  // above the half turn restores the sign before comparing.
  EXPECT_LT(drawn.wallTurnAtOpening > 180 ? drawn.wallTurnAtOpening - 360 : drawn.wallTurnAtOpening, -20)
      << "the walls fall outward";
}

// The finishing event sits exactly at the clip's length, so playback has to reach the very end for
// it to fire.
TEST(BuildingLooksTest, TheOpeningClipCarriesBothEventsAndEndsAtTheLast) {
  auto clip = content::models::ContainerOpenClip(0.6f, 1.4f);
  EXPECT_EQ(clip->name, ContainerAnimation::CLIP);
  EXPECT_FLOAT_EQ(clip->length, 1.4f);
  ASSERT_EQ(clip->events.size(), 2u);
  EXPECT_EQ(clip->events[0].name, "OnOpenAnimation");
  EXPECT_FLOAT_EQ(clip->events[0].time, 0.6f);
  EXPECT_EQ(clip->events[1].name, "OnFinishAnimation");
  EXPECT_FLOAT_EQ(clip->events[1].time, 1.4f);
  // Played to its end, each wall lies flat outside the crate: its top outward and low.
  engine::World world;
  engine::GameObject* crate = world.CreateObject("Crate");
  // The clip finds its parts by child name, so bare objects named Wall0 to Wall3 are enough. Each
  // stands 1.25 from the centre and is turned a further 90 degrees: Wall0 at z = -1.25, Wall1 at x
  // = -1.25.
  for (int i = 0; i < 4; ++i) {
    const float a = 90.0f * static_cast<float>(i) * engine::Mathf::Deg2Rad;
    engine::GameObject* w = engine::GameObject::Create("Wall" + std::to_string(i), &crate->transform());
    w->transform().SetLocalPosition({std::sin(a) * -1.25f, 0.1f, std::cos(a) * -1.25f});
    w->transform().SetLocalEulerAngles({0, 90.0f * static_cast<float>(i), 0});
  }
  auto* animator = crate->AddComponent<engine::Animator>();
  animator->clips = {clip};
  ASSERT_TRUE(animator->Play(ContainerAnimation::CLIP));
  animator->Advance(1.0f);  // walls down, not yet folded away
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    engine::Transform* w = crate->transform().Find("Wall" + std::to_string(i));
    // A point 1.3 up the wall. Standing, it would be 1.25 out and 1.4 high; fallen outward it is
    // about 1.25 + 1.3 = 2.55 out and close to the ground. A wall fallen inward would end near the
    // centre and fail the distance check.
    const Vector3 top = w->TransformPoint({0, 1.3f, 0});
    Vector3 flat = top;
    // Height is dropped so that the length measures distance along the ground only.
    flat.y = 0;
    EXPECT_GT(flat.magnitude(), 2.2f) << engine::ToString(top);
    EXPECT_LT(top.y, 0.2f) << engine::ToString(top);
  }
}

TEST(BuildingLooksTest, BuildingsSendRepairDronesOnlyWithLooks) {
  std::string error;
  auto set = content::LoadTechnologies(&error);
  ASSERT_TRUE(set) << error;
  for (bool looks : {false, true}) {
    SCOPED_TRACE(looks ? "looks" : "no looks");
    // As in DropDepot, the switch comes before Make, so each pass gets templates of its own kind.
    content::models::SetLooks(looks);
    auto t = content::UnitTemplates::Make(set->factions().front());
    UnitsFixture f;
    auto* b = f.world.Instantiate(t->buildings[static_cast<size_t>(Building::Type::Factory)])->GetComponent<Building>();
    ASSERT_NE(b->repairController, nullptr);
    EXPECT_EQ(b->repairController->repairDronePrefab != nullptr, looks);
    // Without looks the prefab is null, so the pass must end before it is dereferenced.
    if (!looks) continue;
    auto* d = f.world.Instantiate(*b->repairController->repairDronePrefab)->GetComponent<RepairDrone>();
    ASSERT_NE(d, nullptr);
    EXPECT_NE(d->view, nullptr);
    EXPECT_NE(d->lazer, nullptr);
    EXPECT_NE(d->effect, nullptr);
    EXPECT_NE(d->sound, nullptr);
    EXPECT_NE(d->droneRenderer, nullptr);
    EXPECT_FALSE(d->renderers.empty());
    EXPECT_FLOAT_EQ(d->minRepairTime, 1);
    EXPECT_FLOAT_EQ(d->maxRepairTime, 3);
  }
  content::models::SetLooks(true);
}

TEST(BuildingLooksTest, ThePreviewHasAGhostOfEveryBuildingOfEveryFaction) {
  engine::World world;
  const TechnologySet* set = content::Technologies();
  ASSERT_NE(set, nullptr);
  BuildingPreview* preview = BuildingPreview::Instantiate(content::models::BuildingPreviewTemplate());
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->hidden());
  // Counted per faction, skipping the empty slots for types a faction lacks. The preview must have
  // exactly one element for each building counted.
  size_t buildings = 0;
  for (const auto& faction : set->factions())
    for (const BuildingTechnology* b : faction.buildings) buildings += b != nullptr;
  ASSERT_EQ(preview->elements.size(), buildings);
  const BuildingTechnology* factory = set->factions().front().buildings[static_cast<size_t>(Building::Type::Factory)];
  preview->Show({4, 0, 4}, factory);
  // Checked before selectedElement is used as an index, since it is only meaningful while
  // something is shown.
  ASSERT_FALSE(preview->hidden());
  const BuildingPreview::Element& shown = preview->elements[static_cast<size_t>(preview->selectedElement())];
  EXPECT_EQ(shown.technology, factory);
  const auto* filter = shown.renderer->gameObject().GetComponent<engine::MeshFilter>();
  ASSERT_TRUE(filter && filter->sharedMesh);
  // A plain box has 24 vertices, so more than 100 means that a real model is behind the ghost.
  EXPECT_GT(filter->sharedMesh->vertexCount(), 100);
  EXPECT_GT(filter->sharedMesh->bounds().size().y, 1) << "a building's height";
  for (const engine::Color& c : filter->sharedMesh->colors()) ASSERT_EQ(c.a, 1) << "ghosts are tinted whole";
}

}  // namespace
