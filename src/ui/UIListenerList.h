// The listener list and the captor table that every touch source keeps: the
// list sorted by order when a listener is added (never while dispatching), and
// one captor per touch id.
#pragma once

#include <array>
#include <vector>

#include "ui/UIElement.h"

class UIListenerList {
 public:
  static constexpr int TOUCHES = 5;

  /// Ignored when already listed; else appended and the whole list sorted by order.
  void Add(UIEventListener* listener);
  /// Removes it; nothing when absent.
  void Remove(UIEventListener* listener);
  const std::vector<UIListenerRef>& listeners() const { return listeners_; }

  /// The live captor of a touch id, or null. A captor that is gone is forgotten.
  UIEventListener* Captor(int id);
  void Release(int id) { touches_[static_cast<size_t>(id)].reset(); }
  /// Offers a touch to the listeners in order: those whose Contains holds are
  /// asked, the first taker wins. A taker of a touch that is still in progress
  /// becomes the captor of its id; an Ended or Canceled taken here captures nothing.
  bool Search(const UITouch& touch);

 private:
  std::vector<UIListenerRef> listeners_;
  std::array<UIListenerRef, TOUCHES> touches_{};
};
