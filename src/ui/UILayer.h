// A nested touch source: a container that dispatches the touches it takes among
// its own listener children. A layer that is not clear swallows every touch in
// its rectangle, wanted by a child or not.
#pragma once

#include "ui/UIElement.h"
#include "ui/UIListenerList.h"

class UILayer : public UIContainer, public UIEventSource, public UIEventListener {
 public:
  /// The touch rectangle, centred on the layer's world position, in interface units.
  engine::Vector2 size{1920, 1080};
  /// Touch ids 0 to 4 with it, only id 0 without.
  bool multitouch = true;
  /// Whether a touch that none of the listeners takes passes on behind the layer.
  bool clear = false;

  engine::Rect bound() const;
  int maxTouchs() const { return multitouch ? UIListenerList::TOUCHES : 1; }

  void ClearMeshes() override { UIElement::ClearMeshes(); }
  void AddListener(UIEventListener* listener) override { list_.Add(listener); }
  void RemoveListener(UIEventListener* listener) override { list_.Remove(listener); }
  int order() const override { return depth(); }
  bool Contains(const engine::Ray& ray) override;
  bool SetEvent(UITouch touch) override;

  const std::vector<UIListenerRef>& listeners() const { return list_.listeners(); }

 protected:
  UIListenerList list_;
};
