// Repair drones: the hover point, the flight on an arc that snaps onto the
// hover point within a frame's travel, the work with beam, sparks and sound,
// the random time per point at both ends of its range, the hand-over to the
// next point, fog and the pool.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/faction/Faction.h"
#include "engine/audio/audio_device.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/particles.h"
#include "foundation/SceneResources.h"
#include "presentation/BeamEffects.h"
#include "presentation/Effect.h"
#include "presentation/RepairDrone.h"

using engine::Quaternion;
using engine::Vector3;
using State = RepairDrone::State;

namespace {

// Together with the drone's speed of 3 this makes 0.1 units of travel a frame, the distance within
// which a drone snaps onto its hover point.
constexpr float DT = 1.0f / 30;

// Seeds whose first draw from a generator is exactly 0 and exactly 1.
constexpr uint32_t FIRST_DRAW_ZERO = 3281063054u;
constexpr uint32_t FIRST_DRAW_ONE = 906401423u;

struct RepairDroneTest : ::testing::Test {
  engine::World world;
  // Remove queues drones here and Instantiate takes them out again, so a test may get an object
  // that an earlier Pop has already used.
  SceneResources* pool = world.CreateObject("SceneResources")->AddComponent<SceneResources>();
  engine::GameObject* building = world.CreateObject("Building");
  std::shared_ptr<engine::Material> red = std::make_shared<engine::Material>();
  std::shared_ptr<engine::Material> blue = std::make_shared<engine::Material>();
  // Builds a whole drone by hand. It captures the fixture because it reads the two materials,
  // which are therefore declared above it.
  engine::Template drone{"RepairDrone", [this](engine::GameObject& g) {
    auto* d = g.AddComponent<RepairDrone>();
    d->view = &engine::GameObject::Create("View", &g.transform())->transform();
    d->droneRenderer = d->view->gameObject().AddComponent<engine::MeshRenderer>();
    d->colorsSchemes = {red, blue};
    // The beam hangs under the view and turns with the body, while sparks and sound hang under the
    // root.
    engine::GameObject* beam = engine::GameObject::Create("Beam", d->view);
    auto* filter = beam->AddComponent<engine::MeshFilter>();
    d->lazer = beam->AddComponent<LaserEffect>();
    d->lazer->meshFilter = filter;
    d->lazer->meshRenderer = beam->AddComponent<engine::MeshRenderer>();
    d->lazer->points = {Vector3::zero()};
    engine::GameObject* sparks = engine::GameObject::Create("Sparks", &g.transform());
    auto* system = sparks->AddComponent<engine::ParticleSystem>();
    // The sparks must wait for the drone to start work; playing from the beginning would make the
    // isPlaying checks meaningless.
    system->playOnAwake = false;
    d->effect = sparks->AddComponent<ParticleEffect>();
    d->effect->effectParticleSystem = system;
    engine::GameObject* sound = engine::GameObject::Create("Sound", &g.transform());
    engine::GameObject* loop = engine::GameObject::Create("Loop", &sound->transform());
    d->sound = sound->AddComponent<AudioEffect>();
    d->sound->element = loop;
    d->sound->audioSource = loop->AddComponent<engine::AudioSource>();
    // Only this inner object is switched on and off with the work; the object that carries the
    // AudioEffect stays active.
    loop->SetActive(false);
    // What the fog switches. The beam's renderer is among them although it may be drawn only
    // during work, so the drone has to treat it apart.
    d->renderers = {d->droneRenderer, system, d->lazer->meshRenderer};
    // Height ratio and distance are both 1, matching the arguments the tests pass to HoverPoint;
    // change them together.
    d->repairHeightRatio = 1;
    d->repairDistance = 1;
    d->minRepairTime = 1;
    d->maxRepairTime = 3;
    d->speed = 3;
  }};

  void SetUp() override {
    engine::AudioDevice::OpenNull(8);
    // Moved and turned, so that a mix-up of the building's local coordinates with world
    // coordinates shows in the results.
    building->transform().SetPosition({10, 0, 10});
    building->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    world.Frame(DT);  // the pool starts
  }
  // Takes a point in the building's own space. Instantiate wants a world position, hence the
  // conversion, and the drone then lives under the building, so its localPosition can be compared
  // with hover points directly.
  RepairDrone* Pop(Vector3 local) {
    RepairDrone* d = RepairDrone::Instantiate(drone, building->transform().TransformPoint(local),
                                              Quaternion::identity(), &building->transform());
    d->Init(nullptr);
    return d;
  }
  /// Frames until the drone leaves state, at most limit; the frames run.
  int FramesWhile(RepairDrone* d, State state, int limit = 1000) {
    // A drone that never leaves the state makes this return limit rather than hang the test.
    int n = 0;
    while (d->state() == state && n < limit) {
      world.Frame(DT);
      ++n;
    }
    return n;
  }
};

TEST_F(RepairDroneTest, TheHoverPointLiesOutsideAwayFromTheCentreAndAbove) {
  struct Case {
    Vector3 point, hover;
  } cases[] = {
      {{2, 1, 0}, {2 + std::sqrt(0.5f), 1 + std::sqrt(0.5f), 0}},  // a wall: out and up
      {{0, 2, -3}, {0, 2 + std::sqrt(0.5f), -3 - std::sqrt(0.5f)}},
      {{0, 2, 0}, {0, 3, 0}},  // the roof's centre: straight up
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::ToString(c.point));
    // The direction is the outward one along the ground plus up, brought to length 1. For (2, 1,
    // 0) that is (0.707, 0.707, 0), giving (2.707, 1.707, 0). At the roof's centre there is no
    // outward part, so only up remains and (0, 2, 0) gives (0, 3, 0).
    const Vector3 h = RepairDrone::HoverPoint(c.point, 1, 1);
    EXPECT_NEAR(Vector3::Distance(h, c.hover), 0, 1e-5f) << engine::ToString(h);
  }
}

TEST_F(RepairDroneTest, ADroneArrivingWithinAFrameSnapsOntoItsHoverPointAndStartsWork) {
  const Vector3 target{2, 1, 0};
  const Vector3 hover = RepairDrone::HoverPoint(target, 1, 1);
  // A frame's travel is 0.1; the drone starts 0.09 short of its hover point.
  RepairDrone* d = Pop(hover + Vector3{0, 0, 0.09f});
  int calls = 0;
  d->SetTask(target, [&](RepairDroneView*) { ++calls; });
  EXPECT_EQ(d->state(), State::Follow);
  EXPECT_EQ(d->destination(), hover);
  world.Frame(DT);
  EXPECT_EQ(d->localPosition(), hover) << "exactly on the point, not a step short";
  EXPECT_EQ(d->state(), State::Repair);
  // The timer starts at the full time; the arrival frame is not charged to the work.
  EXPECT_EQ(d->timer(), d->repairTime());
  const Vector3 w = building->transform().TransformPoint(target);
  EXPECT_FALSE(d->lazer->isHidden());
  // Beam and sparks are aimed in world space, whereas target and hover point are local to the
  // building.
  EXPECT_EQ(d->lazer->target(), w);
  EXPECT_TRUE(d->effect->effectParticleSystem->isPlaying());
  EXPECT_NEAR(Vector3::Distance(d->effect->position(), w), 0, 1e-5f);
  EXPECT_TRUE(d->sound->element->activeSelf());
  // The body looks at the point across the ground: towards the building's local -x.
  const Vector3 facing = d->view->localRotation() * Vector3::forward();
  // From the hover point to the target is (-0.707, -0.707, 0); with the height dropped this leaves
  // (-1, 0, 0), so the body turns without pitching down.
  EXPECT_NEAR(Vector3::Distance(facing, {-1, 0, 0}), 0, 1e-5f) << engine::ToString(facing);
  EXPECT_EQ(calls, 0);
}

TEST_F(RepairDroneTest, AFarDroneFliesOnAnArcRoundTheBuildingAndArrivesExactly) {
  const Vector3 target{-2, 1, 0.2f};
  RepairDrone* d = Pop({3, 0.5f, 0});
  d->SetTask(target, [](RepairDroneView*) {});
  float nearest = 10;
  const int frames = FramesWhile(d, State::Follow);
  ASSERT_LT(frames, 1000);
  EXPECT_GT(frames, 20) << "six units of arc at three a second";
  EXPECT_EQ(d->localPosition(), d->destination());
  // Checked again on a second flight, frame by frame: never through the middle.
  d->SetTask({2, 1, 0}, [](RepairDroneView*) {});
  while (d->state() == State::Follow) {
    world.Frame(DT);
    // Both hover points are about 1.71 high and 2.7 out from the centre. An arc keeps the
    // magnitude near 3.2, while a straight line would bring it down to about 1.7, so 2.5 separates
    // the two.
    nearest = std::min(nearest, d->localPosition().magnitude());
  }
  EXPECT_GT(nearest, 2.5f) << "a straight flight would pass the building's centre";
}

TEST_F(RepairDroneTest, APointTakesFromOneToThreeSecondsBothEndsIncluded) {
  const struct {
    uint32_t seed;
    float time;
  } cases[] = {{FIRST_DRAW_ZERO, 1}, {FIRST_DRAW_ONE, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.time);
    const Vector3 target{2, 1, 0};
    // Already on the hover point, so a single frame is enough to arrive and the frames counted
    // below are work only.
    RepairDrone* d = Pop(RepairDrone::HoverPoint(target, 1, 1));
    // Seeded right before SetTask, which draws the time: a first draw of 0 must give minRepairTime
    // and one of 1 maxRepairTime. Another draw in between would use up the chosen value.
    engine::Random::Visual().InitState(c.seed);
    // A copy taken before the task. If SetTask used the shared generator, the next values of the
    // copy and of the original would differ.
    const engine::RandomGenerator shared = engine::Random::Shared();
    RepairDroneView* done = nullptr;
    d->SetTask(target, [&](RepairDroneView* v) { done = v; });
    EXPECT_EQ(d->repairTime(), c.time);
    EXPECT_EQ(engine::RandomGenerator(shared).NextU32(), engine::Random::Shared().NextU32())
        << "the shared generator was drawn from";
    world.Frame(DT);  // arrives
    ASSERT_EQ(d->state(), State::Repair);
    const int frames = FramesWhile(d, State::Repair);
    // Done in the frame that reaches the drawn time (give or take the frames' rounding).
    EXPECT_NEAR(static_cast<float>(frames) * DT, c.time, DT * 1.01f);
    EXPECT_EQ(done, d);
    EXPECT_TRUE(d->lazer->isHidden());
    EXPECT_FALSE(d->effect->effectParticleSystem->isPlaying());
    EXPECT_FALSE(d->sound->element->activeSelf());
    // Returns the drone to the pool, from which the second case pops it again.
    d->Remove();
  }
}

TEST_F(RepairDroneTest, ADoneDroneIsGivenItsNextPointFromItsCallback) {
  const std::vector<Vector3> points{{2, 1, 0}, {0, 1, 2}, {-2, 1, 0}};
  size_t next = 0;
  RepairDrone* d = Pop({0, 3, 0});
  // Hands itself on as the callback of each new task. It is held by reference in its own body, so
  // it has to be a named std::function that lives as long as frames are run.
  std::function<void(RepairDroneView*)> give = [&](RepairDroneView* v) {
    // The index wraps round: the fourth task is points[3 % 3], the first point again, as checked
    // at the end. The callback receives the base type, hence the cast.
    static_cast<RepairDrone*>(v)->SetTask(points[next++ % points.size()], give);
  };
  give(d);
  // At most 900 frames, or 30 s. Work takes no more than 9 s of that, and the rest is left for the
  // flights.
  for (int i = 0; i < 30 * 30 && next < 4; ++i) world.Frame(DT);
  EXPECT_EQ(next, 4u) << "three points worked and the fourth given in 30 s";
  // The new task was set from inside the callback, so the drone must not clear its state after the
  // callback returns; doing so would lose the task.
  EXPECT_EQ(d->state(), State::Follow);
  EXPECT_EQ(d->target(), points[0]);
}

TEST_F(RepairDroneTest, ADroneOverARoofPointShowsItsBeamStraightDown) {
  // Straight above the point the beam runs along the effect's up axis.
  const Vector3 roof{0, 2, 0};
  RepairDrone* d = Pop(RepairDrone::HoverPoint(roof, 1, 1));
  d->SetTask(roof, [](RepairDroneView*) {});
  world.Frame(DT);
  ASSERT_EQ(d->state(), State::Repair);
  const engine::Mesh* m = d->lazer->mesh();
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->vertexCount(), 4);
  // A width direction square to both the beam and the up axis vanishes when the two are parallel,
  // and the strip would collapse to a line. This length shows that another axis is used in that
  // case.
  EXPECT_GT(Vector3::Distance(m->vertices()[0], m->vertices()[1]), 1e-3f) << "the strip has a width";
}

TEST_F(RepairDroneTest, TheBeamIsDrawnOnlyWhileTheDroneWorksInSight) {
  const Vector3 target{2, 1, 0};
  // Half a unit short, so the drone is still in flight for several frames and can be shown by the
  // fog before its work begins.
  RepairDrone* d = Pop(RepairDrone::HoverPoint(target, 1, 1) + Vector3{0, 0, 0.5f});
  engine::Renderer* beam = d->lazer->meshRenderer;
  EXPECT_FALSE(beam->enabled());
  d->SetTask(target, [](RepairDroneView*) {});
  d->SetVisible(true);  // the fog shows the drone in flight: no beam yet
  EXPECT_FALSE(beam->enabled());
  FramesWhile(d, State::Follow);
  EXPECT_TRUE(beam->enabled());
  // The beam needs both conditions, sight and work: losing sight switches it off, and regaining it
  // during the work brings it back.
  d->SetVisible(false);
  EXPECT_FALSE(beam->enabled());
  d->SetVisible(true);
  EXPECT_TRUE(beam->enabled());
  FramesWhile(d, State::Repair);
  EXPECT_FALSE(beam->enabled()) << "a finished point leaves no collapsed beam to draw";
}

TEST_F(RepairDroneTest, ColoursFogAndThePool) {
  RepairDrone* d = Pop({0, 3, 0});
  engine::GameObject* owner = world.CreateObject("Faction");
  auto* faction = owner->AddComponent<Faction>();
  faction->id = 1;
  d->Init(faction);
  // The faction's id is the index into colorsSchemes, so id 1 picks the second material.
  EXPECT_EQ(d->droneRenderer->sharedMaterial(), blue);
  faction->id = 5;  // no such scheme: the material stays
  d->Init(faction);
  EXPECT_EQ(d->droneRenderer->sharedMaterial(), blue);

  d->SetTask({2, 1, 0}, [](RepairDroneView*) {});
  d->SetVisible(false);
  EXPECT_FALSE(d->droneRenderer->enabled());
  EXPECT_FALSE(d->effect->effectParticleSystem->enabled());
  // The audio source is not in the list of renderers, so the fog has to silence it separately.
  EXPECT_FALSE(d->sound->audioSource->enabled());
  d->SetVisible(true);
  EXPECT_TRUE(d->droneRenderer->enabled());

  int calls = 0;
  d->SetTask({2, 1, 0}, [&](RepairDroneView*) { ++calls; });
  // Removed in flight, with its task still open.
  d->Remove();
  EXPECT_FALSE(d->gameObject().activeSelf());
  EXPECT_EQ(d->parent(), nullptr);
  // The pool keeps its queues by the template's name.
  EXPECT_EQ(pool->queued("RepairDrone"), 1u);
  RepairDrone* again = Pop({0, 3, 0});
  EXPECT_EQ(again, d);
  EXPECT_EQ(again->state(), State::None);
  // About 6.7 s, longer than a short flight and the longest repair together, so a task left over
  // from the drone's previous use would have called back by now.
  for (int i = 0; i < 200; ++i) world.Frame(DT);
  EXPECT_EQ(calls, 0) << "a removed drone forgets its callback";
}

}  // namespace
