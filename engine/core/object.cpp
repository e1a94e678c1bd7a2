/*
 * Tracks object liveness, the transform tree and the active state of scene objects, and passes
 * lifecycle changes to the World. Each Object takes a slot and generation when built and gives the
 * slot back when freed, which is how a Ref finds out that its target is gone. Transform setters
 * store local values and mark cached matrices dirty; the next read rebuilds them. Activation and
 * re-parenting settle the flags of the subtree first and only then call the World, which also
 * holds the destroy queue and the timed invocations used here.
 */
#include "engine/core/object.h"

#include <algorithm>

#include "engine/core/world.h"

namespace engine {

// --- liveness -------------------------------------------------------------

std::vector<uint32_t>& detail::Liveness::generations() {
  // Built on the first call, so an Object constructed during static initialization elsewhere finds
  // it ready.
  static std::vector<uint32_t> g;
  return g;
}

std::vector<uint32_t>& detail::Liveness::freeSlots() {
  static std::vector<uint32_t> f;
  return f;
}

uint32_t detail::Liveness::Acquire() {
  auto& freeList = freeSlots();
  // A reused slot keeps the generation that Release already raised, so nothing is reset here.
  if (!freeList.empty()) {
    uint32_t s = freeList.back();
    freeList.pop_back();
    return s;
  }
  generations().push_back(1);
  return static_cast<uint32_t>(generations().size() - 1);
}

void detail::Liveness::Release(uint32_t slot) {
  // Slot 5 at generation 1 moves to 2: a Ref that stored 1 stops matching, and the next owner of
  // slot 5 is given 2.
  ++generations()[slot];
  freeSlots().push_back(slot);
}

// generation_ is looked up through slot_, so slot_ must stay declared first in the class.
Object::Object() : slot_(detail::Liveness::Acquire()), generation_(detail::Liveness::generations()[slot_]) {}

Object::~Object() { detail::Liveness::Release(slot_); }

void Object::Destroy(Object* object) {
  if (!object || object->destroyed_) return;
  if (auto* go = dynamic_cast<GameObject*>(object))
    go->world().RequestDestroy(go);
  else if (auto* c = dynamic_cast<Component*>(object))
    c->gameObject().world().RequestDestroy(c);
}

// --- transform ------------------------------------------------------------

void Transform::Invalidate() {
  if (dirty_) return;  // descendants are already dirty
  dirty_ = true;
  for (Transform* c : children_) c->Invalidate();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
  // Asking the parent first cleans the whole chain up to the root, so a clean node never sits
  // below a dirty one. Invalidate relies on that when it stops early.
  if (dirty_) {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    localToWorld_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    dirty_ = false;
  }
  return localToWorld_;
}

void Transform::SetLocalPosition(Vector3 p) {
  localPosition_ = p;
  Invalidate();
}

void Transform::SetLocalRotation(Quaternion q) {
  localRotation_ = q.normalized();
  Invalidate();
}

void Transform::SetLocalScale(Vector3 s) {
  localScale_ = s;
  Invalidate();
}

void Transform::SetPosition(Vector3 p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quaternion q) {
  // World rotation is parent * local, so the local one is inverse(parent) * world. With a parent
  // turned 90 degrees about y, a wanted 120 about y is stored as 30.
  SetLocalRotation(parent_ ? parent_->rotation().inverse() * q : q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  // Both conversions depend on the parent alone, so the order of these two calls does not matter.
  SetPosition(p);
  SetRotation(q);
}

void Transform::SetLocalPositionAndRotation(Vector3 p, Quaternion q) {
  localPosition_ = p;
  localRotation_ = q.normalized();
  Invalidate();
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (const Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(s, t->localScale_);
  return s;
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
  Vector3 d = worldPoint - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation is kept.
  if (d.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::Rotate(Vector3 euler, Space space) {
  Quaternion q = Quaternion::Euler(euler);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * rotation());
}

void Transform::Translate(Vector3 delta, Space space) {
  // TransformDirection applies rotation only, so a delta of length 1 moves one world unit whatever
  // the scale.
  SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  if (parent && parent->IsChildOf(this)) return;  // would make a cycle
  // The world pose is read before the links change, because these getters walk parent_.
  Vector3 p = position();
  Quaternion r = rotation();
  Vector3 s = lossyScale();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  dirty_ = false;  // force the walk below to reach every descendant
  Invalidate();
  if (worldPositionStays) {
    SetPosition(p);
    SetRotation(r);
    // A world scale of 6 under a parent of scale 3 becomes a local 2. Where the parent's scale is
    // zero, the world value is stored undivided.
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
    auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
    SetLocalScale({div(s.x, ps.x), div(s.y, ps.y), div(s.z, ps.z)});
  }
  gameObject_->UpdateActiveInHierarchy();
  gameObject_->world().RefreshTree(*gameObject_);
  // Under a parent that is going away, the object goes with it; one already going away
  // that leaves its dying parent is destroyed on its own, as the walk from its old root no longer reaches it.
  const bool parentDying = parent_ && parent_->gameObject().destroyed();
  if (parentDying && !gameObject_->destroyed())
    Object::Destroy(gameObject_);
  else if (!parentDying && gameObject_->destroyed())
    gameObject_->world().destroyQueue_.push_back(gameObject_);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::Find(std::string_view name) const {
  for (Transform* c : children_)
    if (c->gameObject().name() == name) return c;
  return nullptr;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::find(s.begin(), s.end(), this));
  // Clamped after the erase, so size() means the end: among 4 siblings, index 10 becomes 3, the
  // last place.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

// A transform counts as a child of itself, and null is nobody's ancestor.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

// --- component ------------------------------------------------------------

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // Before Awake only the flag is stored.
  if (awoken_) gameObject_->world().RefreshRunning(this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed() && gameObject_->activeInHierarchy();
}

void Component::Invoke(const std::string& name, float delay, std::function<void()> fn) {
  InvokeRepeating(name, delay, 0.0f, std::move(fn));
}

void Component::InvokeRepeating(const std::string& name, float delay, float rate, std::function<void()> fn) {
  World& w = gameObject_->world();
  // The entry holds its owner weakly, so it may outlast the component. Negative delays and rates
  // count as zero, and a zero rate is the same record that Invoke makes.
  w.invocations_.push_back({Ref<Component>(this), name, w.time_ + static_cast<double>(std::max(0.0f, delay)),
                            std::max(0.0f, rate), std::move(fn)});
}

void Component::CancelInvoke(const std::string& name) {
  // Entries are emptied rather than erased, so positions in the list stay valid; IsInvoking skips
  // empty ones.
  for (auto& i : gameObject_->world().invocations_)
    if (i.owner.get() == this && i.name == name) i.fn = nullptr;
}

void Component::CancelInvoke() {
  for (auto& i : gameObject_->world().invocations_)
    if (i.owner.get() == this) i.fn = nullptr;
}

bool Component::IsInvoking(const std::string& name) const {
  for (auto& i : gameObject_->world().invocations_)
    if (i.fn && i.owner.get() == this && i.name == name) return true;
  return false;
}

// --- game object ----------------------------------------------------------

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return World::current().CreateObject(std::move(name), parent);
}

void GameObject::SetLayerRecursively(int layer) {
  layer_ = layer;
  for (Transform* c : transform_.children()) c->gameObject().SetLayerRecursively(layer);
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  UpdateActiveInHierarchy();
  world_->RefreshTree(*this);
}

void GameObject::UpdateActiveInHierarchy() {
  Transform* p = transform_.parent();
  // Reads the parent's stored flag, so parents must be updated before their children, as the
  // recursion below does.
  bool v = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
  activeInHierarchy_ = v;
  for (Transform* c : transform_.children()) c->gameObject().UpdateActiveInHierarchy();
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // The owner is set only now, after the component's constructor has run, so that constructor
  // cannot use gameObject(). Register needs it in place.
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  // Added to an object that is already going away: it goes with it, never running.
  if (destroyed()) {
    raw->destroyed_ = true;
    return;
  }
  world_->Register(raw);
}

}  // namespace engine
