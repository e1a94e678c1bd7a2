/*
 * Shows and hides controllers and moves between named sets of them. A states controller funnels
 * its Show overloads into ShowIndex, which pushes the state on a stack, sends away the controllers
 * outside it and then brings in those it lists. Back and ShowDefault edit that stack first and go
 * through Show again. A screen asks its root controller for its own state and reacts to the back
 * key only while shown and not animating.
 */
#include "ui/UIController.h"

#include <algorithm>

#include "engine/app/input.h"

namespace {
bool Playing(const engine::Ref<UIAnimation>& a) {
  UIAnimation* anim = a.get();
  return anim && anim->isPlaying;
}
}  // namespace

// --- UIController ---

bool UIController::show() const {
  UIElement* v = view.get();
  return v && v->show();
}

void UIController::SetShow(bool value) {
  if (UIElement* v = view.get()) v->SetShow(value);
}

bool UIController::showed() const { return show() && !Playing(appearAnimation) && !Playing(disappearAnimation); }

bool UIController::disappearing() const { return show() && Playing(disappearAnimation); }

void UIController::Appear() {
  // A controller shown again while it fades out must end shown: its disappear
  // (whose callback would hide it) stops here.
  if (Playing(disappearAnimation)) disappearAnimation->Abort();
  if (UIAnimation* a = appearAnimation.get()) a->Play(nullptr);
  SetShow(true);
}

void UIController::Disappear() {
  if (Playing(appearAnimation)) appearAnimation->Abort();
  if (UIAnimation* a = disappearAnimation.get()) {
    // The controller may be gone when the animation ends, so the callback holds a reference it can
    // test instead of a bare this.
    engine::Ref<UIController> self(this);
    a->Play([self] {
      if (UIController* c = self.get()) c->SetShow(false);
    });
  } else {
    SetShow(false);
  }
}

// --- UIStatesController ---

const UIStatesController::State* UIStatesController::currentState() const {
  if (stackStates.empty()) return nullptr;
  int top = stackStates.back();
  return top >= 0 && top < static_cast<int>(states.size()) ? &states[static_cast<size_t>(top)] : nullptr;
}

void UIStatesController::Show(const std::string& name) {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) {
      ShowIndex(static_cast<int>(i));
      return;
    }
}

void UIStatesController::Show(int stateIndex) {
  if (stateIndex >= 0 && stateIndex < static_cast<int>(states.size())) ShowIndex(stateIndex);
}

void UIStatesController::Show(const State* state) {
  if (!state || states.empty() || state < states.data() || state >= states.data() + states.size()) return;
  ShowIndex(static_cast<int>(state - states.data()));
}

void UIStatesController::ShowIndex(int index) {
  // Asking for the state already on top changes nothing, so repeated calls do not grow the
  // history.
  if (!stackStates.empty() && stackStates.back() == index) return;
  // Pushed before the callbacks run, so currentState already names the new state inside them.
  stackStates.push_back(index);
  // Copied: a controller's callbacks may change the list of states.
  const std::vector<int> listed = states[static_cast<size_t>(index)].indexes;
  auto inState = [&](int i) { return std::find(listed.begin(), listed.end(), i) != listed.end(); };
  // A controller on its way out counts as hidden: the hide pass leaves it to its
  // animation, and the show pass brings it back.
  auto visible = [](UIController* c) { return c->show() && !c->disappearing(); };
  // The count is fixed here: controllers appended by a callback are not visited, and the second
  // bound in each loop stops in time if the list shrinks.
  const int n = static_cast<int>(controllers.size());
  for (int i = 0; i < n && i < static_cast<int>(controllers.size()); ++i) {
    UIController* c = controllers[static_cast<size_t>(i)].get();
    if (!c || inState(i) || !visible(c)) continue;
    c->ViewWillDisappear();
    c->Disappear();
    c->ViewDidDisappear();
  }
  for (int i = 0; i < n && i < static_cast<int>(controllers.size()); ++i) {
    UIController* c = controllers[static_cast<size_t>(i)].get();
    if (!c || !inState(i) || visible(c)) continue;
    c->rootControler = this;
    c->ViewWillAppear();
    c->Appear();
    c->ViewDidAppear();
  }
}

void UIStatesController::ShowDefault() {
  // An emptied stack keeps ShowIndex from returning early when the default is already on top.
  stackStates.clear();
  Show(defaultStateIndex);
}

void UIStatesController::Back() {
  if (!stackStates.empty()) stackStates.pop_back();
  if (stackStates.empty()) {
    Show(defaultStateIndex);
    return;
  }
  // ShowIndex pushes its target, so the previous index is taken off first: from 0, 2, 1 the stack
  // drops to 0 and Show(2) makes it 0, 2. Left in place, 2 would match the top and ShowIndex would
  // return at once.
  int previous = stackStates.back();
  stackStates.pop_back();
  Show(previous);
}

UIStatesController* UIStatesController::Find(const std::string& name) {
  engine::GameObject* o = engine::World::current().Find(name);
  return o ? o->GetComponent<UIStatesController>() : nullptr;
}

void UIStatesController::Start() {
  if (showAtStart) ShowDefault();
}

// --- UIScreen ---

bool UIScreen::handleEscapeButton() const { return !Playing(appearAnimation) && !Playing(disappearAnimation); }

void UIScreen::Show() {
  if (auto* states = dynamic_cast<UIStatesController*>(rootControler.get())) states->Show(gameObject().name());
  onShowed(this);
}

void UIScreen::Close() { onClosed(this); }

void UIScreen::Update() {
  if (!show() || !handleEscapeButton()) {
    // Forgets a press begun earlier, so a key held through an animation does not close the screen
    // on release.
    isFocused = false;
    return;
  }
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape))
    isFocused = true;
  else if (!isFocused)
    return;
  if (engine::Input::GetKeyUp(engine::KeyCode::Escape)) {
    isFocused = false;
    Close();
  }
}
