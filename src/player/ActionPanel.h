// A row of order buttons on the battle HUD: a fixed set of draggable buttons
// reused through a queue, one per queued order, centred on the panel and
// gliding to their places when the row changes.
#pragma once

#include <deque>
#include <map>
#include <vector>

#include "engine/core/event.h"
#include "ui/UIController.h"
#include "ui/UIWidgets.h"

class ActionPanel : public UIScreen {
 public:
  struct AnimatedSpot {
    float smooth = 1;
    engine::Vector3 position;
    engine::Transform* transform = nullptr;
    engine::Vector3 velocity;
  };

  engine::Event<ActionPanel*, int> onButtonClicked;
  engine::Event<ActionPanel*, int, engine::Vector2, bool> onButtonDragging;
  engine::Event<ActionPanel*, int, engine::Vector2> onButtonDropped;
  engine::Event<ActionPanel*, int> onButtonReleased;
  float animationSmoothing = 1;
  /// The step from one button's slot to the next.
  engine::Vector3 buttonsOffset{100, 0, 0};
  /// The panel's own buttons, authored.
  std::vector<UIDraggableButton*> buttons;
  /// While set, drags, drops and releases are not passed on (clicks are).
  bool disableDragging = false;

  /// The free button that has waited longest, put at the row's end; null when none is free.
  UIDraggableButton* AddElement();
  /// The button at that row position goes back to the free queue, and the row closes up.
  void RemoveElement(int index);
  UIDraggableButton* GetButtonByIndex(int index) const;
  /// The button's row position, -1 when it is not in the row.
  int IndexOf(const UIDraggableButton* button) const;
  const std::vector<UIDraggableButton*>& activeButtons() const { return activeButtons_; }
  const AnimatedSpot* spot(const UIDraggableButton* button) const;
  /// Sets the buttons up (also done before the first frame); once.
  void SetUp();

 protected:
  void Start() override { SetUp(); }
  void Update() override;

 private:
  void Layout(const UIDraggableButton* jumping);

  bool setUp_ = false;
  std::vector<UIDraggableButton*> activeButtons_;
  std::deque<UIDraggableButton*> buttonsPool_;
  std::map<const UIDraggableButton*, AnimatedSpot> buttonsSpots_;
};
