// The engine systems every windowed run of the game needs, whichever scene it
// opens on: input, drawing, the navigation of mechs and drones, and the ray
// casts behind every tap on the battlefield. The menu hands over to battles, so
// a run that opens on the menu needs all of them as much as a battle does.
#pragma once

#include "engine/app/application.h"
#include "engine/core/world.h"
#include "engine/nav/navigation.h"
#include "engine/physics/physics.h"
#include "engine/render/render_backend.h"

struct GameSystems {
  explicit GameSystems(engine::World& world);
  ~GameSystems();
  GameSystems(const GameSystems&) = delete;
  GameSystems& operator=(const GameSystems&) = delete;

  engine::World& world;
  engine::InputSystem input;
  engine::RenderSystem render;
  engine::Navigation navigation;
  engine::PhysicsScene physics;
};

/// The camera kept across scenes: it carries the ears and clears the screen before every
/// scene's own cameras draw, and draws nothing itself. It is never the scenes' main camera:
/// the battle's picking and unit bars follow the battle camera.
engine::GameObject* CreateScreenClearCamera(engine::World& world);
