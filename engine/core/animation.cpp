/*
 * Plays clips by writing curve values into transforms and raising events as time passes them. Play
 * looks up each track's target once and sets the first pose; Advance then moves time, samples, and
 * fires the events crossed, in that order when no lap ends. Handlers may call Play or Stop in the
 * middle of this, so the event loop and the lap loop check current_ and playing_ again. current_
 * and bound_ are plain pointers, so the clip and the children must outlive their use.
 */
#include "engine/core/animation.h"

#include <algorithm>

#include "engine/core/world.h"

namespace engine {

namespace {
// Each child is tested before its own descendants, and those before its next sibling; `under`
// itself is not tested.
Transform* FindDeep(Transform& under, const std::string& name) {
  for (int i = 0; i < under.childCount(); ++i) {
    Transform* c = under.GetChild(i);
    if (c->gameObject().name() == name) return c;
    if (Transform* d = FindDeep(*c, name)) return d;
  }
  return nullptr;
}
}  // namespace

const AnimationClip* Animator::Find(const std::string& name) const {
  for (const auto& c : clips)
    if (c && c->name == name) return c.get();
  return nullptr;
}

bool Animator::Play(const std::string& clip) {
  const AnimationClip* c = Find(clip);
  if (!c) return false;
  current_ = c;
  bound_.clear();
  // Missing targets are stored as null, so that bound_ and tracks share indexes.
  for (const TransformTrack& t : c->tracks)
    bound_.push_back(t.path.empty() ? &transform() : FindDeep(transform(), t.path));
  time_ = 0;
  playing_ = true;
  fresh_ = true;
  Sample(0);
  return true;
}

void Animator::Stop() { playing_ = false; }

void Animator::SetBool(const std::string& name, bool value) {
  auto it = bools_.find(name);
  // A parameter never set counts as false, so a first SetBool(false) starts nothing.
  const bool changed = it == bools_.end() ? value : it->second != value;
  bools_[name] = value;
  if (!changed) return;
  for (const Transition& t : transitions)
    if (t.parameter == name && t.value == value) {
      Play(t.clip);
      return;
    }
}

bool Animator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Animator::Update() { Advance(gameObject().world().deltaTime() * speed); }

void Animator::FireEvents(float from, float to, bool includeFrom) {
  // Events are kept in time order by time, whatever order they were authored in.
  std::vector<const AnimationEvent*> due;
  for (const AnimationEvent& e : current_->events)
    if ((e.time > from || (includeFrom && e.time >= from)) && e.time <= to) due.push_back(&e);
  std::stable_sort(due.begin(), due.end(), [](auto* a, auto* b) { return a->time < b->time; });
  const AnimationClip* clip = current_;
  for (const AnimationEvent* e : due) {
    onEvent(e->name);
    if (current_ != clip || !playing_) return;  // a handler started or stopped a clip
  }
}

void Animator::Advance(float dt) {
  if (!playing_ || !current_ || dt <= 0) return;
  const AnimationClip* clip = current_;
  const float length = std::max(0.0f, clip->length);
  float from = time_, to = time_ + dt;
  bool includeFrom = fresh_;
  fresh_ = false;
  // A looping clip of length 0 is handled here, because the lap loop below would subtract 0
  // forever.
  if (to < length || (clip->loop && length <= 0)) {
    if (length <= 0) to = 0;
    time_ = to;
    Sample(time_);
    FireEvents(from, to, includeFrom);
    return;
  }
  if (!clip->loop) {
    time_ = length;
    Sample(length);
    FireEvents(from, length, includeFrom);
    // Ends unless a handler started a clip (this one again included).
    if (current_ == clip && time_ == length && !fresh_) playing_ = false;
    return;
  }
  // A lap ends: the rest of this lap's events, then the next lap's from its start.
  while (to >= length) {
    FireEvents(from, length, includeFrom);
    if (current_ != clip || !playing_) return;
    // With length 2, a step from 1.5 to 4.5 fires 1.5 to 2, then 0 to 2, and leaves 0.5 for the
    // code below.
    to -= length;
    from = 0;
    includeFrom = true;
  }
  time_ = to;
  Sample(time_);
  FireEvents(0, to, true);
}

void Animator::Sample(float t) {
  if (!current_) return;
  for (size_t i = 0; i < current_->tracks.size() && i < bound_.size(); ++i) {
    Transform* target = bound_[i];
    if (!target) continue;
    const TransformTrack& k = current_->tracks[i];
    auto apply = [t](const AnimationCurve& c, float& v) {
      if (c.length()) v = c.Evaluate(t);
    };
    if (k.positionX.length() || k.positionY.length() || k.positionZ.length()) {
      // Start from the present pose, so axes without keys write back what they had.
      Vector3 p = target->localPosition();
      apply(k.positionX, p.x);
      apply(k.positionY, p.y);
      apply(k.positionZ, p.z);
      target->SetLocalPosition(p);
    }
    if (k.rotationX.length() || k.rotationY.length() || k.rotationZ.length()) {
      Vector3 e = target->localEulerAngles();
      apply(k.rotationX, e.x);
      apply(k.rotationY, e.y);
      apply(k.rotationZ, e.z);
      target->SetLocalEulerAngles(e);
    }
    if (k.scaleX.length() || k.scaleY.length() || k.scaleZ.length()) {
      Vector3 s = target->localScale();
      apply(k.scaleX, s.x);
      apply(k.scaleY, s.y);
      apply(k.scaleZ, s.z);
      target->SetLocalScale(s);
    }
  }
}

}  // namespace engine
