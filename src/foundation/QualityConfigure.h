// Sets the application's frame rate and rendering quality at start.
#pragma once

#include "foundation/AObject.h"

class QualityConfigure : public AObject {
 public:
  int targetFrameRate = 30;
  int qualityLevel = 6;

 protected:
  void Awake() override;
};
