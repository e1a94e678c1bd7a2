/*
 * Sets up the minimap camera and the two things it can show, the tile mesh and a baked picture of
 * it. Init places the camera and, when baking, renders the mesh once into backgroundTexture and
 * then swaps the mesh for that picture. SetRenderTexture has to follow Init, because Init disables
 * the camera and drops its target. GetWorldPoint relies on the half size Init gave the camera.
 */
#include "map/MiniMapController.h"

#include "map/MapData.h"

using engine::Vector3;

// Each Element setter does nothing when its component is missing, so Init can run with views only
// partly wired.
void MiniMapController::Element::mesh(std::shared_ptr<engine::Mesh> value) {
  if (meshFilter) meshFilter->sharedMesh = std::move(value);
}
void MiniMapController::Element::position(Vector3 world) {
  if (transform) transform->SetPosition(world);
}
void MiniMapController::Element::scale(Vector3 local) {
  if (transform) transform->SetLocalScale(local);
}
void MiniMapController::Element::texture(std::shared_ptr<engine::Texture> value) {
  if (renderer) renderer->material()->SetMainTexture(std::move(value));
}
void MiniMapController::Element::enable(bool value) {
  if (renderer) renderer->SetEnabled(value);
}
void MiniMapController::Element::SetTexture(const std::string& name, std::shared_ptr<engine::Texture> value) {
  if (renderer) renderer->material()->SetTexture(name, std::move(value));
}

void MiniMapController::Init(Map& map, std::shared_ptr<engine::Mesh> miniMapMesh) {
  modelView.mesh(std::move(miniMapMesh));
  if (!rendererCamera) return;
  const float side = static_cast<float>(map.data().size);
  // The orthographic size is a half extent: a map of size 64 gets 32.
  rendererCamera->orthographicSize = side / 2;
  rendererCamera->transform().SetLocalPosition(map.centerPoint() + Vector3::up() * cameraHeight);
  // Nothing is drawn until the minimap view hands over its texture.
  rendererCamera->SetEnabled(false);
  rendererCamera->targetTexture = nullptr;
  if (!bakeBackground || backgroundSize <= 0) return;
  // Only the mesh may be in view while the picture is taken.
  backgroundView.enable(false);
  modelView.enable(true);
  backgroundTexture = std::make_shared<engine::RenderTexture>(backgroundSize, backgroundSize, DEFAULT_BUFFER);
  backgroundTexture->name = "MiniMapBackground";
  rendererCamera->targetTexture = backgroundTexture;
  rendererCamera->Render();
  rendererCamera->targetTexture = nullptr;
  backgroundView.position(map.goTransform().TransformPoint(map.centerPoint()));
  backgroundView.scale({side, 1, side});
  backgroundView.texture(backgroundTexture);
  backgroundView.enable(true);
  modelView.enable(false);
}

void MiniMapController::SetBackgroundFogTexture(std::shared_ptr<engine::Texture> texture) {
  backgroundView.SetTexture("_MaskTex", std::move(texture));
}

void MiniMapController::SetRenderTexture(std::shared_ptr<engine::RenderTexture> texture) {
  if (!rendererCamera) return;
  rendererCamera->targetTexture = std::move(texture);
  rendererCamera->SetEnabled(true);
}

Vector3 MiniMapController::GetWorldPoint(engine::Vector2 point) {
  if (!cameraTransform && rendererCamera) {
    // Taken once, on the first successful call, so Init must come before it. With a half size of
    // 32 the point (0.5, -1) becomes (16, -32, 0) in the camera's frame.
    cameraTransform = &rendererCamera->transform();
    mapSize = rendererCamera->orthographicSize;
  }
  if (!cameraTransform) return Vector3::zero();
  return cameraTransform->TransformPoint({point.x * mapSize, point.y * mapSize, 0});
}
