/*
 * Hooks input and drawing into the world for as long as the object lives, and builds the camera
 * that outlasts scene changes.
 */
#include "game/GameSystems.h"

#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"

GameSystems::GameSystems(engine::World& w) : world(w), input(w), navigation(w), physics(w) {
  world.AddSystem(&input);
  world.AddSystem(&render);
}

GameSystems::~GameSystems() {
  world.RemoveSystem(&render);
  world.RemoveSystem(&input);
}

engine::GameObject* CreateScreenClearCamera(engine::World& world) {
  engine::GameObject* object = world.CreateObject("Screen Clear Camera");
  auto* clear = object->AddComponent<engine::Camera>();
  // No layer is in the mask, and the low depth orders it ahead of higher ones.
  clear->cullingMask = 0;
  clear->depth = -100;
  object->AddComponent<engine::AudioListener>();
  object->DontDestroyOnLoad();
  return object;
}
