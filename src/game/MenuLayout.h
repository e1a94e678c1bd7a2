// What the menu scene's screen builders share: a screen whose view is a layer
// over the whole screen that keeps every touch, and the screens' fades.
#pragma once

#include <string>

#include "content/ui/ScreenBuilder.h"
#include "content/ui/UIFactory.h"
#include "ui/UIController.h"
#include "ui/UILayer.h"

template <class T>
T* MenuScreen(engine::Transform* root, const std::string& name, UIStatesController* states, float z) {
  engine::GameObject* o = content::ui::CreateElementObject(root, name, {0, 0, z});
  auto* screen = o->AddComponent<T>();
  auto* layer = o->AddComponent<UILayer>();
  layer->size = {100000, 100000};
  layer->clear = false;
  screen->view = layer;
  screen->rootControler = states;
  return screen;
}

/// Fades in and out, filled from the finished tree; hidden until shown.
inline void FinishScreen(UIController& screen) {
  content::ui::AddFades(screen, 0.25f);
  content::ui::CollectFades(screen);
  screen.SetShow(false);
}
