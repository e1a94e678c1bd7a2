// The 3D space scene behind the menu: the player's spaceship floating in front
// of the stars, painted in the selected corporation's material, and the camera
// rig turned to the menu's or the campaign's viewpoint.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "campaign/PlanetsMap.h"
#include "campaign/SpaceCamera.h"

class MainSceneView : public engine::Component {
 public:
  struct Viewpoint {
    engine::Vector3 angle;  ///< Euler angles in degrees
    engine::Quaternion rotation() const { return engine::Quaternion::Euler(angle); }
  };
  struct SpaceshipAnimation {
    /// The floating object (its transform moves).
    engine::Ref<engine::GameObject> transform;
    engine::Vector3 floatingVector{0, 1, 0};
    float floatingSpeed = 1;
    float floatingRange = 0.2f;
    void Update(float dt);

   private:
    float timer_ = 0;
  };

  engine::Ref<SpaceCamera> spaceCamera;
  engine::Ref<engine::Renderer> spaceshipRenderer;
  /// Tinted with the selected corporation's colour.
  std::shared_ptr<engine::Material> hudMaterial;
  SpaceshipAnimation spaceshipAnimation;
  /// The campaign's map of planets.
  engine::Ref<PlanetsMap> planetsMap;
  /// The spaceship's material by faction id.
  std::vector<std::shared_ptr<engine::Material>> materials;
  /// Index 0 the main menu, index 1 the campaign.
  std::vector<Viewpoint> viewpoints;

  /// Turns the camera at once; an index outside the list does nothing.
  void SetViewpoint(int index);
  /// An animated turn whose callback runs when it ends (at once for an index outside the list).
  void SetViewpoint(int index, std::function<void()> callback);
  /// Each faction's colour, by id.
  std::vector<engine::Color> colorSchemes;

  /// The ship's material and the interface tint of that faction.
  void SetFaction(int id);

 protected:
  void Update() override;
};
