/*
 * Assembles screens, their states and their animations out of components, wiring the references
 * between them. The order of calls matters: a controller needs its view before a fade is made for
 * it, and CollectFades comes after the view's tree is complete. States refer to controllers by
 * position in one shared list, which AddState extends as needed.
 */
#include "content/ui/ScreenBuilder.h"

#include <algorithm>

#include "content/ui/UIFactory.h"

namespace content::ui {

UIScreen* MakeScreen(engine::Transform* parent, const std::string& name, engine::Vector3 localPosition) {
  engine::GameObject* o = CreateElementObject(parent, name, localPosition);
  auto* view = o->AddComponent<UIContainer>();
  auto* screen = o->AddComponent<UIScreen>();
  screen->view = view;
  return screen;
}

UIStatesController* MakeStatesController(engine::Transform* parent, const std::string& name) {
  engine::GameObject* o = engine::World::current().CreateObject(name, parent);
  auto* states = o->AddComponent<UIStatesController>();
  states->showAtStart = true;
  return states;
}

int AddState(UIStatesController& states, const std::string& name, std::initializer_list<UIController*> visible) {
  UIStatesController::State state;
  state.name = name;
  for (UIController* c : visible) {
    auto it = std::find_if(states.controllers.begin(), states.controllers.end(),
                           [c](const engine::Ref<UIController>& r) { return r.get() == c; });
    if (it == states.controllers.end()) {
      states.controllers.emplace_back(c);
      // Adding to the list can invalidate iterators, so the position is taken afresh.
      it = states.controllers.end() - 1;
    }
    // A state stores positions, so the shared list must not be reordered or trimmed later. If the
    // first state lists A and B and the second B and C, they store 0, 1 and 1, 2, and B is held
    // once.
    state.indexes.push_back(static_cast<int>(it - states.controllers.begin()));
  }
  states.states.push_back(std::move(state));
  return static_cast<int>(states.states.size()) - 1;
}

UIFadeAnimation* MakeFade(UIController& controller, float seconds, float from, float to) {
  auto* fade = controller.gameObject().AddComponent<UIFadeAnimation>();
  fade->aminationTime = seconds;
  fade->fadeAnimationCurve = engine::AnimationCurve::Linear(0, from, 1, to);
  // Without a view the root stays as the component made it, so the view has to be assigned before
  // this call.
  if (UIElement* v = controller.view.get()) fade->rootTransform = &v->transform();
  return fade;
}

UIFadeScaleAnimation* MakeFadeScale(UIController& controller, float seconds, float fromAlpha, float toAlpha,
                                    float fromScale, float toScale) {
  auto* anim = controller.gameObject().AddComponent<UIFadeScaleAnimation>();
  anim->aminationTime = seconds;
  anim->fadeAnimationCurve = engine::AnimationCurve::EaseInOut(0, fromAlpha, 1, toAlpha);
  anim->scaleAnimationCurve = engine::AnimationCurve::EaseInOut(0, fromScale, 1, toScale);
  if (UIElement* v = controller.view.get()) anim->rootTransform = &v->transform();
  return anim;
}

void AddFades(UIController& controller, float seconds) {
  // Each call adds a component of its own, so the object ends up with two fades, and calling
  // AddFades again would add two more.
  controller.appearAnimation = MakeFade(controller, seconds, 0, 1);
  controller.disappearAnimation = MakeFade(controller, seconds, 1, 0);
}

void CollectFades(UIController& controller) {
  // Looks only at animations on the controller's own object; those on child objects need their own
  // call.
  for (UIAnimation* a : controller.gameObject().GetComponents<UIAnimation>()) {
    if (auto* f = dynamic_cast<UIFadeAnimation*>(a)) f->GetElements();
    if (auto* f = dynamic_cast<UIFadeScaleAnimation*>(a)) f->GetElements();
    if (auto* m = dynamic_cast<UIMoveAnimation*>(a)) m->GetViewsElements();
  }
}

RelativeLayout* Pin(engine::GameObject& object, RelativeLayout::Rule::Alignment alignment, float offset,
                    RelativeLayout::Rule::Type type, RelativeLayout::Rule::OffsetType offsetType,
                    engine::Transform* target) {
  auto* layout = object.GetComponent<RelativeLayout>();
  // One layout per object gathers the rules, so pinning to a second edge adds to the first pin
  // instead of replacing it.
  if (!layout) layout = object.AddComponent<RelativeLayout>();
  RelativeLayout::Rule rule;
  rule.type = type;
  rule.alignment = alignment;
  rule.offsetType = offsetType;
  rule.offset = offset;
  rule.target = target;
  layout->AddRule(rule);
  return layout;
}

}  // namespace content::ui
