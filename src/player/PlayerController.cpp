#include "player/PlayerController.h"

#include "battle/faction/Faction.h"
#include "engine/core/random.h"
#include "map/ControlPoint.h"
#include "map/Map.h"
#include "map/MapData.h"
#include "player/DynamicCamera.h"
#include "player/InteractiveElementsController.h"

void PlayerController::Init(Scenario* s, Faction* f, const std::vector<std::string>& technologies) {
  PlayerControllerBase::Init(s, f, technologies);
  InitCamera(s, f);
}

void PlayerController::Init(Scenario* s) {
  PlayerControllerBase::Init(s);
  if (!s || s->factions.empty()) return;
  // Drawn from the presentation's generator: watching a battle never changes it.
  const int index = engine::Random::Visual().Range(0, static_cast<int>(s->factions.size()));
  InitCamera(s, s->factions[static_cast<size_t>(index)]);
}

void PlayerController::InitCamera(Scenario* s, Faction* over) {
  if (!dynamicCamera) dynamicCamera = DynamicCamera::Find();
  if (!elementsController) elementsController = InteractiveElementsController::Find();
  if (!dynamicCamera || !s || !s->map || !over || !over->mainControlPoint()) return;
  const float size = static_cast<float>(s->map->data().size);
  dynamicCamera->Init(elementsController, over->mainControlPoint()->position(), {size, size});
}
