// A touch layer that groups draggable buttons; it adds no behaviour of its own.
#pragma once

#include <vector>

#include "ui/UILayer.h"

class UIDraggableButton;

class UIButtonsPanel : public UILayer {
 public:
  std::vector<engine::Ref<UIDraggableButton>> buttons;
};
