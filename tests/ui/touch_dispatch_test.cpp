// Touch and mouse dispatch through the element tree, driven by injected input
// and whole frames.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "game/Scenes.h"
#include "ui/UIElement.h"
#include "ui_fixture.h"

using P = UITouch::Phase;
using Phases = std::vector<P>;
using uitest::Probe;

namespace {

// Each case places probes and layers under the interface root, injects input and runs a frame, in
// which the root searches its listeners for the touch or hands it to the one that captured it.
// Probes log the phases offered to them, so a touch's route is read from those lists. Injected
// input takes effect at the next world.Frame(), and Press() runs a frame of its own before the
// button goes down, so the order of scene changes and frames matters.
class TouchDispatch : public uitest::UiWorld {};

// The layer spans [-200, 200) on both axes and its child [50, 150), so a press at the origin is on
// the layer alone. An opaque layer takes it and the root's search ends there; a clear one declines
// it and the search goes on to the probe at depth 500.
TEST_F(TouchDispatch, LayerThatIsNotClearSwallowsTouchesOnItsEmptyArea) {
  for (bool clear : {false, true}) {
    SCOPED_TRACE(clear ? "clear layer" : "opaque layer");
    UILayer* layer = MakeLayer(root, {0, 0, 1}, {400, 400}, clear);
    Probe* child = Make(&layer->transform(), {100, 100, 0});
    Probe* behind = Make(root, {0, 0, 5});
    world.Frame();

    Press(0, 0, 0);  // on the layer, away from its child
    world.Frame();
    Release(0);
    world.Frame();
    EXPECT_TRUE(child->phases.empty());
    if (clear)
      EXPECT_EQ(behind->phases, (Phases{P::Began, P::Stationary, P::Ended}));
    else
      EXPECT_TRUE(behind->phases.empty()) << "nothing behind the layer hears the touch";

    layer->Destroy();
    behind->Destroy();
    world.Frame();
  }
}

// Two captures are at work: the root holds the layer and the layer holds its child. Hiding the
// layer breaks the inner one, which the child hears as Canceled, while the outer one lasts until
// the release. So the layer can offer the running touch to its child again once shown, with
// Stationary rather than a second Began.
TEST_F(TouchDispatch, HidingALayerMidTouchCancelsItsChildAndKeepsTheTouchAtTheLayer) {
  UILayer* layer = MakeLayer(root, {0, 0, 1}, {400, 400}, false);
  Probe* child = Make(&layer->transform(), {0, 0, 0});
  Probe* behind = Make(root, {0, 0, 5});
  behind->size = {640, 640};
  world.Frame();

  Press(0, 0, 0);
  world.Frame();
  layer->SetShow(false);
  EXPECT_FALSE(child->show()) << "the hide cascades to the child";
  world.Frame();
  EXPECT_EQ(child->phases, (Phases{P::Began, P::Stationary, P::Canceled}));

  layer->SetShow(true);
  world.Frame();
  EXPECT_EQ(child->phases.back(), P::Stationary) << "offered afresh, the child captures again";
  Release(0);
  world.Frame();
  EXPECT_EQ(child->phases.back(), P::Ended);
  EXPECT_TRUE(behind->phases.empty()) << "the root kept the layer as captor throughout";

  // The next touch is hit-tested from the start again.
  layer->SetShow(false);
  // A hidden layer contains no point, so the search passes it over and reaches the probe behind,
  // even though the layer is not clear.
  Press(0, 0, 0);
  world.Frame();
  EXPECT_EQ(behind->phases, (Phases{P::Began, P::Stationary}));
}

// The press at (0, -100) misses the button, whose x range is [50, 150). The layer takes the touch
// without a child to capture it and searches its children again on later phases. The button
// therefore starts with Moved: a listener can't count on Began to open a touch.
TEST_F(TouchDispatch, TouchFromEmptySpaceReachesAButtonFromItsFirstMove) {
  UILayer* layer = MakeLayer(root, {0, 0, 1}, {400, 400}, false);
  Probe* button = Make(&layer->transform(), {100, 0, 0});
  world.Frame();

  Press(0, -100, 0);
  world.Frame();
  EXPECT_TRUE(button->phases.empty());
  MoveTo(100, 0);
  world.Frame();
  world.Frame();
  // x = 300 lies beyond the button's edge at 150 and the layer's at 200, yet neither capture is
  // dropped.
  MoveTo(300, 0);  // off the button: the capture follows the finger
  world.Frame();
  Release(0);
  world.Frame();
  EXPECT_EQ(button->phases, (Phases{P::Moved, P::Stationary, P::Moved, P::Ended}));
}

// Multitouch can be switched off at two levels. On a clear layer, id 1 passes through to what lies
// behind; on the root, id 1 reaches neither probe. Id 0 still works with both switches off.
TEST_F(TouchDispatch, WithoutMultitouchASecondIdIsIgnored) {
  UILayer* layer = MakeLayer(root, {0, 0, 1}, {400, 400}, true);
  Probe* button = Make(&layer->transform(), {0, 0, 0});
  Probe* behind = Make(root, {0, 0, 5});
  world.Frame();

  layer->multitouch = false;
  Press(1, 0, 0);
  world.Frame();
  EXPECT_TRUE(button->phases.empty());
  EXPECT_EQ(behind->phases, (Phases{P::Began, P::Stationary})) << "a clear layer lets an id it ignores pass";
  Release(1);
  world.Frame();

  manager->multitouch = false;
  behind->phases.clear();
  Press(1, 0, 0);
  world.Frame();
  EXPECT_TRUE(behind->phases.empty()) << "the root drops it";
  // The frame inside the following Press() takes in this release before button 0 goes down, so the
  // two ids don't overlap.
  Release(1);
  Press(0, 0, 0);
  world.Frame();
  EXPECT_EQ(button->phases, (Phases{P::Began, P::Stationary}));
}

// The button's index becomes the touch id. The press frame delivers two phases, the move and the
// release one each: 2 + 1 + 1 = 4.
TEST_F(TouchDispatch, MouseButtonsAreTouchesZeroAndOne) {
  Probe* button = Make(root, {0, 0, 1});
  world.Frame();

  Press(1, 0, 0);
  world.Frame();
  EXPECT_EQ(button->phases, ((Phases{P::Began, P::Stationary}))) << "a press frame gives Began then the held phase";
  MoveTo(10, 5);
  world.Frame();
  EXPECT_EQ(button->phases.back(), P::Moved);
  Release(1);
  world.Frame();
  EXPECT_EQ(button->phases.back(), P::Ended);
  EXPECT_EQ(button->phases.size(), 4u);
}

// Interface point (10, -20) is pixel (10 + 320, -20 + 320) = (330, 300), while the ray starts at
// the interface point itself. Moving to (14, -17) gives a delta of (4, 3).
TEST_F(TouchDispatch, TouchCarriesTheRayScreenPointAndMouseDeltas) {
  class Recorder : public Probe {
   public:
    std::vector<UITouch> seen;
    bool SetEvent(UITouch t) override {
      seen.push_back(t);
      return true;
    }
  };
  auto* r = Make<Recorder>(root, {0, 0, 1});
  world.Frame();
  Press(0, 10, -20);
  world.Frame();
  ASSERT_EQ(r->seen.size(), 2u);
  // This refers into the vector. The next frame appends to seen and may move its storage, so t
  // must not be read after that; the later checks use back().
  const UITouch& t = r->seen[0];
  EXPECT_EQ(t.id, 0);
  EXPECT_NEAR(t.ray.origin.x, 10, 1e-3f);
  EXPECT_NEAR(t.ray.origin.y, -20, 1e-3f);
  EXPECT_EQ(t.screenPosition, engine::Vector2(330, 300));
  EXPECT_EQ(t.pressure, 1);
  EXPECT_NEAR(t.deltaTime, world.deltaTime(), 1e-6f);
  MoveTo(14, -17);
  world.Frame();
  EXPECT_EQ(r->seen.back().phase, P::Moved);
  EXPECT_EQ(r->seen.back().deltaPosition, engine::Vector2(4, 3));
}

// With half-open ranges, two rectangles that share an edge never both claim a point on it. The
// points have z -7 against the rectangle's 3, so depth plays no part.
TEST_F(TouchDispatch, RectanglesHoldTheirLeftAndBottomEdgesOnly) {
  struct Case {
    float x, y;
    bool inside;
  };
  // A 100 x 60 rectangle centred on (10, 20): x in [-40, 60), y in [-10, 50).
  const Case cases[] = {{-40, 20, true},  {60, 20, false},       {10, -10, true},  {10, 50, false},
                        {-40, -10, true}, {59.99f, 49.99f, true}, {-40.01f, 0, false}, {10, 20, true}};
  for (const Case& c : cases)
    EXPECT_EQ(UIRectContains({10, 20, 3}, {100, 60}, {c.x, c.y, -7}), c.inside) << c.x << ", " << c.y;

  UILayer* layer = MakeLayer(root, {10, 20, 1}, {100, 60}, false);
  EXPECT_TRUE(layer->Contains(engine::Ray({-40, -10, 0}, {0, 0, 1})));
  EXPECT_FALSE(layer->Contains(engine::Ray({60, 20, 0}, {0, 0, 1})));
  layer->SetShow(false);
  EXPECT_FALSE(layer->Contains(engine::Ray({10, 20, 0}, {0, 0, 1}))) << "a hidden layer holds nothing";
  EXPECT_EQ(layer->bound(), engine::Rect(-40, -10, 100, 60));
}

// Halfway products go to the even neighbour: 0.125 gives 12.5 and so 12, 0.135 gives 13.5 and so
// 14. Probe::order() returns this number, so the rounding can decide which of two close probes is
// offered a touch first.
TEST_F(TouchDispatch, DepthIsLocalZTimesAHundredRoundedHalvesToEven) {
  Probe* e = Make(root, {3, 4, 0});
  struct Case {
    float z;
    int depth;
  };
  const Case cases[] = {{0.125f, 12}, {0.045f, 4}, {0.055f, 6}, {0.135f, 14}, {-0.125f, -12}, {2.5f, 250}};
  for (const Case& c : cases) {
    e->SetLocalPosition({3, 4, c.z});
    EXPECT_EQ(e->depth(), c.depth) << c.z;
  }
  e->SetDepth(7);
  EXPECT_EQ(e->localPosition(), engine::Vector3(3, 4, 0.07f));
}

// Near starts at depth 100, ahead of far at 300. Raised to 500 it still wins the second touch, and
// loses the third once an unrelated element has been added. Code that changes a depth can't rely
// on the new order straight away.
TEST_F(TouchDispatch, ListenersAreSortedByOrderWhenAddedOnly) {
  Probe* far = Make(root, {0, 0, 3});
  Probe* near = Make(root, {0, 0, 1});
  world.Frame();
  Press(0, 0, 0);
  world.Frame();
  Release(0);
  world.Frame();
  EXPECT_FALSE(near->phases.empty()) << "the nearer listener is offered the touch first";
  EXPECT_TRUE(far->phases.empty());

  // A depth change keeps the listener's place until the next add.
  near->phases.clear();
  near->SetDepth(500);
  Press(0, 0, 0);
  world.Frame();
  Release(0);
  world.Frame();
  EXPECT_FALSE(near->phases.empty());
  near->phases.clear();
  // Centred on 400 with a size of 100, this probe starts at 350, past the screen's edge at 320, so
  // it can't take the touch itself.
  Make(root, {400, 400, 9});  // any add sorts the list again
  Press(0, 0, 0);
  world.Frame();
  Release(0);
  world.Frame();
  EXPECT_TRUE(near->phases.empty());
  EXPECT_FALSE(far->phases.empty());
}

// A disabled element leaves its source's list and returns when enabled. A hidden probe stays
// listed and is passed over by its own Contains(). Reparenting moves the entry from the layer's
// list to the root's.
TEST_F(TouchDispatch, RegistrationFollowsEnablingAndParenting) {
  UILayer* layer = MakeLayer(root, {0, 0, 1}, {400, 400}, true);
  Probe* p = Make(&layer->transform(), {0, 0, 0});
  EXPECT_EQ(layer->listeners().size(), 1u);
  EXPECT_EQ(manager->listeners().size(), 1u) << "only direct children register";
  p->SetActive(false);
  EXPECT_TRUE(layer->listeners().empty());
  p->SetActive(true);
  EXPECT_EQ(layer->listeners().size(), 1u);
  p->SetShow(false);
  EXPECT_EQ(layer->listeners().size(), 1u) << "hiding keeps the registration";
  p->SetParent(root);
  EXPECT_TRUE(layer->listeners().empty());
  EXPECT_EQ(manager->listeners().size(), 2u);
  engine::GameObject* loose = world.CreateObject("loose");
  loose->AddComponent<Probe>();
  EXPECT_EQ(manager->listeners().size(), 2u) << "no parent, no source";
}

// Hiding a container hides its element children and recurses through those that are containers
// too. The walk stops at a plain element, which changes but doesn't pass the hide on, and at an
// object with no element, which is left alone with what lies below it. The state can be read from
// the object's layer number.
TEST_F(TouchDispatch, ShowCascadesThroughContainersOnly) {
  auto* top = Make<UIContainer>(root, {0, 0, 1}, "top");
  auto* inner = Make<UIContainer>(&top->transform(), {}, "inner");
  auto* leaf = Make<UIElement>(&inner->transform(), {}, "leaf");
  auto* plain = Make<UIElement>(&top->transform(), {}, "plain");
  auto* belowPlain = Make<UIElement>(&plain->transform(), {}, "below plain");
  engine::GameObject* bare = world.CreateObject("bare", &top->transform());
  bare->SetLayer(UIElement::UI_LAYER);
  auto* belowBare = Make<UIElement>(&bare->transform(), {}, "below bare");

  top->SetShow(false);
  EXPECT_FALSE(top->show());
  EXPECT_FALSE(inner->show());
  EXPECT_FALSE(leaf->show());
  EXPECT_FALSE(plain->show());
  EXPECT_TRUE(belowPlain->show()) << "a plain element does not cascade";
  EXPECT_EQ(bare->layer(), UIElement::UI_LAYER) << "an object without an element is skipped";
  EXPECT_TRUE(belowBare->show()) << "with everything below it";
  EXPECT_EQ(leaf->gameObject().layer(), UIElement::INVISIBLE_LAYER);
  top->SetShow(true);
  EXPECT_TRUE(leaf->show());
  EXPECT_EQ(leaf->gameObject().layer(), UIElement::UI_LAYER);
}

// A release whose press nobody saw, taken by a listener in the search, must not
// leave that listener holding the id: the next tap is hit-tested.
TEST_F(TouchDispatch, AnEndedTakenInTheSearchStartsNoCapture) {
  UILayer* layer = MakeLayer(root, {0, 0, 1}, {640, 640}, true);
  Probe* a = Make(&layer->transform(), {-100, 0, 0});
  Probe* b = Make(&layer->transform(), {100, 0, 0});
  // Depth 200 lies behind the layer at 100. A press at (-200, 200) misses a and b and passes
  // through the clear layer to here.
  Probe* rootA = Make(root, {-200, 200, 2});
  world.Frame();
  // Disabled probes are off the listener lists, so the press at (-100, 0) finds nobody; a is
  // enabled again just in time for the Ended.
  a->SetActive(false);
  rootA->SetActive(false);
  Press(0, -100, 0);
  world.Frame();
  a->SetActive(true);
  Release(0);
  world.Frame();
  EXPECT_EQ(a->phases, Phases{P::Ended});

  Press(0, 100, 0);
  world.Frame();
  Release(0);
  world.Frame();
  EXPECT_EQ(a->phases, Phases{P::Ended}) << "the stale listener hears nothing more";
  EXPECT_EQ(b->phases, (Phases{P::Began, P::Stationary, P::Ended}));

  // The same at the root.
  rootA->SetActive(true);
  Press(0, -200, 200);
  // The button is injected after the frame inside Press(), so disabling the probe here still comes
  // before the press is delivered.
  rootA->SetActive(false);
  world.Frame();
  rootA->SetActive(true);
  Release(0);
  world.Frame();
  Press(0, 100, 0);
  world.Frame();
  Release(0);
  world.Frame();
  EXPECT_EQ(rootA->phases, Phases{P::Ended});
  EXPECT_EQ(b->phases.size(), 6u);
}

// Touches are injected directly, in pixels, because the mouse helpers have no cancel. A finger's
// first frame gives Began alone, without the Stationary that follows a mouse press.
TEST_F(TouchDispatch, PlatformCancelEndsTheCaptureOnPhones) {
  engine::Application::SetPlatform({nullptr, engine::RuntimePlatform::Android});
  UILayer* layer = MakeLayer(root, {0, 0, 1}, {640, 640}, true);
  Probe* a = Make(&layer->transform(), {-100, 0, 0});
  Probe* b = Make(&layer->transform(), {100, 0, 0});
  Probe* c = Make(root, {0, 200, 2});
  world.Frame();

  engine::Input::InjectTouchDown(0, {320 - 100, 320});
  world.Frame();
  engine::Input::InjectTouchCancel(0);
  world.Frame();
  EXPECT_EQ(a->phases, (Phases{P::Began, P::Canceled}));

  // The same id at another place: had the cancel left a as captor, a would receive this finger
  // although it is over b.
  engine::Input::InjectTouchDown(0, {320 + 100, 320});
  world.Frame();
  EXPECT_EQ(b->phases, Phases{P::Began}) << "the layer hit-tests the new finger";
  engine::Input::InjectTouchUp(0, {320 + 100, 320});
  world.Frame();

  // Pixel (320, 520) is point (0, 200), above a and b, whose y range is [-50, 50). The clear layer
  // lets it pass to c, so this time the root's own capture is tested.
  engine::Input::InjectTouchDown(3, {320, 320 + 200});
  world.Frame();
  engine::Input::InjectTouchCancel(3);
  world.Frame();
  engine::Input::InjectTouchDown(3, {320 + 100, 320});
  world.Frame();
  EXPECT_EQ(c->phases, (Phases{P::Began, P::Canceled})) << "the root lets go on a cancel too";
  EXPECT_EQ(b->phases.back(), P::Began);
  EXPECT_EQ(b->phases.size(), 3u);
}

// Both probes cover the point, and a is asked first with local z 0 against 1. Once a is gone the
// layer searches again with the phase at hand, so b begins with Stationary.
TEST_F(TouchDispatch, ACaptorDestroyedMidTouchCountsAsMissing) {
  UILayer* layer = MakeLayer(root, {0, 0, 1}, {640, 640}, true);
  Probe* a = Make(&layer->transform(), {0, 0, 0});
  Probe* b = Make(&layer->transform(), {0, 0, 1});
  world.Frame();
  Press(0, 0, 0);
  world.Frame();
  ASSERT_FALSE(a->phases.empty());
  a->Destroy();
  world.Frame();  // destroyed this frame: no longer called
  EXPECT_EQ(b->phases.front(), P::Stationary) << "the next phase is offered afresh";
  world.Frame();  // freed
  Release(0);
  world.Frame();
  EXPECT_EQ(b->phases.back(), P::Ended);
}

// The aspect comes from the safe area: 640 / 640 = 1, then 600 / 640 = 0.9375, and the layout
// width is 0.9375 * 640 = 600. A height of zero can't be divided by, so 16 / 9 is returned even
// where a width is known.
TEST_F(TouchDispatch, LayoutAspectFallsBackToWideOnAScreenOfNoHeight) {
  EXPECT_FLOAT_EQ(manager->layoutAspect(), 1.0f);
  engine::Screen::SetSafeArea({40, 0, 600, 640});
  EXPECT_FLOAT_EQ(manager->layoutAspect(), 600.0f / 640.0f);
  EXPECT_EQ(manager->layoutScreen(), engine::Vector2(600.0f / 640.0f * 640, 640));
  EXPECT_FLOAT_EQ(UIManager::LayoutAspect({0, 0, 0, 0}, 0), 16.0f / 9.0f);
  EXPECT_FLOAT_EQ(UIManager::LayoutAspect({0, 0, 800, 0}, 0), 16.0f / 9.0f);
}

TEST_F(TouchDispatch, CurrentFindsTheSceneManagerAgainOnceItIsGone) {
  EXPECT_EQ(UIManager::current(), manager);
  engine::Object::Destroy(&manager->gameObject());
  // From here the fixture's manager and root must not be used; TearDown() touches neither.
  world.Frame();
  EXPECT_EQ(UIManager::current(), nullptr);
  UIManager* second = content::ui::BuildInterfaceRoot(world);
  EXPECT_EQ(UIManager::current(), second);
}

// 0xFFFFFFFF loses bits 30 and 31 and becomes 0x3FFFFFFF, while 0x1 has neither and must come out
// unchanged, which catches code that toggles or subtracts the bits instead of masking them.
TEST_F(TouchDispatch, CreateClearsTheInterfaceLayersFromTheMainCamera) {
  for (uint32_t mask : {0xFFFFFFFFu, 0x1u}) {
    engine::GameObject* mainObj = world.CreateObject("Main Camera");
    mainObj->transform().SetPosition({5, 6, 7});
    auto* main = mainObj->AddComponent<engine::Camera>();
    main->cullingMask = mask;
    UIManager* m = UIManager::Create();
    EXPECT_EQ(main->cullingMask, mask & ~((1u << 30) | (1u << 31))) << std::hex << mask;
    EXPECT_EQ(m->gameObject().name(), "UIManager");
    EXPECT_EQ(m->transform().parent(), &mainObj->transform());
    EXPECT_EQ(m->transform().position(), engine::Vector3(5, 6, 7));
    engine::Camera* cam = m->uiCamera.get();
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(cam->orthographic);
    EXPECT_EQ(cam->orthographicSize, 320);
    EXPECT_EQ(cam->nearClipPlane, 0);
    EXPECT_EQ(cam->farClipPlane, 10);
    EXPECT_EQ(cam->cullingMask, 1u << 30);
    EXPECT_EQ(cam->clearFlags, engine::CameraClearFlags::Depth);
    engine::Object::Destroy(mainObj);
    world.Frame();
  }
}

TEST(InterfaceRoot, MenuAndBattleScenesCarryTheInterfaceRoot) {
  engine::World world;
  RegisterScenes(world);
  for (const char* scene : {"Main", "Map"}) {
    SCOPED_TRACE(scene);
    world.LoadSceneNow(scene);
    UIManager* m = UIManager::current();
    ASSERT_NE(m, nullptr);
    engine::Camera* cam = m->uiCamera.get();
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(cam->orthographic);
    EXPECT_EQ(cam->cullingMask, 1u << UIElement::UI_LAYER);
    EXPECT_EQ(cam->clearFlags, engine::CameraClearFlags::Depth);
    // Elements lie in [0, 10]; the interface's planet spheres reach towards the viewer, but
    // not so far that 16 depth bits lose a label 0.01 before its button.
    EXPECT_LE(cam->nearClipPlane, -110);
    // One step of 16 bits must stay under 0.01 / 4 = 0.0025, so the range must stay under 0.0025 *
    // 65536 = 163.84. With far at 10, near has to lie above about -153.8. At near = -110 a step is
    // 120 / 65536, about 0.0018.
    EXPECT_LT((cam->farClipPlane - cam->nearClipPlane) / 65536.0f, 0.01f / 4);
    EXPECT_EQ(cam->farClipPlane, 10);
    EXPECT_GT(cam->depth, 0);
    EXPECT_EQ(m->transform().eulerAngles(), engine::Vector3()) << "unrotated: hit tests read world x and y";
  }
}

}  // namespace

namespace {

// Name, size and child come from running the template's function again, position and parent from
// the call. An element made by hand has no template and gives null, which callers have to check.
TEST_F(TouchDispatch, InstantiateBuildsTheElementsTemplateAgain) {
  static const engine::Template kTemplate{"Marker", [](engine::GameObject& o) {
                                            o.SetLayer(UIElement::UI_LAYER);
                                            o.AddComponent<Probe>()->size = {30, 30};
                                            engine::World::current().CreateObject("child", &o.transform());
                                          }};
  UIElement* first = UIElement::FromTemplate(kTemplate, {10, 0, 1}, engine::Quaternion(), root);
  ASSERT_NE(first, nullptr);
  UIElement* copy = first->Instantiate({50, 0, 2}, engine::Quaternion(), root);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, first);
  EXPECT_EQ(copy->gameObject().name(), "Marker");
  EXPECT_EQ(copy->position(), engine::Vector3(50, 0, 2));
  EXPECT_EQ(copy->uiTransform().childCount(), 1);
  EXPECT_EQ(static_cast<Probe*>(copy)->size, engine::Vector2(30, 30));
  EXPECT_EQ(manager->listeners().size(), 2u);

  UIElement* byHand = Make<UIElement>(root, {});
  EXPECT_EQ(byHand->Instantiate({}, engine::Quaternion()), nullptr) << "nothing to build it from";
}

TEST_F(TouchDispatch, ClearMeshesDetachesTheSubtreesMeshesAndCountsThem) {
  auto* top = Make<UIContainer>(root, {});
  auto* child = Make<UIElement>(&top->transform(), {});
  for (UIElement* e : {static_cast<UIElement*>(top), child})
    e->gameObject().AddComponent<engine::MeshFilter>()->sharedMesh = std::make_shared<engine::Mesh>();
  std::string logged;
  auto previous = engine::Log::SetSink([&](engine::Log::Level, const std::string& m) { logged = m; });
  top->ClearMeshes();
  // The sink refers to the local string, so the previous one goes back before the test can end.
  engine::Log::SetSink(previous);
  EXPECT_EQ(logged, "2 meshes cleaned.");
  EXPECT_EQ(top->GetComponent<engine::MeshFilter>()->sharedMesh, nullptr);
  EXPECT_EQ(child->GetComponent<engine::MeshFilter>()->sharedMesh, nullptr);
}

}  // namespace
