/*
 * Bobs the menu's spaceship every frame and, on request, turns the camera rig to a listed
 * viewpoint or repaints the ship and the interface for a faction.
 */
#include "game/MainSceneView.h"

#include <cmath>
#include <utility>

#include "engine/core/world.h"

void MainSceneView::SpaceshipAnimation::Update(float dt) {
  // The offset is set rather than added, so the object swings about its parent's origin without
  // drifting: with the defaults, at most 0.2 up or down.
  timer_ += floatingSpeed * dt;
  if (engine::GameObject* o = transform.get())
    o->transform().SetLocalPosition(floatingVector * (std::sin(timer_) * floatingRange));
}

void MainSceneView::SetViewpoint(int index) {
  if (index < 0 || index >= static_cast<int>(viewpoints.size()) || !spaceCamera) return;
  spaceCamera->Rotate(viewpoints[static_cast<size_t>(index)].rotation());
}

void MainSceneView::SetViewpoint(int index, std::function<void()> callback) {
  // With nothing to turn, whatever waits for the turn still comes.
  if (index < 0 || index >= static_cast<int>(viewpoints.size()) || !spaceCamera) {
    if (callback) callback();
    return;
  }
  spaceCamera->Rotate(viewpoints[static_cast<size_t>(index)].rotation(), std::move(callback));
}

void MainSceneView::SetFaction(int id) {
  // Each list is checked on its own, so an id found in only one still changes that part.
  if (hudMaterial && id >= 0 && id < static_cast<int>(colorSchemes.size()))
    hudMaterial->color = colorSchemes[static_cast<size_t>(id)];
  if (id >= 0 && id < static_cast<int>(materials.size()))
    if (engine::Renderer* r = spaceshipRenderer.get()) r->SetSharedMaterial(materials[static_cast<size_t>(id)]);
}

void MainSceneView::Update() { spaceshipAnimation.Update(engine::Time::deltaTime()); }
