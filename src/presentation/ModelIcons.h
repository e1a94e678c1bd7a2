// Model icons: instead of stored pictures, a small stage holds one copy of
// every model, and a camera of its own renders the requested one into a
// render texture that an interface element shows. The stage lies on its own
// layer (ICON_STAGE_LAYER), which only its camera draws; the camera is
// switched off, clears to transparent and renders once, synchronously, per
// request. The caller owns the texture and keeps the picture; the stage keeps
// the last request's models shown until the next.
//
// UnitRenderer serves the battle (buildings, mechs of a platform and a weapon,
// the rally point) in the player's colours and switches renderers;
// TechnologyRenderer serves the menu and the campaign (a model per technology)
// and switches model objects. content/models builds both stages.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

class Technology;
class PlatformTechnology;
class WeaponTechnology;

/// The icon stages' layer: no other camera draws it, and only the stage's light lights it.
inline constexpr int ICON_STAGE_LAYER = 9;

class UnitRenderer : public engine::Component {
 public:
  struct Element {
    const Technology* technology = nullptr;
    /// What the element shows; these take the colour scheme.
    std::vector<engine::Renderer*> renderers;
  };
  struct BaseElement {
    /// The platform.
    Element element;
    /// The weapons fitted to that platform.
    std::vector<Element> children;
  };

  engine::Camera* rendererCamera = nullptr;
  /// How far CorrectCameraLocation puts the camera back from the stage.
  float distance = 10;
  std::vector<Element> buildings;
  std::vector<BaseElement> mechs;
  Element rallyPoint;
  /// The owner materials by faction id.
  std::vector<std::shared_ptr<engine::Material>> colorSchemes;

  /// The scene's icon stage; null when it has none (a battle built without looks).
  static UnitRenderer* Find();

  /// Every model of the stage takes colorSchemes[colorScheme]; an id outside the
  /// list (a negative one too) leaves the models' materials as they are.
  void Init(int colorScheme);
  /// Shows exactly the buildings of that technology and renders them into texture.
  void RenderBuilding(const Technology* technology, const std::shared_ptr<engine::RenderTexture>& texture);
  /// Shows the first mech element of that platform with those of its weapons of
  /// that technology, and renders it. A weapon the platform has no model of
  /// leaves the bare platform; a platform without an element shows nothing.
  void RenderMech(const PlatformTechnology* platform, const WeaponTechnology* weapon,
                  const std::shared_ptr<engine::RenderTexture>& texture);
  void RenderRallyPoint(const std::shared_ptr<engine::RenderTexture>& texture);
  /// Authoring: the camera to the stage's position, distance back along its forward axis.
  void CorrectCameraLocation();

 protected:
  void OnDestroy() override;

 private:
  void HideAll();
  void Render(const std::shared_ptr<engine::RenderTexture>& texture);
};

class TechnologyRenderer : public engine::Component {
 public:
  struct Element {
    const Technology* technology = nullptr;
    /// The model's object, activated when its technology is asked for.
    engine::GameObject* gameObject = nullptr;
    /// These take the colour scheme.
    std::vector<engine::Renderer*> renderers;
  };

  engine::Camera* rendererCamera = nullptr;
  float distance = 10;
  std::vector<std::shared_ptr<engine::Material>> colorSchemes;
  std::vector<Element> elements;

  /// As UnitRenderer::Init.
  void Init(int colorScheme);
  /// Activates exactly the elements of that technology and renders them into texture.
  void RenderTechnology(const Technology* technology, const std::shared_ptr<engine::RenderTexture>& texture);
  void CorrectCameraLocation();
};
