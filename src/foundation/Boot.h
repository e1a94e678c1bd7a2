// The only script of the first scene: records the debug flag and moves on to
// the menu.
#pragma once

#include <string>

#include "engine/core/object.h"

class Boot : public engine::Component {
 public:
  std::string sceneName = "Main";
  bool debugMode = false;

  /// Replaces the boot scene with the named one.
  void LoadScene(const std::string& name);

 protected:
  void Start() override;
};
