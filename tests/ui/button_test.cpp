// Buttons driven by injected mouse input, and the rules of every look.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "content/ui/ButtonLooks.h"
#include "ui/UIButton.h"
#include "ui/UIButtonViews.h"
#include "ui_fixture.h"

namespace ui = content::ui;

namespace {

// A look that writes down every press it is shown.
class PressLog : public UIButtonView {
 public:
  // Letters in call order: P for Press(true), N for Press(false). Nothing else is written down, so
  // selecting, disabling or hiding leaves no mark here by itself.
  std::string log;
  void Press(bool v) override { log += v ? "P" : "N"; }
};

// Builds buttons by hand around a PressLog and counts their events. The callbacks capture the
// fixture, so the counters add up over the buttons one test makes; googletest builds a fresh
// fixture for each test, so they start at zero.
class Buttons : public uitest::UiWorld {
 protected:
  // The position is local to parent. look is overwritten by each call, so it follows the button
  // made last; a test that needs two logs must keep its own pointers.
  UIButton* MakeButton(engine::Transform* parent, engine::Vector3 pos) {
    engine::GameObject* o = world.CreateObject("button", parent);
    o->SetLayer(UIElement::UI_LAYER);
    o->transform().SetLocalPosition(pos);
    auto* b = o->AddComponent<UIButton>();
    b->size = {100, 50};
    look = o->AddComponent<PressLog>();
    b->view = look;
    b->onFocused.Add([this](UIButton*) { ++focused; });
    b->onClicked.Add([this](UIButton*) { ++clicked; });
    return b;
  }
  // A frame runs after the press and another after the release, so the two reach the button as
  // separate steps, both at the same point.
  void Tap(float x, float y) {
    Press(0, x, y);
    world.Frame();
    Release(0);
    world.Frame();
  }
  PressLog* look = nullptr;
  int focused = 0, clicked = 0;
};

// The button is 100 x 50 about the origin, so x = 200 is off it and (10, 5) is on it. Frame by
// frame the look gets P on the press, N when the pointer leaves, P when it returns and N on the
// release. Coming back presses the look again but does not focus the button again, hence one focus
// event against two P.
TEST_F(Buttons, SlidingOffAndBackShowsPressedNormalPressedAndOnlyAReleaseInsideClicks) {
  UIButton* b = MakeButton(root, {0, 0, 1});
  world.Frame();
  Press(0, 0, 0);
  world.Frame();
  MoveTo(200, 0);
  world.Frame();
  MoveTo(10, 5);
  world.Frame();
  Release(0);
  world.Frame();
  EXPECT_EQ(look->log, "PNPN");
  EXPECT_EQ(focused, 1);
  EXPECT_EQ(clicked, 1);
  EXPECT_FALSE(b->isFocused);

  // The same slide without the return: the release happens at x = 200, so the count from the first
  // half must stay at 1 and the focus must still be given up.
  Press(0, 0, 0);
  world.Frame();
  MoveTo(200, 0);
  world.Frame();
  Release(0);
  world.Frame();
  EXPECT_EQ(clicked, 1) << "released off the button";
  EXPECT_FALSE(b->isFocused);
}

// Selection silences the events, not the look: a tap still gives P and N, while neither onFocused
// nor onClicked is raised.
TEST_F(Buttons, ASelectedButtonShowsPressedAndStaysSilent) {
  UIButton* b = MakeButton(root, {0, 0, 1});
  b->SetSelected(true);
  world.Frame();
  Tap(0, 0);
  EXPECT_EQ(look->log, "PN");
  EXPECT_EQ(focused, 0);
  EXPECT_EQ(clicked, 0);
}

TEST_F(Buttons, ADisabledWhileHeldButtonStillClicksAndItsLookReturnsToNormal) {
  UIButton* b = ui::MakeDefaultButton(root, "default", {0, 0, 1}, {100, 50});
  UIButton* t = ui::MakeTextButton(root, "text", {0, 200, 1}, {100, 50}, "OK");
  int clicks = 0;
  for (UIButton* button : {b, t}) button->onClicked.Add([&](UIButton*) { ++clicks; });
  world.Frame();
  // The buttons are 50 high and 200 apart, so a press at y = 0 or y = 200 meets just one of them.
  // Each adds one click to the shared counter, which gives 2.
  for (auto [button, y] : {std::pair{b, 0.0f}, std::pair{t, 200.0f}}) {
    Press(0, 0, y);
    world.Frame();
    button->SetDisable(true);
    world.Frame();
    Release(0);
    world.Frame();
  }
  EXPECT_EQ(clicks, 2);
  // The release comes after the disabling and has the last word on the state: Normal, although the
  // button itself is still disabled.
  EXPECT_EQ(ui::LookOf<UIDefaultButtonView>(b)->state, UIDefaultButtonView::State::Normal);
  EXPECT_EQ(ui::LookOf<UITextButtonView>(t)->state, UITextButtonView::State::Normal);
  EXPECT_TRUE(b->disable());
}

TEST_F(Buttons, HiddenOrDisabledButtonsAreNeverHitButStayRegistered) {
  UIButton* b = MakeButton(root, {0, 0, 1});
  world.Frame();
  // The first pass hides, the second disables. The tap must not reach the look, yet the manager
  // keeps its one listener, so the button works again without being registered anew.
  for (bool hide : {true, false}) {
    if (hide)
      b->SetShow(false);
    else
      b->SetDisable(true);
    Tap(0, 0);
    EXPECT_EQ(look->log, "");
    EXPECT_EQ(manager->listeners().size(), 1u);
    // Both flags are restored whichever was changed, so the second pass tests disabling alone.
    b->SetShow(true);
    b->SetDisable(false);
  }
  // One click in total also proves that the two earlier taps raised none.
  Tap(0, 0);
  EXPECT_EQ(clicked, 1);
}

// The touch begins at x = -200, on the 600 wide layer but outside the 100 wide button, and then
// slides to the centre. Without a press of its own the button takes no focus, so the release over
// it raises no click.
TEST_F(Buttons, ATouchThatReachesAButtonWithoutABeganNeverClicks) {
  UILayer* layer = MakeLayer(root, {0, 0, 1}, {600, 600}, false);
  UIButton* b = MakeButton(&layer->transform(), {0, 0, 0});
  world.Frame();
  Press(0, -200, 0);
  world.Frame();
  MoveTo(0, 0);
  world.Frame();
  Release(0);
  world.Frame();
  EXPECT_EQ(clicked, 0);
  EXPECT_EQ(focused, 0);
  EXPECT_FALSE(b->isFocused);
  EXPECT_EQ(look->log, "") << "an unfocused button shows no press";
}

// --- the looks' rules ---

std::set<std::string> Shown(UIButton* b) {
  // Collects the names of direct children whose own UIElement is shown; children without one are
  // passed over and deeper levels are not searched. Being a set, it ignores order, and two shown
  // children of one name count once.
  std::set<std::string> out;
  for (engine::Transform* child : b->transform().children())
    if (auto* e = child->gameObject().GetComponent<UIElement>(); e && e->show()) out.insert(child->gameObject().name());
  return out;
}

// Each row builds a fresh button, calls its look and compares the exact set of visible parts, so a
// part too many fails as well as one too few.
TEST_F(Buttons, EachLookShowsWhatItsRulesSay) {
  using Names = std::set<std::string>;
  struct Case {
    const char* name;
    std::function<UIButton*(engine::Transform*)> make;
    std::function<void(UIButtonView&)> calls;
    Names shown;
  };
  auto def = [](engine::Transform* p) { return ui::MakeDefaultButton(p, "b", {}, {100, 50}); };
  auto text = [](engine::Transform* p) { return ui::MakeTextButton(p, "b", {}, {100, 50}, "Go"); };
  // The trailing true is hideTextOnDisable here and hideOnDisabled in colorHiding below.
  auto textHiding = [](engine::Transform* p) { return ui::MakeTextButton(p, "b", {}, {100, 50}, "Go", true); };
  auto color = [](engine::Transform* p) { return ui::MakeColorButton(p, "b", {}, {50, 50}, engine::Color::red()); };
  auto colorHiding = [](engine::Transform* p) {
    return ui::MakeColorButton(p, "b", {}, {50, 50}, engine::Color::red(), true);
  };
  auto icon = [](engine::Transform* p) { return ui::MakeColorIconButton(p, "b", {}, {50, 50}, nullptr); };
  auto textTab = [](engine::Transform* p) { return ui::MakeTextTab(p, "b", {}, {100, 40}, "Tab"); };
  auto iconTab = [](engine::Transform* p) { return ui::MakeIconTab(p, "b", {}, {50, 40}, nullptr); };
  auto toggle = [](engine::Transform* p) { return ui::MakeTextToggle(p, "b", {}, {160, 40}, "Sound"); };
  // For the rows that check a look as it stands right after it is built.
  auto none = [](UIButtonView&) {};
  const Case cases[] = {
      {"default: shown", def, none, {"normal"}},
      {"default: pressed", def, [](UIButtonView& v) { v.Press(true); }, {"pressed"}},
      {"default: the last call wins", def,
       [](UIButtonView& v) {
         // Select and Press write one shared state: Press(false) leads to normal, not back to
         // selected.
         v.Select(true);
         v.Press(true);
         v.Press(false);
       },
       {"normal"}},
      {"default: selected", def, [](UIButtonView& v) { v.Select(true); }, {"selected"}},
      {"default: disabled", def, [](UIButtonView& v) { v.Disable(true); }, {"disabled"}},
      {"default: hidden", def, [](UIButtonView& v) { v.Show(false); }, {}},
      {"default: the state outlasts a hide", def,
       [](UIButtonView& v) {
         v.Press(true);
         v.Show(false);
         v.Show(true);
       },
       {"pressed"}},
      {"text: shown", text, none, {"normal", "title"}},
      {"text: disabled keeps the title", text, [](UIButtonView& v) { v.Disable(true); }, {"disabled", "title"}},
      {"text, hideTextOnDisable: disabled hides the title", textHiding, [](UIButtonView& v) { v.Disable(true); },
       {"disabled"}},
      {"text, hideTextOnDisable: enabled while hidden shows nothing", textHiding,
       [](UIButtonView& v) {
         // Enabling would bring the title back, but the look was hidden in between, and the hide
         // must win.
         v.Disable(true);
         v.Show(false);
         v.Disable(false);
       },
       {}},
      {"text, hideTextOnDisable: enabled again", textHiding,
       [](UIButtonView& v) {
         v.Disable(true);
         v.Disable(false);
       },
       {"normal", "title"}},
      {"colour: disabled stays visible", color, [](UIButtonView& v) { v.Disable(true); }, {"background"}},
      {"colour, hideOnDisabled: disabled hides", colorHiding, [](UIButtonView& v) { v.Disable(true); }, {}},
      {"colour, hideOnDisabled: hidden then enabled stays hidden", colorHiding,
       [](UIButtonView& v) {
         // The same order for the whole background: Disable(false) may undo the hiding done by
         // Disable(true), not the one done by Show(false).
         v.Disable(true);
         v.Show(false);
         v.Disable(false);
       },
       {}},
      {"colour icon: shown", icon, none, {"normal", "icon"}},
      {"colour icon: pressed", icon, [](UIButtonView& v) { v.Press(true); }, {"pressed", "icon"}},
      {"colour icon: disabled", icon, [](UIButtonView& v) { v.Disable(true); }, {}},
      {"text tab: shown", textTab, none, {"normal", "title"}},
      {"text tab: selected", textTab, [](UIButtonView& v) { v.Select(true); }, {"selected", "title"}},
      {"text tab: no pressed state", textTab, [](UIButtonView& v) { v.Press(true); }, {"normal", "title"}},
      {"text tab: disabled shows only its disabled frame", textTab,
       [](UIButtonView& v) {
         // Selecting first shows that disabling replaces the selected frame and takes the title
         // away too.
         v.Select(true);
         v.Disable(true);
       },
       {"disabled"}},
      {"icon tab: selected", iconTab, [](UIButtonView& v) { v.Select(true); }, {"selected", "icon"}},
      {"icon tab: disabled", iconTab, [](UIButtonView& v) { v.Disable(true); }, {"disabled"}},
      {"toggle: shown", toggle, none, {"background", "normal", "title"}},
      {"toggle: selected", toggle, [](UIButtonView& v) { v.Select(true); }, {"background", "selected", "title"}},
      {"toggle: disabled", toggle,
       [](UIButtonView& v) {
         // Unlike the tabs, a disabled toggle has no frame left to show, so even its background
         // goes.
         v.Select(true);
         v.Disable(true);
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UIButton* b = c.make(root);
    // The look is called directly, past the button, so no input and no frame are needed.
    c.calls(*b->view);
    EXPECT_EQ(Shown(b), c.shown);
    b->Destroy();
  }

  // The colour look's tints.
  UIButton* b = color(root);
  // The tints need a check of their own, because Shown sees names and not colours. Disabling turns
  // the red background to half grey when the look stays visible; the hiding variant has no need of
  // a tint and stays red.
  auto* colorLook = ui::LookOf<UIColorButtonView>(b);
  colorLook->Press(true);
  EXPECT_EQ(colorLook->backgroundView->color(), colorLook->pressedColor);
  colorLook->Press(false);
  colorLook->Disable(true);
  EXPECT_EQ(colorLook->backgroundView->color(), (engine::Color{0.5f, 0.5f, 0.5f, 1}));
  UIButton* hiding = colorHiding(root);
  ui::LookOf<UIColorButtonView>(hiding)->Disable(true);
  EXPECT_EQ(ui::LookOf<UIColorButtonView>(hiding)->backgroundView->color(), engine::Color::red())
      << "a hiding look leaves the colour alone";
}

TEST_F(Buttons, TheTextLookReadsAndWritesItsTitle) {
  UIButton* b = ui::MakeTextButton(root, "b", {}, {100, 50}, "Play");
  auto* textLook = ui::LookOf<UITextButtonView>(b);
  EXPECT_EQ(textLook->text(), "Play");
  // SetParams is overloaded: a string replaces the title, a colour tints the label. The Cyrillic
  // text must come back unchanged.
  textLook->SetParams("Играть");
  EXPECT_EQ(textLook->text(), "Играть");
  textLook->SetParams(engine::Color::red());
  EXPECT_EQ(textLook->label->color(), engine::Color::red());
  // The label may be missing: reading then gives an empty string, and the write below must simply
  // return.
  textLook->label = nullptr;
  EXPECT_EQ(textLook->text(), "");
  textLook->SetText("ignored");
}

}  // namespace
