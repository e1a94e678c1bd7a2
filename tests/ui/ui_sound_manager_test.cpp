// Interface sounds: every kind of element is bound to its group's clips, a clip
// that is not set makes no binding, and the ring reuses its sources in turn.
#include <gtest/gtest.h>

#include "engine/audio/audio_device.h"
#include "engine/core/world.h"
#include "ui/UIButton.h"
#include "ui/UIController.h"
#include "ui/UISoundManager.h"
#include "ui/UIWidgets.h"

namespace {

using Clip = UISoundManager::Clip;

// What the 8000 equal samples sound like does not matter: the tests compare clips, so each sound
// gets one of its own.
Clip Tone(const std::string& name) { return engine::AudioClip::Create(name, 8000, 1, std::vector<int16_t>(8000, 1000)); }

// Build() makes the scene and runs a frame, a test then raises an element's event by hand, and
// Heard() tells which clip that set off. The element pointers are null until Build() has made
// them, so groups are described in a function that it calls later.
struct Sounds : ::testing::Test {
  engine::World world;
  UISoundManager* manager = nullptr;
  UIButton* button = nullptr;
  UITabButton* tab = nullptr;
  UIToggleButton* toggle = nullptr;
  UIDraggableButton* draggable = nullptr;
  UIScreen* screen = nullptr;
  Clip focus = Tone("focus"), click = Tone("click"), tabClip = Tone("tab"), toggleClip = Tone("toggle"),
       drag = Tone("drag"), appear = Tone("appear"), disappear = Tone("disappear");

  void SetUp() override { engine::AudioDevice::OpenNull(); }
  // The world is a member and outlives this call, so its audio sources are destroyed after the
  // device is closed.
  void TearDown() override { engine::AudioDevice::Close(); }

  template <class T>
  T* Element(const char* name) {
    return world.CreateObject(name)->AddComponent<T>();
  }
  /// A manager with a ring of `sources` over one element of each kind; its groups from `fill`.
  template <class Fill>
  void Build(int sources, Fill fill) {
    button = Element<UIButton>("Button");
    tab = Element<UITabButton>("Tab");
    toggle = Element<UIToggleButton>("Toggle");
    draggable = Element<UIDraggableButton>("Draggable");
    screen = Element<UIScreen>("Screen");
    engine::GameObject* o = world.CreateObject("UISoundManager");
    manager = o->AddComponent<UISoundManager>();
    for (int i = 0; i < sources; ++i)
      manager->audioSources.push_back(world.CreateObject("Source", &o->transform())->AddComponent<engine::AudioSource>());
    // The groups are filled before the frame, so that the manager finds its elements, clips and
    // sources in place when it binds.
    fill(*manager);
    world.Frame();
  }
  /// The clip that played last: the ring's current source; then every source is stopped.
  Clip Heard() {
    // Stays null when no source is playing, which is how a test sees silence. Stopping the sources
    // keeps one sound from being counted in the next call.
    Clip heard;
    int playing = 0;
    for (auto& s : manager->audioSources)
      if (s->isPlaying()) heard = s->clip(), ++playing;
    EXPECT_LE(playing, 1);
    for (auto& s : manager->audioSources) s->Stop();
    return heard;
  }
};

TEST_F(Sounds, EveryKindOfElementPlaysItsGroupsClips) {
  Build(2, [&](UISoundManager& m) {
    m.buttonsSounds = {{"buttons", focus, click, {button}}};
    m.tabsSounds = {{"tabs", tabClip, {tab}}};
    m.togglesSounds = {{"toggles", toggleClip, {toggle}}};
    m.draggablesSounds = {{"draggables", drag, click, {draggable}}};
    m.screensSounds = {{"screens", appear, disappear, {screen}}};
  });
  // Buttons, draggables and screens bind two events each, tabs and toggles one: 3 * 2 + 2 * 1 = 8.
  EXPECT_EQ(manager->bindings(), 8);
  const std::vector<std::pair<std::function<void()>, Clip>> cases = {
      {[&] { button->onFocused(button); }, focus},
      {[&] { button->onClicked(button); }, click},
      {[&] { tab->onClicked(tab); }, tabClip},
      {[&] { toggle->onClicked(toggle); }, toggleClip},
      {[&] { draggable->onFocused(draggable); }, drag},
      {[&] { draggable->onClicked(draggable); }, click},
      {[&] { screen->onAppear(screen); }, appear},
      {[&] { screen->onDisappear(screen); }, disappear},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    cases[i].first();
    EXPECT_EQ(Heard(), cases[i].second);
  }
}

TEST_F(Sounds, AClipThatIsNotSetMakesNoBinding) {
  Build(2, [&](UISoundManager& m) {
    m.buttonsSounds = {{"clicks only", nullptr, click, {button}}};
    m.screensSounds = {{"closing only", nullptr, disappear, {screen}}};
    m.tabsSounds = {{"silent", nullptr, {tab}}};
  });
  EXPECT_EQ(manager->bindings(), 2);
  // A missing clip leaves the event without a handler, rather than with one that plays null.
  EXPECT_EQ(button->onFocused.count(), 0u);
  EXPECT_EQ(screen->onAppear.count(), 0u);
  EXPECT_EQ(tab->onClicked.count(), 0u);
  button->onFocused(button);
  EXPECT_EQ(Heard(), nullptr);
  button->onClicked(button);
  EXPECT_EQ(Heard(), click);
}

// With three sources the fourth click must come back to the first. The sources are stopped after
// each click, so they are idle every time; the ring moves on regardless instead of picking the
// first idle one.
TEST_F(Sounds, TheRingReusesItsSourcesInTurn) {
  Build(3, [&](UISoundManager& m) { m.buttonsSounds = {{"buttons", nullptr, click, {button}}}; });
  std::vector<engine::AudioSource*> used;
  for (int i = 0; i < 4; ++i) {
    button->onClicked(button);
    for (auto& s : manager->audioSources)
      if (s->isPlaying()) used.push_back(s.get());
    for (auto& s : manager->audioSources) s->Stop();
  }
  ASSERT_EQ(used.size(), 4u);
  EXPECT_NE(used[0], used[1]);
  EXPECT_NE(used[1], used[2]);
  EXPECT_EQ(used[3], used[0]);

}

// The group is filled, yet nothing is bound without a source. Play() is also called directly,
// since it can be reached without a binding and must cope with an empty ring.
TEST_F(Sounds, AnEmptyRingIsRefusedAndPlaysNothing) {
  Build(0, [&](UISoundManager& m) { m.buttonsSounds = {{"buttons", focus, click, {button}}}; });
  EXPECT_FALSE(manager->valid());
  EXPECT_EQ(manager->bindings(), 0);
  button->onClicked(button);  // nothing to play it on, and no fault
  manager->Play(click);
}

}  // namespace
