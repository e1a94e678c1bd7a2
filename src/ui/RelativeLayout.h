// Pins an interface object to the edges of the usable screen (or beside another
// object) by rules applied in order before its first frame. A resized window
// applies them again from the position the object had before the first
// application, so it looks as if it had started at that size.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "ui/UIAnimation.h"

class UIManager;

class RelativeLayout : public engine::Component {
 public:
  struct Rule {
    enum class Type { Fixed = 0, Preferred = 1 };
    enum class Alignment { Left = 0, Top = 1, Right = 2, Bottom = 3 };
    enum class OffsetType { Units = 0, Rate = 1 };

    /// Fixed always places; Preferred only pushes the object inward when it is nearer than the offset.
    Type type = Type::Fixed;
    Alignment alignment = Alignment::Left;
    /// The anchor; without it, the matching edge of the usable screen.
    UITransformRef target;
    OffsetType offsetType = OffsetType::Units;
    float offset = 0;

    /// Moves the transform by this rule; a rule without a target and no
    /// interface manager in the scene leaves it where it is.
    void Apply(engine::Transform& transform) const;
    bool operator==(const Rule& o) const {
      return type == o.type && alignment == o.alignment && target.get() == o.target.get() &&
             offsetType == o.offsetType && offset == o.offset;
    }
  };

  std::vector<Rule> rules;

  engine::Transform& goTransform() const {
    if (!transformPointer) transformPointer = &transform();
    return *transformPointer;
  }
  /// Every rule in list order, each from the position the previous one left.
  void ApplyRules();
  void AddRule(const Rule& rule) { rules.push_back(rule); }
  void RemoveRule(const Rule& rule);
  /// Removes the last rule, when there is one.
  void RemoveRule();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  mutable engine::Transform* transformPointer = nullptr;
  engine::Vector3 origin_;
  engine::Ref<UIManager> subscribed_;
  uint64_t layoutId_ = 0;
};
