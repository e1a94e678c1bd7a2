// Unit views, status bars and unit animations on small hand-made objects.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "presentation/BeamEffects.h"
#include "presentation/UnitMultiTransformAnimation.h"
#include "presentation/UnitStatusBar.h"
#include "presentation/UnitViews.h"
#include "ui/MeshEditor.h"
#include "ui/UIWorldMarkers.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

/// As if the renderer had been drawn in the last rendered frame.
void OnScreen(engine::Renderer& r) {
  // The frame number is advanced first and the renderer marked with the new one. A mark is good
  // for one frame only, so it has to be repeated before each world frame that should count as on
  // screen.
  engine::RenderRegistry::NextFrame();
  r.MarkVisible(engine::RenderRegistry::frame());
}

class UnitViews : public ::testing::Test {
 protected:
  engine::World world;

  // The filter sits on the same object as the renderer, where the marker and laser set-ups below
  // look it up.
  engine::MeshRenderer* Drawn(const char* name, engine::Transform* parent = nullptr) {
    GameObject* o = world.CreateObject(name, parent);
    o->AddComponent<engine::MeshFilter>();
    return o->AddComponent<engine::MeshRenderer>();
  }

  /// A bar as the templates make it: a frame and a strip under a view that faces the camera.
  UnitStatusBar* MakeBar(bool dynamic = false) {
    GameObject* root = world.CreateObject("bar");
    // Kept inactive until all fields are filled in; the activation at the end then meets a
    // complete bar.
    root->SetActive(false);
    auto* bar = root->AddComponent<UnitStatusBar>();
    bar->dynamic = dynamic;
    bar->healthBarOffset = 0.25f;
    GameObject* view = world.CreateObject("View", &root->transform());
    bar->viewTransform = &view->transform();
    engine::MeshRenderer* frame = Drawn("Selection", &view->transform());
    frame->gameObject().SetActive(false);
    bar->selection = frame->gameObject().AddComponent<UICursor>();
    engine::MeshRenderer* strip = Drawn("Health", &view->transform());
    strip->gameObject().SetActive(false);
    auto* editor = strip->gameObject().AddComponent<MutablePlaneEditor>();
    // A full strip is 2 wide, so the width expected at a given rate is twice the rate.
    editor->sizeSource = {2, 0.2f};
    editor->ratio = 1;
    bar->healthBar = strip->gameObject().AddComponent<UnitHealthBar>();
    bar->healthBar->meshEditor = editor;
    bar->renderes = {frame, strip};
    root->SetActive(true);
    return bar;
  }
};

TEST_F(UnitViews, HealthStripShowsOnlyWhileDamaged) {
  UnitStatusBar* bar = MakeBar();
  bar->Init({0, 2, 0});
  struct Case {
    float rate;
    bool shown;
    float width;
  };
  // Widths are 2 times the rate: 0.999 gives 1.998, so the smallest damage already shows the
  // strip. Exactly 1 hides it. A rate of -0.5 is drawn with width 0, although progress() still
  // reports -0.5.
  for (const Case& c : {Case{0.999f, true, 1.998f}, Case{1, false, 2}, Case{0.25f, true, 0.5f}, Case{0, true, 0},
                        Case{-0.5f, true, 0}}) {
    bar->SetStatus(c.rate);
    EXPECT_EQ(bar->healthBar->gameObject().activeSelf(), c.shown) << c.rate;
    EXPECT_FLOAT_EQ(bar->healthBar->progress(), c.rate);
    if (!c.shown) continue;
    // Vertices 0 and 2 lie at opposite ends of the strip in x.
    const auto& v = bar->healthBar->meshEditor->sharedMesh()->vertices();
    EXPECT_NEAR(v[2].x - v[0].x, c.width, 1e-5f) << "the strip is cut to the rate, " << c.rate;
  }
}

TEST_F(UnitViews, MarkShowsTheFrameForItsPhysicsTimeEvenOnASelectedUnit) {
  UnitStatusBar* bar = MakeBar();
  bar->Init({0, 1, 0});
  GameObject& frame = bar->selection->gameObject();
  EXPECT_FALSE(frame.activeSelf()) << "Init hides the frame";
  bar->SetSelected(true);
  EXPECT_TRUE(frame.activeSelf());
  ASSERT_TRUE(bar->selection->mesh()) << "built at its first showing";

  bar->Mark(2);
  const float step = world.fixedDeltaTime;
  // The mark runs on fixed steps, so the steps are counted from here rather than the frames.
  const int64_t from = world.fixedStepCount();
  // Frames of half a step, two to each fixed step. A mark that counted frames would end after half
  // its time.
  auto stepsTo = [&](int64_t n) {
    while (world.fixedStepCount() - from < n) world.Frame(step / 2);
  };
  // 39 steps of 0.05 s are 1.95 s; the 40th completes the 2 s.
  stepsTo(39);
  EXPECT_TRUE(frame.activeSelf()) << "1.95 s in";
  stepsTo(40);
  EXPECT_FALSE(frame.activeSelf()) << "2 s of steps hide it, selected or not";

  // A paused game holds the mark.
  bar->Mark(1);
  world.SetTimeScale(0);
  // 60 frames of 0.05 s would be 3 s, well beyond the 1 s mark, but at time scale 0 no fixed step
  // is taken.
  for (int i = 0; i < 60; ++i) world.Frame(step);
  EXPECT_TRUE(frame.activeSelf());
  world.SetTimeScale(1);
}

TEST_F(UnitViews, BarFacesTheMainCameraAndSizesItsFrame) {
  GameObject* cam = world.CreateObject("Main Camera");
  cam->AddComponent<engine::Camera>();
  const Quaternion facing = Quaternion::Euler(60, 30, 0);
  // The camera has to be in place and turned before the bars' Init, which takes its rotation as
  // their default.
  cam->transform().SetRotation(facing);

  GameObject* unit = world.CreateObject("unit");
  UnitStatusBar* fixed = MakeBar(false);
  UnitStatusBar* turning = MakeBar(true);
  fixed->SetParent(&unit->transform());
  turning->SetParent(&unit->transform());
  fixed->Init({0, 2, 0}, 3.0f);
  turning->Init({0, 1, 0});
  // A quaternion and its negative are the same rotation, so the absolute value of the dot product
  // is compared with 1.
  EXPECT_NEAR(std::abs(Quaternion::Dot(fixed->defaultRotation(), facing)), 1, 1e-5f);
  EXPECT_EQ(fixed->viewTransform->localPosition(), (Vector3{0, 2, 0}));
  // Half the frame's size plus healthBarOffset: 1.5 + 0.25 = 1.75, just above the frame's edge.
  EXPECT_FLOAT_EQ(fixed->healthBar->localPosition().y, 3 * 0.5f + 0.25f);
  EXPECT_EQ(fixed->selection->area, (engine::Vector2{3, 3}));

  // Turned only after Init. The dynamic bar corrects its view in the next frame, while the fixed
  // one is carried round with its parent.
  unit->transform().SetRotation(Quaternion::Euler(0, 90, 0));
  world.Frame();
  const Vector3 want = facing * Vector3::forward();
  const Vector3 dynamicForward = turning->viewTransform->forward();
  EXPECT_NEAR(Vector3::Dot(dynamicForward, want), 1, 1e-4f) << "a turning unit's bar faces the screen again";
  EXPECT_LT(Vector3::Dot(fixed->viewTransform->forward(), want), 0.99f) << "a building's bar is set once";
}

TEST_F(UnitViews, VisibleSwitchesWhatTheBarDraws) {
  UnitStatusBar* bar = MakeBar();
  bar->Init({});
  bar->SetStatus(0.5f);
  bar->SetVisible(false);
  for (engine::Renderer* r : bar->renderes) EXPECT_FALSE(r->enabled());
  // Fog works on the renderers' enabled flag and damage on the object's active flag. Keeping the
  // two apart lets the bar come back in the right state without another SetStatus.
  EXPECT_TRUE(bar->healthBar->gameObject().activeSelf()) << "the fog hides the bar, not the damage";
  bar->SetVisible(true);
  for (engine::Renderer* r : bar->renderes) EXPECT_TRUE(r->enabled());
}

struct Seen {
  engine::MeshRenderer* model;
  engine::MeshRenderer* marker;
};

TEST_F(UnitViews, ABuildingSeenOnceStaysDrawnUnderFogAndAMechVanishes) {
  auto markerMesh = std::make_shared<engine::Mesh>("marker1");
  auto setUp = [&](UnitView& view) {
    Seen s{Drawn("model"), Drawn("marker")};
    view.renderers = {s.model};
    view.miniMapView.renderer = s.marker;
    view.miniMapView.meshFilter = s.marker->gameObject().GetComponent<engine::MeshFilter>();
    // Indexed by the id given to Init: 1 finds the mesh, 0 holds none and 7 lies beyond the end.
    view.miniMapView.schemesMeshs = {nullptr, markerMesh};
    return s;
  };
  auto* building = world.CreateObject("building")->AddComponent<BuildingView>();
  auto* mech = world.CreateObject("mech")->AddComponent<UnitView>();
  const Seen b = setUp(*building), m = setUp(*mech);

  building->Init(1);
  mech->Init(1);
  EXPECT_EQ(b.marker->gameObject().GetComponent<engine::MeshFilter>()->sharedMesh, markerMesh);
  // Unseen so far: nothing is drawn.
  building->SetVisible(false);
  mech->SetVisible(false);
  for (const Seen& s : {b, m}) {
    EXPECT_FALSE(s.model->enabled());
    EXPECT_FALSE(s.marker->enabled());
  }
  // One sighting followed by fog is where the two kinds part: the building remembers it in
  // isDiscovered, the mech does not.
  building->SetVisible(true);
  mech->SetVisible(true);
  building->SetVisible(false);
  mech->SetVisible(false);
  EXPECT_TRUE(building->isDiscovered());
  EXPECT_FALSE(building->isVisible());
  EXPECT_TRUE(b.model->enabled() && b.marker->enabled()) << "the building stays where it was seen";
  EXPECT_FALSE(m.model->enabled() || m.marker->enabled()) << "the mech goes with its marker";

  // A new life forgets what was seen.
  building->Init(1);
  building->SetVisible(false);
  EXPECT_FALSE(b.model->enabled());
  // A scheme without a marker mesh keeps the mesh it has.
  building->Init(7);
  EXPECT_EQ(b.marker->gameObject().GetComponent<engine::MeshFilter>()->sharedMesh, markerMesh);
}

TEST_F(UnitViews, BuildingTakesItsOwnersMaterialWhenThereIsOne) {
  auto* view = world.CreateObject("building")->AddComponent<BuildingView>();
  engine::MeshRenderer* painted = Drawn("painted");
  auto original = std::make_shared<engine::Material>();
  painted->SetSharedMaterial(original);
  view->schemesRenderers = {painted};
  view->Init(0);
  EXPECT_EQ(painted->sharedMaterial(), original) << "no schemes: left alone";
  // Two schemes make 0 and 1 valid. The id is checked against their number before it is used, so 5
  // leaves the material from the call before.
  view->colorSchemes = {std::make_shared<engine::Material>(), std::make_shared<engine::Material>()};
  view->Init(1);
  EXPECT_EQ(painted->sharedMaterial(), view->colorSchemes[1]);
  view->Init(5);
  EXPECT_EQ(painted->sharedMaterial(), view->colorSchemes[1]) << "an id beyond the schemes keeps the colours";
}

TEST_F(UnitViews, RefineryMovesNeighbouringElementsInOppositePhaseWhileOnScreen) {
  GameObject* root = world.CreateObject("refinery");
  root->SetActive(false);
  auto* view = root->AddComponent<RefineryView>();
  engine::MeshRenderer* main = Drawn("model", &root->transform());
  view->mainRenderer = main;
  // Three elements are the fewest that show both rules: 0 and 2 share a phase, and 1 between them
  // runs against it.
  for (int i = 0; i < 3; ++i) {
    GameObject* e = world.CreateObject("piston", &root->transform());
    e->transform().SetLocalPosition({static_cast<float>(i), 1, 0});
    view->animatedElements.push_back(&e->transform());
  }
  view->animationVector = {0, 0.5f, 0};
  // A straight line from (0, 0) to (1, 1), so the curve's value equals its argument.
  view->animationCurve = engine::AnimationCurve({{0, 0, 1, 1}, {1, 1, 1, 1}});
  view->animationSpeed = 1;
  root->SetActive(true);

  auto height = [&](int i) { return view->animatedElements[static_cast<size_t>(i)]->localPosition().y; };
  // Off screen it stands still.
  for (int i = 0; i < 10; ++i) world.Frame(world.fixedDeltaTime);
  EXPECT_EQ(view->timer(), 0);
  // Still at its set height. Had its opposite phase been applied even once at timer 0, element 1
  // would stand at 1.5.
  EXPECT_FLOAT_EQ(height(1), 1);

  for (int i = 0; i < 6; ++i) {  // 0.3 s on screen
    OnScreen(*main);
    world.Frame(world.fixedDeltaTime);
  }
  const float c = view->animationCurve.Evaluate(view->timer());
  // With a curve value of 0.3, elements 0 and 2 stand at 1 + 0.15 = 1.15 and element 1 at 1 + 0.35
  // = 1.35. The two heights would meet only at a value of 0.5.
  EXPECT_NEAR(height(0), 1 + 0.5f * c, 1e-5f);
  EXPECT_NEAR(height(2), height(0), 1e-6f) << "elements 0 and 2 move together";
  EXPECT_NEAR(height(1), 1 + 0.5f * (1 - c), 1e-5f) << "element 1 against them";
  EXPECT_NE(height(0), height(1));
  EXPECT_FLOAT_EQ(view->animatedElements[2]->localPosition().x, 2) << "only along the offset";
}

TEST_F(UnitViews, StationTurnsItsRotorOnlyOnScreen) {
  auto* view = world.CreateObject("station")->AddComponent<StationView>();
  engine::MeshRenderer* main = Drawn("model");
  view->mainRenderer = main;
  view->animationElement = &world.CreateObject("rotor")->transform();
  view->animationAngle = {0, 90, 0};
  world.Frame(0.1f);
  EXPECT_EQ(view->animationElement->localRotation(), Quaternion::identity());
  // Needed before the frame: the frame above ran without the mark and left the rotor alone.
  OnScreen(*main);
  world.Frame(0.1f);
  // animationAngle is in degrees a second: 90 for 0.1 s is 9. The first frame, spent off screen,
  // is not made up for.
  EXPECT_NEAR(view->animationElement->localRotation().eulerAngles().y, 9, 1e-3f);
}

TEST_F(UnitViews, DroneShowsItsLaserWhileMiningAndItsLoadAfterwards) {
  GameObject* root = world.CreateObject("drone");
  root->SetActive(false);
  auto* view = root->AddComponent<DroneView>();
  view->handsTansfrom = &world.CreateObject("Hands", &root->transform())->transform();
  // Placed under the hands, so the load tilts with them.
  view->miniralView = world.CreateObject("Mineral", view->handsTansfrom);
  view->loadedHandAngle = {-20, 0, 0};
  engine::MeshRenderer* beam = Drawn("laser", &root->transform());
  auto* laser = beam->gameObject().AddComponent<LaserEffect>();
  laser->meshFilter = beam->gameObject().GetComponent<engine::MeshFilter>();
  laser->meshRenderer = beam;
  laser->points = {Vector3::zero()};
  view->lazerEffect = laser;
  root->SetActive(true);

  view->Init(0);
  EXPECT_TRUE(laser->isHidden());
  EXPECT_FALSE(view->miniralView->activeSelf());
  // Shows the beam and aims it. A second call while it is on only moves the target, so mining
  // needs no stop in between.
  view->Mining({3, 0, 4});
  EXPECT_FALSE(laser->isHidden());
  EXPECT_EQ(laser->target(), (Vector3{3, 0, 4}));
  view->Mining({3, 0, 5});
  EXPECT_EQ(laser->target(), (Vector3{3, 0, 5})) << "a new point moves the beam";

  // Swaps the beam for the load in one call: laser off, mineral shown, hands turned to
  // loadedHandAngle. Release undoes the last two.
  view->Loaded();
  EXPECT_TRUE(laser->isHidden());
  EXPECT_TRUE(view->miniralView->activeSelf());
  EXPECT_NEAR(std::abs(Quaternion::Dot(view->handsTansfrom->localRotation(), Quaternion::Euler(-20, 0, 0))), 1, 1e-5f);
  view->Release();
  EXPECT_FALSE(view->miniralView->activeSelf());
  EXPECT_NEAR(std::abs(Quaternion::Dot(view->handsTansfrom->localRotation(), Quaternion::identity())), 1, 1e-5f);
}

TEST_F(UnitViews, StagedTransformAnimationPlaysItsStagesInTurn) {
  auto* anim = world.CreateObject("anim")->AddComponent<UnitMultiTransformAnimation>();
  anim->Play();
  EXPECT_FALSE(anim->isPlaying()) << "no stages, nothing to play";

  engine::Transform* part = &world.CreateObject("part")->transform();
  // After the list of parts come the start and the end pose, each as position, Euler angles and
  // scale.
  UnitMultiTransformAnimation::Transformation up{{part}, {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}}, {{0, 1, 0}, {0, 90, 0}, {2, 2, 2}}};
  // Begins where up ends, so the change of stage shows no jump. Only position and scale return;
  // the 90 degree turn stays.
  UnitMultiTransformAnimation::Transformation back{{part}, up.endPoint, {{0, 0, 0}, {0, 90, 0}, {1, 1, 1}}};
  anim->stages.resize(2);
  anim->stages[0].time = 0.5f;
  anim->stages[0].transformations = {up};
  anim->stages[1].time = 1.0f;
  anim->stages[1].transformations = {back};
  // Far from each pose, so the check after Play shows that the start pose is applied at once and
  // not in the next frame.
  part->SetLocalPosition({5, 5, 5});
  anim->Play();
  EXPECT_TRUE(anim->isPlaying());
  EXPECT_EQ(part->localPosition(), Vector3::zero()) << "the first stage starts in its start pose";

  world.Frame(0.25f);
  // Half of the 0.5 s stage: each value lies midway between the poses, with height 0.5, scale 1.5
  // and turn 45.
  EXPECT_NEAR(part->localPosition().y, 0.5f, 1e-5f);
  EXPECT_NEAR(part->localScale().x, 1.5f, 1e-5f);
  EXPECT_NEAR(part->localRotation().eulerAngles().y, 45, 1e-3f);
  world.Frame(0.25f);
  EXPECT_EQ(anim->stage(), 1);
  EXPECT_NEAR(part->localPosition().y, 1, 1e-5f) << "the next stage starts from its own start pose";
  // The second stage lasts 1 s, so two frames of 0.25 s reach its middle, and the height is back
  // from 1 to 0.5.
  world.Frame(0.25f);
  world.Frame(0.25f);
  EXPECT_NEAR(part->localPosition().y, 0.5f, 1e-5f);
  world.Frame(0.25f);
  world.Frame(0.25f);
  // The last stage ends the animation; it does not start over, and the part keeps the final pose
  // in the frame after.
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_NEAR(part->localPosition().y, 0, 1e-5f);
  world.Frame(0.25f);
  EXPECT_NEAR(part->localPosition().y, 0, 1e-5f) << "stopped";
}

}  // namespace
