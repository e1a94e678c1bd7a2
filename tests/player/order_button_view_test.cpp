// The order button's look: which parts show in each state, and the grow-and-fade.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "player/UIOrderButtonView.h"

namespace {

// A button view with its six parts as children in a world of its own. The world is declared first
// so that it exists when the constructor fills it.
struct Look {
  engine::World world;
  UIOrderButtonView* view = nullptr;
  Look() {
    engine::GameObject* o = world.CreateObject("OrderButton");
    // Set before the parts are made, as Part hangs them under the view's transform.
    view = o->AddComponent<UIOrderButtonView>();
    view->normalView = Part<UIView>("Normal");
    view->pressedView = Part<UIView>("Pressed");
    view->highlightView = Part<UIView>("Highlight");
    view->iconView = Part<UIView>("Icon");
    view->progressBar = Part<UIProgressBar>("Progress");
    view->progressBarBackground = Part<UIView>("ProgressBack");
    // The button's own transform is what grows and shrinks, so the tests read the scale from the
    // view.
    view->animationTransform = &o->transform();
    view->animationTime = 0.5f;
  }
  template <class T>
  T* Part(const char* name) {
    return world.CreateObject(name, &view->transform())->AddComponent<T>();
  }
  /// Normal, pressed, highlight, icon, progress and its background: which are shown.
  std::string Shown() const {
    std::string s;
    // The casts give the list one element type, since the progress bar and the views are different
    // classes. The order fixes the digits: "001100" means highlight and icon alone.
    for (UIElement* e : {static_cast<UIElement*>(view->normalView.get()), static_cast<UIElement*>(view->pressedView.get()),
                         static_cast<UIElement*>(view->highlightView.get()),
                         static_cast<UIElement*>(view->iconView.get()),
                         static_cast<UIElement*>(view->progressBar.get()),
                         static_cast<UIElement*>(view->progressBarBackground.get())})
      s += e->show() ? '1' : '0';
    return s;
  }
};

TEST(OrderButtonViewTest, EachStateShowsItsParts) {
  Look l;
  l.view->Show(true);
  EXPECT_EQ(l.Shown(), "100111") << "processing: normal, icon, progress over its background";
  l.view->Press(true);
  // Pressing swaps the first two digits and leaves icon and bar alone.
  EXPECT_EQ(l.Shown(), "010111");
  l.view->Press(false);
  // The argument's type picks the meaning: an int is a state, a float the progress, hence the cast
  // of the enum.
  l.view->SetParams(static_cast<int>(UIOrderButtonView::State::Done));
  EXPECT_EQ(l.Shown(), "001100") << "done: highlight and icon, no empty bar";
  l.view->SetParams(0.4f);
  EXPECT_FLOAT_EQ(l.view->progressBar->progress(), 0.4f);
  l.view->Show(false);
  EXPECT_EQ(l.Shown(), "000000") << "a hidden button leaves no bar behind";
  EXPECT_EQ(l.view->icon()->width(), 120);
  EXPECT_EQ(l.view->icon()->depthBits(), 16);
  EXPECT_EQ(l.view->icon(), l.view->icon()) << "made once";
}

TEST(OrderButtonViewTest, AppearsGrowingAndDisappearsShrinkingOnUnscaledTime) {
  Look l;
  l.view->Disable(true);  // hidden: no animation
  EXPECT_EQ(l.view->animationState, UIOrderButtonView::AnimationState::None);
  l.view->Show(true);
  // Enabling a shown button starts it from scale 0, even before a frame has run.
  l.view->Disable(false);
  EXPECT_EQ(l.view->animationState, UIOrderButtonView::AnimationState::Appear);
  EXPECT_FLOAT_EQ(l.view->transform().localScale().x, 0);
  l.world.SetTimeScale(0);  // goes on while paused, on the unscaled frame time
  l.world.RunFrames(6);     // 0.2 s of 0.5
  // A frame is 1/30 s: 6 frames give 0.2 / 0.5 = 0.4 of full size, and the 9 after them bring it
  // to 0.5 s, the end.
  EXPECT_NEAR(l.view->transform().localScale().x, 0.4f, 1e-4f);
  l.world.RunFrames(9);
  EXPECT_EQ(l.view->animationState, UIOrderButtonView::AnimationState::None);
  EXPECT_FLOAT_EQ(l.view->iconView->alpha(), 1);

  l.view->Disable(true);
  EXPECT_EQ(l.view->animationState, UIOrderButtonView::AnimationState::Disappear);
  EXPECT_FLOAT_EQ(l.view->transform().localScale().x, 1);
  // Steps the whole animation time in one call, without running the world.
  l.view->Step(0.5f);
  EXPECT_EQ(l.view->animationState, UIOrderButtonView::AnimationState::None);
  EXPECT_FLOAT_EQ(l.view->transform().localScale().x, 0);
  EXPECT_EQ(l.Shown(), "000000") << "a hidden button leaves no bar behind";
  EXPECT_TRUE(l.view->isDisable);
}

TEST(OrderButtonViewTest, TheBarsBackgroundComesAndGoesWithTheBar) {
  // An empty slot of the panel or a finished order shows no bar, so no dark strip under it either.
  Look l;
  UIView* back = l.view->progressBarBackground.get();
  l.view->Show(true);
  EXPECT_TRUE(back->show()) << "processing";
  l.view->SetParams(static_cast<int>(UIOrderButtonView::State::Done));
  EXPECT_FALSE(back->show()) << "done";
  l.view->SetParams(static_cast<int>(UIOrderButtonView::State::Processing));
  EXPECT_TRUE(back->show());
  l.view->Disable(true);
  // Disappearing takes its full 0.5 s before the background is checked, whereas Show(false) at the
  // end hides it with no step at all.
  l.view->Step(0.5f);
  EXPECT_FALSE(back->show()) << "faded out with the slot";
  l.view->Disable(false);
  l.view->Step(0.5f);
  EXPECT_TRUE(back->show()) << "back with the slot";
  l.view->Show(false);
  EXPECT_FALSE(back->show()) << "hidden";
}

}  // namespace
