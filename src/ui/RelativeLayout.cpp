/*
 * Positions an object by running its rules in list order, each starting from the position the one
 * before left and changing at most one axis. Start saves the original position, applies the rules
 * and subscribes to the manager's layout event, which restores that position and runs the rules
 * again. OnDestroy ends the subscription.
 */
#include "ui/RelativeLayout.h"

#include <algorithm>
#include <cmath>

#include "ui/UIManager.h"

void RelativeLayout::Rule::Apply(engine::Transform& transform) const {
  engine::Vector3 p = transform.position();
  engine::Transform* anchor = target.get();
  UIManager* manager = UIManager::current();
  if (!anchor && !manager) return;
  engine::Vector2 screen = manager ? manager->layoutScreen() : engine::Vector2{};
  // The usable area's edges, around its own centre (a one-sided inset shifts it).
  engine::Vector2 shift = manager ? manager->layoutOffset() : engine::Vector2{};
  float c = offset;
  switch (alignment) {
    case Alignment::Left:
    case Alignment::Right: {
      float d = alignment == Alignment::Left ? -1.0f : 1.0f;
      float a = anchor ? anchor->position().x : manager->transform().position().x + shift.x + d * screen.x / 2;
      if (offsetType == OffsetType::Rate) c = screen.x * offset;
      // Subtracting d * c moves inward: a left edge at -400 with offset 20 gives -380. Preferred
      // leaves an object at -300 alone but moves one at -390 to -380.
      if (type == Type::Fixed || c > std::fabs(p.x - a)) p.x = a - d * c;
      break;
    }
    case Alignment::Top:
    case Alignment::Bottom: {
      float d = alignment == Alignment::Top ? 1.0f : -1.0f;
      engine::Transform* edges = nullptr;
      if (!anchor) {
        engine::Camera* cam = manager->uiCamera.get();
        edges = cam ? &cam->transform() : &manager->transform();
      }
      float a = anchor ? anchor->position().y : edges->position().y + shift.y + d * screen.y / 2;
      if (offsetType == OffsetType::Rate) c = screen.y * offset;
      if (type == Type::Fixed || c > std::fabs(p.y - a)) p.y = a - d * c;
      break;
    }
    default:
      return;
  }
  transform.SetPosition(p);
}

void RelativeLayout::ApplyRules() {
  for (const Rule& rule : rules) rule.Apply(goTransform());
}

void RelativeLayout::RemoveRule(const Rule& rule) {
  auto it = std::find(rules.begin(), rules.end(), rule);
  if (it != rules.end()) rules.erase(it);
}

void RelativeLayout::RemoveRule() {
  if (!rules.empty()) rules.pop_back();
}

void RelativeLayout::Start() {
  origin_ = goTransform().position();
  ApplyRules();
  if (UIManager* m = UIManager::current()) {
    subscribed_ = m;
    layoutId_ = m->onLayoutChanged.Add(this, [this] {
      // Preferred rules depend on the starting position, so without this reset they would build on
      // the previous layout's result.
      goTransform().SetPosition(origin_);
      ApplyRules();
    });
  }
}

void RelativeLayout::OnDestroy() {
  // The id belongs to the manager stored in Start, which may be gone by now.
  if (UIManager* m = subscribed_.get()) m->onLayoutChanged.Remove(layoutId_);
}
