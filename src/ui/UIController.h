// Screen controllers. A controller shows and hides an element tree with appear
// and disappear animations; a states controller owns controllers and named
// states, each naming the controllers visible together, and moves between
// them; a screen is a controller that shows itself by asking its states
// controller for the state of its own name and closes on the back key.
#pragma once

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "ui/UIAnimation.h"
#include "ui/UIElement.h"

class UIController : public engine::Component {
 public:
  engine::Event<UIController*> onAppear;
  engine::Event<UIController*> onDisappear;
  engine::Ref<UIElement> view;
  /// The controller that last showed this one.
  engine::Ref<UIController> rootControler;
  engine::Ref<UIAnimation> appearAnimation;
  engine::Ref<UIAnimation> disappearAnimation;

  /// The view's show; false without a view.
  bool show() const;
  void SetShow(bool value);
  /// Shown, and neither animation playing.
  bool showed() const;
  /// Playing its disappear animation: shown still, but on its way out.
  bool disappearing() const;

  /// Raise onAppear / onDisappear; screens refresh their content here.
  virtual void ViewWillAppear() { onAppear(this); }
  virtual void ViewWillDisappear() { onDisappear(this); }
  virtual void ViewDidAppear() {}
  virtual void ViewDidDisappear() {}
  /// Plays the appear animation (a disappear still playing is aborted first) and shows the view.
  virtual void Appear();
  /// Plays the disappear animation, which hides the view when it ends (an appear
  /// still playing is aborted first); without one, hides at once.
  virtual void Disappear();

  /// The first active scene object of type T.
  template <class T>
  static T* Find() {
    return engine::World::current().FindObjectOfType<T>();
  }
};

class UIStatesController : public UIController {
 public:
  struct State {
    std::string name = "Main";
    /// Positions in controllers that are visible in this state.
    std::vector<int> indexes;
  };

  std::vector<engine::Ref<UIController>> controllers;
  std::vector<State> states;
  bool showAtStart = false;
  int defaultStateIndex = 0;
  /// Indices into states; the top is the current state.
  std::vector<int> stackStates;

  /// The top of the stack, or null.
  const State* currentState() const;
  /// The first state of that exact name; an unknown name does nothing.
  void Show(const std::string& name);
  /// An index outside the list does nothing.
  void Show(int stateIndex);
  /// A state of this controller's list; anything else does nothing.
  void Show(const State* state);
  void ShowDefault();
  /// Back to the state before the current one, or to the default state.
  void Back();
  /// The states controller on the scene object with that name, or null.
  static UIStatesController* Find(const std::string& name);

 protected:
  void Start() override;

 private:
  void ShowIndex(int index);
};

class UIScreen : public UIController {
 public:
  engine::Event<UIScreen*> onClosed;
  engine::Event<UIScreen*> onShowed;
  /// The back key went down while the screen could handle it.
  bool isFocused = false;

  /// No appear and no disappear animation is playing.
  virtual bool handleEscapeButton() const;
  /// Asks the root states controller for the state named like this object, then raises onShowed.
  virtual void Show();
  /// Raises onClosed; whoever listens decides what comes next.
  virtual void Close();

 protected:
  void Update() override;
};
