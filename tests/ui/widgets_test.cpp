// Widgets: draggable buttons, tabs and toggles, the minimap's surface, lists,
// messages and notifications, driven by injected mouse input and frames.
#include <gtest/gtest.h>

#include <string>

#include "content/ui/UIFactory.h"
#include "content/ui/Widgets.h"
#include "engine/core/log.h"
#include "ui/UIPanels.h"
#include "ui/UIWidgets.h"
#include "ui_fixture.h"

namespace ui = content::ui;
using engine::Vector2;
using engine::Vector3;

namespace {

// Feeds injected mouse input to widgets made by the UI builders and checks the events, sizes and
// positions that follow. The usual path is a Press, MoveTo or Release followed by world.Frame(),
// and the expectations come after that frame. The button tests share one event log, filled by the
// handlers that Draggable attaches, so a single string shows both which events came and in what
// order. Other tests catch events in local variables, or set a widget's values and read back its
// text and geometry.
class Widgets : public uitest::UiWorld {
 protected:
  // The handlers capture the fixture and append one word each with a trailing space, so tests
  // compare the whole log. The tests count x 0 and x 10 as on the button and x 200 as off it.
  UIDraggableButton* Draggable(bool draggable) {
    UIDraggableButton* b = ui::MakeDraggableButton(root, "order", {0, 0, 1}, {80, 80}, "Depot");
    b->draggable = draggable;
    b->onFocused.Add([this](UIDraggableButton*) { log += "focus "; });
    b->onClicked.Add([this](UIDraggableButton*) { log += "click "; });
    b->onReleased.Add([this](UIDraggableButton*) { log += "release "; });
    b->onDropped.Add([this](UIDraggableButton*, Vector2) { log += "drop "; });
    b->onDragging.Add([this](UIDraggableButton*, Vector2, bool out) { log += out ? "out " : "in "; });
    return b;
  }
  std::string log;
};

TEST_F(Widgets, ADraggableButtonReportsItsDragStreamDropAndRelease) {
  UIDraggableButton* b = Draggable(true);
  world.Frame();
  Press(0, 0, 0);
  world.Frame();
  world.Frame();
  EXPECT_EQ(log, "focus in in ") << "held still: a drag report every frame, inside";
  // Cleared between stretches so that the next comparison covers only the events of the next
  // gesture part.
  log.clear();
  MoveTo(200, 0);
  world.Frame();
  Release(0);
  world.Frame();
  // The frame after the move reports "out"; the frame that sees the release adds the drop but no
  // further drag report.
  EXPECT_EQ(log, "out drop ") << "released outside: only the drop";
  EXPECT_FALSE(b->isDragging);

  // The same way out, but with a return before the release. The three frames while held give "in",
  // "out", "in", one drag report each.
  log.clear();
  Press(0, 0, 0);
  world.Frame();
  MoveTo(200, 0);
  world.Frame();
  MoveTo(10, 0);
  world.Frame();
  Release(0);
  world.Frame();
  EXPECT_EQ(log, "focus in out in release ") << "out and back: a release, no click";
  log.clear();
  Press(0, 0, 0);
  world.Frame();
  Release(0);
  world.Frame();
  // The earlier trip outside must not be remembered: a new press starts afresh and can end in a
  // click. Even this short tap carries one drag report, because a frame passes while it is held.
  EXPECT_EQ(log, "focus in click ") << "then a plain tap clicks";
}

TEST_F(Widgets, WithoutDraggableItBehavesAsAPushButton) {
  UIDraggableButton* b = Draggable(false);
  // The cast is not checked at run time, so it relies on MakeDraggableButton giving the button
  // this kind of view.
  auto* look = static_cast<UIDefaultButtonView*>(b->view.get());
  world.Frame();
  Press(0, 0, 0);
  world.Frame();
  MoveTo(200, 0);
  world.Frame();
  EXPECT_EQ(look->state, UIDefaultButtonView::State::Normal) << "off the button: normal";
  MoveTo(0, 0);
  world.Frame();
  // Still the same press: coming back onto the button shows it pressed again without a second
  // focus event.
  EXPECT_EQ(look->state, UIDefaultButtonView::State::Pressed);
  Release(0);
  world.Frame();
  // The pointer left and came back, yet there is no drag report and the gesture still clicks. On a
  // draggable button the same path ends in a release.
  EXPECT_EQ(log, "focus click ");
  b->SetDisable(true);
  Press(0, 0, 0);
  world.Frame();
  Release(0);
  world.Frame();
  // The log was not cleared, so an unchanged string proves that the second press and release added
  // nothing.
  EXPECT_EQ(log, "focus click ") << "a disabled button is not hit";
}

TEST_F(Widgets, TabsClickAtTouchDownAndASelectedTabCannotBeHitButASelectedToggleCan) {
  UITabPanel* panel = ui::MakeTabPanel(root, "tabs", {0, 100, 1}, {100, 40}, {"Units", "Buildings", "Upgrades"});
  std::vector<int> clicked;
  panel->onTabClicked.Add([&](UITabPanel*, int i) { clicked.push_back(i); });
  UIToggleButton* toggle = ui::MakeToggleButton(root, "sound", {0, -100, 1}, {160, 40}, "Sound");
  int toggles = 0;
  // The handler flips the selection itself, as the owner of a toggle has to. Two clicks take it to
  // selected and back, which the checks at the end rely on.
  toggle->onClicked.Add([&](UIToggleButton* t) {
    ++toggles;
    t->SetSelected(!t->selected());
  });
  world.Frame();
  EXPECT_TRUE(panel->tabButtons[0]->selected());

  Press(0, 0, 100);  // the middle tab
  world.Frame();
  EXPECT_EQ(clicked, std::vector<int>{1}) << "at touch-down, before the finger lifts";
  EXPECT_FALSE(panel->tabButtons[1]->selected()) << "the owner selects";
  Release(0);
  world.Frame();
  // Reporting the click left the selection alone, so the test now plays the owner and selects tab
  // 1 before pressing it again.
  panel->SetSelect(1);
  Press(0, 0, 100);
  world.Frame();
  Release(0);
  world.Frame();
  // The vector still holds only the entry from the first press.
  EXPECT_EQ(clicked, std::vector<int>{1}) << "a selected tab cannot be hit";
  EXPECT_EQ(panel->selectedTab, 1);

  // The first pass selects the toggle, so the second one hits it while it is selected.
  for (int i = 0; i < 2; ++i) {
    Press(0, 0, -100);
    world.Frame();
    Release(0);
    world.Frame();
  }
  EXPECT_EQ(toggles, 2) << "a selected toggle can be hit again";
  EXPECT_FALSE(toggle->selected());
}

TEST_F(Widgets, TheMiniMapReadsMinusOneToOneAcrossTheView) {
  // Centred on (100, 50) with size 200 x 100, the map covers x 0 to 200 and y 0 to 100. A point is
  // read as its distance from the centre divided by half the size.
  UIMiniMapView* map = ui::MakeMiniMapView(root, "minimap", {100, 50, 1}, {200, 100}, 64);
  ASSERT_NE(map, nullptr);
  Vector2 touched, tapped, start, offset;
  map->onMiniMapTouch.Add([&](UIMiniMapView*, Vector2 p) { touched = p; });
  map->onMiniMapTap.Add([&](UIMiniMapView*, Vector2 p) { tapped = p; });
  map->onMiniMapMove.Add([&](UIMiniMapView*, Vector2 s, Vector2 o) {
    start = s;
    offset = o;
  });
  world.Frame();
  Press(0, 100, 50);
  world.Frame();
  EXPECT_EQ(touched, Vector2(0, 0));
  // Reads as (199 - 100) / 100 = 0.99.
  MoveTo(199, 50);  // just inside the right edge
  world.Frame();
  // A move reports where the press began and the offset from there, both in map units. The press
  // was at the centre, so here the offset equals the position reached.
  EXPECT_EQ(start, Vector2(0, 0));
  EXPECT_NEAR(offset.x, 0.99f, 1e-4f);
  EXPECT_NEAR(offset.y, 0, 1e-4f);
  Release(0);
  world.Frame();
  Press(0, 199, 99);  // just inside the top-right corner
  world.Frame();
  EXPECT_NEAR(touched.x, 0.99f, 1e-4f);
  // Height is scaled by its own half size: (99 - 50) / 50 = 0.98.
  EXPECT_NEAR(touched.y, 0.98f, 1e-4f);
  Release(0);
  world.Frame();
  EXPECT_NEAR(tapped.x, 0.99f, 1e-4f);

  auto texture = map->renderTexture();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), 64);
  EXPECT_EQ(texture->depthBits(), 16);
  EXPECT_EQ(map->renderTexture(), texture) << "made once";
  EXPECT_EQ(map->mapRenderer->sharedMaterial()->mainTexture(), texture);
}

TEST_F(Widgets, BuildersRefuseImpossibleSettingsNamingTheWidget) {
  std::string logged;
  // SetSink hands back the sink it replaces. The new one refers to a local string, so the old sink
  // must be put back before the test ends; the checks in between are EXPECTs, which do not leave
  // the function early.
  auto previous = engine::Log::SetSink([&](engine::Log::Level, const std::string& m) { logged += m + "\n"; });
  EXPECT_EQ(ui::MakeMiniMapView(root, "map A", {}, {0, 100}, 64), nullptr);
  EXPECT_EQ(ui::MakeMiniMapView(root, "map B", {}, {100, 100}, 0), nullptr);
  // Starts from a usable background and spoils only the width, with a minimum of 200 above a
  // maximum of 100, so that the refusal can come from nothing else.
  UIDynamicContainer::Background bad = ui::FitText({10, 10});
  bad.width.limited = true;
  bad.width.min = 200;
  bad.width.max = 100;
  EXPECT_EQ(ui::MakeMessageView(root, "message C", {}, bad), nullptr);
  engine::Log::SetSink(previous);
  EXPECT_NE(logged.find("\"map A\": size must be above 0"), std::string::npos) << logged;
  EXPECT_NE(logged.find("\"map B\": textureSize must be from 1"), std::string::npos) << logged;
  EXPECT_NE(logged.find("\"message C\": background width min"), std::string::npos) << logged;
}

TEST_F(Widgets, MessagesAndListsSizeTheirBackgroundsToTheirText) {
  // Only the width is limited, to 100 to 300. The height stays free and follows the text plus its
  // border of 10.
  UIDynamicContainer::Background fit = ui::FitText({20, 10});
  fit.width.limited = true;
  fit.width.min = 100;
  fit.width.max = 300;
  UIMessageView* m = ui::MakeMessageView(root, "message", {}, fit);
  m->SetText("Hi");
  EXPECT_EQ(m->backgroundEditor->size().x, 100) << "limited below";
  m->SetText("A much longer message than the background allows");
  EXPECT_EQ(m->backgroundEditor->size().x, 300) << "limited above";
  EXPECT_NEAR(m->backgroundEditor->size().y, m->textView->GetTextArea().y + 10, 1e-3f);

  UIListView* list = ui::MakeListView(root, "list", {}, "Research");
  list->SetList({"Lasers", "Armour", "Supply"});
  Vector2 a = list->listText->GetTextArea();
  // The gap between header and list text counts as part of the content's height, along with the
  // text area itself.
  float d = (list->headerText->position() - list->listText->position()).magnitude();
  EXPECT_EQ(list->listText->text(), "Lasers\nArmour\nSupply");
  EXPECT_EQ(list->content->localPosition().y, static_cast<float>(engine::Mathf::RoundToInt((a.y + d) / 2)));
  // Pins how halves are rounded: under the default rounding mode nearbyint takes ties to the even
  // number, so 2.5 gives 2.
  EXPECT_EQ(list->content->localPosition().y, std::nearbyint((a.y + d) / 2));
  EXPECT_NEAR(list->backgroundEditor->size().y, a.y + d + list->backgroundConfig.heigth.border, 1e-3f);

  // The border is added first and the limits apply to the sum: 2 + 5 = 7 is raised to 10, 10 + 5 =
  // 15 fits, and 30 + 5 = 35 is cut to 20.
  UIDynamicContainer::Background::Config c{5, true, 10, 20};
  EXPECT_EQ(c.GetSize(2), 10);
  EXPECT_EQ(c.GetSize(10), 15);
  EXPECT_EQ(c.GetSize(30), 20);
  UIParamField* field = ui::MakeParamField(root, "field", {}, 200, "Minerals", "0");
  field->SetValue("1500");
  EXPECT_EQ(field->valueLabel->text(), "1500");
}

TEST_F(Widgets, NotificationsFillSlotsDropWhenFullAndExpireWhilePaused) {
  UINotificationPanel* panel = ui::MakeNotificationPanel(root, "notifications", {0, 200, 1}, 3, 8);
  panel->offset = {0, -40, 0};
  world.Frame();
  // All four arrive with no frame between them. The fourth is refused; it does not push out the
  // oldest.
  for (const char* text : {"one", "two", "three", "four"}) panel->ShowNotification(text);
  ASSERT_EQ(panel->dynamicNotifications.size(), 3u) << "a fourth message is dropped";

  EXPECT_EQ(panel->dynamicNotifications[0]->textView->text(), "three") << "newest first";
  // Gives the slide time to settle. The three then stand at y 0, -40 and -80, one offset apart.
  for (int i = 0; i < 60; ++i) world.Frame();
  ASSERT_EQ(panel->dynamicNotifications.size(), 3u);
  for (size_t i = 0; i < 3; ++i)
    EXPECT_NEAR(panel->dynamicNotifications[i]->localPosition().y, -40.0f * static_cast<float>(i), 0.5f) << i;

  // The hint takes the first slot, so the messages settle at -40, -80 and -120.
  panel->staticNotification->Show("Drag the order onto the map");
  for (int i = 0; i < 60; ++i) world.Frame();
  ASSERT_EQ(panel->dynamicNotifications.size(), 3u);
  for (size_t i = 0; i < 3; ++i)
    EXPECT_NEAR(panel->dynamicNotifications[i]->localPosition().y, -40.0f * static_cast<float>(i + 1), 0.5f)
        << "the hint pushes each one slot";

  // Paused: they stand still but still expire.
  panel->staticNotification->Hide();
  world.SetTimeScale(0);
  // Taken after the hint has gone and time has stopped, so any change in the next frame would mean
  // that the slide ignores the time scale.
  Vector3 before = panel->dynamicNotifications[0]->localPosition();
  world.Frame();
  EXPECT_EQ(panel->dynamicNotifications[0]->localPosition(), before) << "the slide stands still";
  // The cap of 300 frames turns a message that never expires into a failed check instead of an
  // endless loop.
  for (int i = 0; i < 300 && !panel->dynamicNotifications.empty(); ++i) world.Frame();
  EXPECT_TRUE(panel->dynamicNotifications.empty()) << "expired on unscaled time";
  // Expired views go back to the pool, and the panel can show a message again afterwards.
  EXPECT_EQ(panel->notificationsPool.size(), 3u);
  panel->ShowNotification("again");
  EXPECT_EQ(panel->dynamicNotifications.size(), 1u);
}

TEST_F(Widgets, AHintWithNoFadeTimeAndANotificationWithNoLifeStillEnd) {
  UINotificationPanel* panel = ui::MakeNotificationPanel(root, "notifications", {}, 1, 0);
  world.Frame();
  UIStaticNotificationView* hint = panel->staticNotification.get();
  // With no fade time and no scaled time, progress could become 0 / 0. NaN equals nothing, so the
  // exact comparison with 1 would catch it.
  hint->fadeTime = 0;
  world.SetTimeScale(0);
  hint->Show("hint");
  world.Frame();
  EXPECT_EQ(hint->state, UIStaticNotificationView::State::None);
  EXPECT_EQ(hint->textView->alpha(), 1) << "faded in at once, no NaN";
  world.SetTimeScale(1);
  hint->Remove();
  world.Frame();
  EXPECT_TRUE(hint->hidden());
  EXPECT_FALSE(hint->textView->show());

  panel->ShowNotification("brief");
  world.Frame();
  EXPECT_TRUE(panel->dynamicNotifications.empty()) << "a life of 0 ends at the first frame";
}

TEST_F(Widgets, TheScrollerAnswersPointsInItsBorderBand) {
  auto* scroller = ui::CreateElementObject(root, "scroller", {0, 0, 1})->AddComponent<UIScreenScroller>();
  scroller->border = 40;
  scroller->uiCamera = manager->uiCamera;
  world.Frame();
  // A 640 x 640 screen measured from its centre runs from -320 to 320; the border of 40 on each
  // side leaves -280 to 280.
  EXPECT_EQ(scroller->rect, engine::Rect(-280, -280, 560, 560));
  // Odd starting values show that a point outside the band leaves the caller's vector untouched.
  Vector3 direction{9, 9, 9};
  EXPECT_FALSE(scroller->CheckScroll({320, 320}, direction));
  EXPECT_EQ(direction, Vector3(9, 9, 9));
  // x 635 lies within 40 of the right edge at 640 and y is in the middle, so the direction points
  // straight right.
  EXPECT_TRUE(scroller->CheckScroll({635, 320}, direction));
  EXPECT_NEAR(direction.x, 1, 1e-5f);
  EXPECT_NEAR(direction.y, 0, 1e-5f);
  EXPECT_EQ(direction.z, 0);
  engine::Screen::SetSize(1280, 640);
  engine::Screen::SetSafeArea({0, 0, 1280, 640});
  // No frame runs after the resize, so the new rectangle must not depend on one. Half of 1280 less
  // 40 gives 600 on each side.
  EXPECT_EQ(scroller->rect, engine::Rect(-600, -280, 1200, 560)) << "recomputed on a resize";
}

}  // namespace
