/*
 * Offers a touch first to the captor of its id and then to the listeners, and answers whether it
 * stops at this layer.
 */
#include "ui/UILayer.h"

engine::Rect UILayer::bound() const {
  engine::Vector3 p = position();
  return {p.x - size.x * 0.5f, p.y - size.y * 0.5f, size.x, size.y};
}

bool UILayer::Contains(const engine::Ray& ray) {
  if (!show()) return false;
  return UIRectContains(position(), size, ray.origin);
}

bool UILayer::SetEvent(UITouch touch) {
  if (touch.id < 0 || touch.id >= maxTouchs()) return !clear;
  if (UIEventListener* captor = list_.Captor(touch.id)) {
    if (show()) {
      // A finger the platform cancelled ends its capture as a lift does.
      captor->SetEvent(touch);
      if (touch.finished()) list_.Release(touch.id);
    } else {
      // The layer was hidden mid-touch: the captor gets one Canceled, whatever the real phase, and
      // has lost the id by then.
      touch.phase = UITouch::Phase::Canceled;
      list_.Release(touch.id);
      captor->SetEvent(touch);
    }
    return true;
  }
  if (list_.Search(touch)) return true;
  return !clear;
}
