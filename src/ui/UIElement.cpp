/*
 * Implements the element base, the container cascade and the ordered listener list that dispatches
 * touches. An element that is also a UIEventListener registers with the touch source on its parent
 * when enabled, and leaves it when disabled or re-parented. Search offers a touch down the sorted
 * list until one listener takes it, and records the taker under the touch id, where Captor can
 * look it up.
 */
#include "ui/UIElement.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "ui/UIListenerList.h"

bool UIRectContains(engine::Vector3 center, engine::Vector2 size, engine::Vector3 point) {
  // With centre x 0 and width 64, x -32 is inside and x 32 is not, so adjoining rectangles do not
  // both claim the shared edge.
  float left = center.x - size.x * 0.5f, bottom = center.y - size.y * 0.5f;
  return point.x >= left && point.x < left + size.x && point.y >= bottom && point.y < bottom + size.y;
}

// --- UIElement ---

bool UIElement::show() const { return gameObject().layer() != INVISIBLE_LAYER; }

void UIElement::SetShow(bool value) { gameObject().SetLayer(value ? UI_LAYER : INVISIBLE_LAYER); }

int UIElement::depth() const {
  // Rounded rather than truncated, so a depth stored as a fraction reads back whole: 7 becomes z
  // 0.07 and returns as 7.
  float product = uiTransform().localPosition().z * static_cast<float>(RATIO);
  return engine::Mathf::RoundToInt(product);
}

void UIElement::SetDepth(int value) {
  engine::Vector3 p = uiTransform().localPosition();
  p.z = static_cast<float>(value) / static_cast<float>(RATIO);
  uiTransform().SetLocalPosition(p);
}

void UIElement::SetParent(engine::Transform* newParent) {
  // Read before UnregisterListener, which clears source_. The active test below also covers an
  // element that had no source until now.
  bool registered = source_ != nullptr;
  UnregisterListener();
  uiTransform().SetParent(newParent);
  if (registered || isActiveAndEnabled()) RegisterListener();
}

void UIElement::ClearMeshes() {
  int count = 0;
  for (UIElement* e : gameObject().GetComponentsInChildren<UIElement>(true)) {
    e->ClearMesh();
    ++count;
  }
  engine::Log::Info(std::to_string(count) + " meshes cleaned.");
}

void UIElement::ClearMesh() {
  if (auto* filter = GetComponent<engine::MeshFilter>()) filter->sharedMesh.reset();
}

void UIElement::Destroy() {
  if (!destroyed() && !gameObject().destroyed()) engine::Object::Destroy(&gameObject());
}

UIElement* UIElement::FromTemplate(const engine::Template& t, engine::Vector3 pos, engine::Quaternion rot,
                                   engine::Transform* parentTransform) {
  engine::GameObject* root = engine::World::current().Instantiate(t, pos, rot, parentTransform);
  auto* element = root ? root->GetComponent<UIElement>() : nullptr;
  // The address is kept, not a copy, so the template must still exist when Instantiate uses it.
  if (element) element->sourceTemplate = &t;
  return element;
}

UIElement* UIElement::Instantiate(engine::Vector3 pos, engine::Quaternion rot, engine::Transform* parentTransform) {
  if (!sourceTemplate) {
    engine::Log::Error("UIElement::Instantiate: \"" + gameObject().name() + "\" was not built from a template");
    return nullptr;
  }
  return FromTemplate(*sourceTemplate, pos, rot, parentTransform);
}

void UIElement::OnEnable() { RegisterListener(); }

void UIElement::OnDisable() { UnregisterListener(); }

void UIElement::RegisterListener() {
  auto* self = dynamic_cast<UIEventListener*>(this);
  if (!self || source_) return;
  engine::Transform* p = uiTransform().parent();
  if (!p) return;
  // Looks at the direct parent only; a source further up is not found.
  auto* source = p->gameObject().GetComponent<UIEventSource>();
  // The source must also be a component, because registeredSource_ follows its lifetime while
  // source_ is a bare pointer.
  auto* owner = dynamic_cast<engine::Component*>(source);
  if (!source || !owner) return;
  source->AddListener(self);
  source_ = source;
  registeredSource_.reset(owner);
}

void UIElement::UnregisterListener() {
  if (!source_) return;
  // A source that is already freed has forgotten its listeners with it.
  if (registeredSource_)
    if (auto* self = dynamic_cast<UIEventListener*>(this)) source_->RemoveListener(self);
  source_ = nullptr;
  registeredSource_.reset();
}

// --- UIContainer ---

void UIContainer::SetShow(bool value) {
  UIElement::SetShow(value);
  // Children take the container's value even if one was hidden by itself before. The call is
  // virtual, so a child container passes it on, while a child object without an element ends that
  // branch.
  for (engine::Transform* child : uiTransform().children())
    if (auto* element = child->gameObject().GetComponent<UIElement>()) element->SetShow(value);
}

// --- UIListenerList ---

void UIListenerList::Add(UIEventListener* listener) {
  if (!listener) return;
  for (auto& l : listeners_)
    if (l.raw() == listener) return;
  // The sort below reads order() at this moment and keeps equal orders as registered; Search walks
  // the result without comparing again.
  listeners_.emplace_back(listener);
  // Entries whose listener is gone sort last; they are skipped while dispatching.
  std::stable_sort(listeners_.begin(), listeners_.end(), [](const UIListenerRef& a, const UIListenerRef& b) {
    UIEventListener* x = a.get();
    UIEventListener* y = b.get();
    if (!x || !y) return x && !y;
    return UIOrderComparer{}.Compare(x, y) < 0;
  });
}

void UIListenerList::Remove(UIEventListener* listener) {
  for (size_t i = 0; i < listeners_.size(); ++i)
    if (listeners_[i].raw() == listener) {
      listeners_.erase(listeners_.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
}

UIEventListener* UIListenerList::Captor(int id) {
  UIListenerRef& ref = touches_[static_cast<size_t>(id)];
  UIEventListener* captor = ref.get();
  if (!captor) ref.reset();
  return captor;
}

bool UIListenerList::Search(const UITouch& touch) {
  // Indexed on purpose: a listener may add or remove listeners while it handles the touch.
  for (size_t i = 0; i < listeners_.size(); ++i) {
    // A copy, because handling the touch may change the list and invalidate a reference into it,
    // and the capture below still needs the entry.
    UIListenerRef ref = listeners_[i];
    UIEventListener* l = ref.get();
    if (!l || !l->Contains(touch.ray)) continue;
    if (!l->SetEvent(touch)) continue;
    // A touch that is already finished has no later phases, so it records no captor.
    if (!touch.finished()) touches_[static_cast<size_t>(touch.id)] = ref;
    return true;
  }
  return false;
}
