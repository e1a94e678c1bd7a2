// The units button's look: its parts by visibility, disabling and pressing, and the count.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/world.h"
#include "engine/render/text.h"
#include "player/UIUnitButtonView.h"

namespace {

// The rows of the step table run in order on one view, so each row starts from the state the last
// one left. The press made while disabled leaves no trace: enabling gives 1011 again, with the
// normal part on and the pressed one off.
TEST(UnitButtonViewTest, ShowsItsPartsOnlyWhileVisibleAndEnabledAndCountsTheMechs) {
  engine::World world;
  auto* view = world.CreateObject("UnitsButton")->AddComponent<UIUnitButtonView>();
  auto part = [&](const char* name) { return world.CreateObject(name, &view->transform())->AddComponent<UIView>(); };
  view->normalView = part("Normal");
  view->pressedView = part("Pressed");
  view->iconView = part("Icon");
  engine::GameObject* count = world.CreateObject("Count", &view->transform());
  count->AddComponent<engine::Text>();
  view->textView = count->AddComponent<UIText>();
  // Reads each part's own show flag in a fixed order, so one string compares all four at once:
  // 1011 means the normal part, icon and count are on and the pressed part is off.
  auto shown = [&] {
    std::string s;
    for (UIElement* e : {static_cast<UIElement*>(view->normalView.get()), static_cast<UIElement*>(view->pressedView.get()),
                         static_cast<UIElement*>(view->iconView.get()), static_cast<UIElement*>(view->textView.get())})
      s += e->show() ? '1' : '0';
    return s;
  };
  struct Step {
    const char* what;
    std::function<void()> act;
    const char* parts;  // normal, pressed, icon, count
  };
  const Step steps[] = {
      {"shown", [&] { view->Show(true); }, "1011"},
      {"pressed", [&] { view->Press(true); }, "0111"},
      {"released", [&] { view->Press(false); }, "1011"},
      {"disabled", [&] { view->Disable(true); }, "0000"},
      {"pressed while disabled", [&] { view->Press(true); }, "0000"},
      {"enabled", [&] { view->Disable(false); }, "1011"},
      {"hidden", [&] { view->Show(false); }, "0000"},
      {"enabled while hidden", [&] { view->Disable(false); }, "0000"},
  };
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(shown(), s.parts) << s.what;
  }
  // The table leaves the button hidden, and the count must be written all the same.
  view->SetParams(7);
  EXPECT_EQ(view->textView->text(), "7");
  EXPECT_EQ(view->icon(), view->icon()) << "made once";
  EXPECT_EQ(view->icon()->width(), view->iconSize);
  EXPECT_EQ(view->icon()->depthBits(), UIUnitButtonView::DEFAULT_BUFFER);
}

}  // namespace
