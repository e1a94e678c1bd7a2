/*
 * Describes the running game as JSON and writes it to a file for an outside program that drives
 * the game. Describe gathers the scene, the window, the interface's states, screens and buttons,
 * and the battle if there is one. Write calls it and replaces the file when the description has
 * changed or enough frames have passed. Positions are given in window pixels counted from the top
 * left, so they can be used directly for a pointer.
 */
#include "game/TestProbe.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "battle/faction/Faction.h"
#include "battle/faction/FactionOrderManager.h"
#include "battle/scenario/Scenario.h"
#include "battle/units/Building.h"
#include "battle/units/Mech.h"
#include "battle/units/Movement.h"
#include "engine/app/application.h"
#include "engine/core/json.h"
#include "engine/render/camera.h"
#include "map/BuildingGrid.h"
#include "map/ControlPoint.h"
#include "map/Map.h"
#include "player/DynamicCamera.h"
#include "player/HUD.h"
#include "player/InteractiveElementsController.h"
#include "player/PlayerController.h"
#include "player/RallyPoint.h"
#include "ui/UIButton.h"
#include "ui/UIController.h"
#include "tutorial/TutorialScenario.h"
#include "ui/UIManager.h"
#include "ui/UIPanels.h"
#include "ui/UIWidgets.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using Json = engine::json::Json;

/// The object names from the root down to o, joined by '/'.
std::string PathOf(const engine::GameObject& o) {
  std::string path = o.name();
  // Each parent's name is put in front, so the path reads from the root down although the walk
  // goes up.
  for (engine::Transform* t = o.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
  return path;
}

/// Screen pixels (origin bottom left) to window pixels (origin top left).
Json Point(Vector2 s) {
  // With a window 720 high, a screen y of 700 becomes 20.
  return Json{{"x", std::lround(s.x)}, {"y", std::lround(static_cast<float>(engine::Screen::height()) - s.y)}};
}

// The margins are fractions of the window: 0.2 in a window 1000 wide accepts x from 200 to 800.
// The check on z rejects points behind the camera, which can still project to coordinates inside
// the window.
bool OnScreen(const Vector3& s, float marginX, float marginY) {
  const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  return s.z > 0 && s.x >= w * marginX && s.x <= w * (1 - marginX) && s.y >= h * marginY && s.y <= h * (1 - marginY);
}

/// One button of any kind: its name, its hit rectangle in window pixels and whether it answers.
template <class B>
void AddButtons(engine::Camera& camera, Json& list) {
  const float h = static_cast<float>(engine::Screen::height());
  for (B* b : engine::World::current().FindObjectsOfType<B>()) {
    // Hidden buttons are left out, while a visible button that doesn't answer is listed with its
    // disabled flag set.
    if (!b->show() || !b->enabled()) continue;
    const Vector3 p = b->position();
    // Projects two opposite corners of the button's box, centred on its position. The top edge is
    // the larger screen y, flipped: corners at 100 and 140 in a window 720 high give y 580 and h
    // 40.
    const Vector3 lo = camera.WorldToScreenPoint({p.x - b->size.x * 0.5f, p.y - b->size.y * 0.5f, p.z});
    const Vector3 hi = camera.WorldToScreenPoint({p.x + b->size.x * 0.5f, p.y + b->size.y * 0.5f, p.z});
    list.push_back(Json{{"name", PathOf(b->gameObject())},
                        {"x", std::lround(std::min(lo.x, hi.x))},
                        {"y", std::lround(h - std::max(lo.y, hi.y))},
                        {"w", std::lround(std::fabs(hi.x - lo.x))},
                        {"h", std::lround(std::fabs(hi.y - lo.y))},
                        {"disabled", b->disable()}});
  }
}

Json Buttons() {
  Json list = Json::array();
  UIManager* manager = UIManager::current();
  // Without an interface camera no rectangle can be worked out, so the list stays empty.
  if (!manager || !manager->uiCamera) return list;
  engine::Camera& camera = *manager->uiCamera;
  AddButtons<UIButton>(camera, list);
  AddButtons<UIDraggableButton>(camera, list);
  AddButtons<UITabButton>(camera, list);
  AddButtons<UIToggleButton>(camera, list);
  return list;
}

engine::Camera* BattleCamera() {
  if (InteractiveElementsController* c = InteractiveElementsController::Find())
    if (engine::Camera* cam = c->camera()) return cam;
  return nullptr;
}

/// The player's side of a battle: unit counts, orders, a free building cell and the way to the enemy.
Json Battle(engine::World& world) {
  auto* player = world.FindObjectOfType<PlayerController>();
  Faction* faction = player ? player->faction() : nullptr;
  // Returns a JSON null when there is no player or no side yet, and Describe then leaves the
  // "battle" member out.
  if (!faction) return nullptr;
  Json out;
  int mechs = 0, moving = 0, buildings = 0;
  for (Unit* u : faction->units()) {
    if (!u->alive()) continue;
    if (auto* mech = dynamic_cast<Mech*>(u)) {
      ++mechs;
      if (mech->movement && mech->movement->isMoving()) ++moving;
    }
    if (dynamic_cast<Building*>(u)) ++buildings;
  }
  out["mechs"] = mechs;
  out["mechsMoving"] = moving;
  out["buildings"] = buildings;
  out["resources"] = faction->resources();
  if (faction->orderManager) {
    out["buildingOrders"] = faction->orderManager->buildingsOrders().size();
    // Counts the finished orders that are still in the list, so buildingsReady is never more than
    // buildingOrders.
    int ready = 0;
    for (auto* order : faction->orderManager->buildingsOrders())
      if (order->completed()) ++ready;
    out["buildingsReady"] = ready;
    out["mechOrders"] = faction->orderManager->mechsOrders().size();
  }
  Scenario* scenario = world.FindObjectOfType<Scenario>();
  if (scenario) out["completed"] = scenario->completed();
  // The persistent hint (the tutorial's instructions), while it is shown.
  if (HUD* hud = player->hud())
    if (UINotificationPanel* panel = hud->notificationPanel.get())
      if (UIStaticNotificationView* hint = panel->staticNotification.get())
        if (hint->show() && hint->textView) out["hint"] = hint->textView->text();
  if (auto* tutorial = world.FindObjectOfType<TutorialScenario>()) out["tutorialStage"] = tutorial->stageIndex();

  // The battle camera's rig on the ground, its view's half-height in world units and how much
  // faster than the finger a drag moves it at this zoom.
  if (DynamicCamera* rig = DynamicCamera::Find())
    out["camera"] = Json{{"x", rig->position().x},
                         {"z", rig->position().z},
                         {"orthographicSize", rig->gameCamera ? rig->gameCamera->orthographicSize : 0.0f},
                         {"sensitivity", rig->sensitivity()}};
  Map* map = Map::Find();
  engine::Camera* camera = BattleCamera();
  ControlPoint* home = faction->mainControlPoint();
  // The counts are still reported when the view can't be worked out; only "points" is missing.
  if (!map || !camera || !home) return out;
  Json points = Json::object();
  // Without a rally point the home point stands in for it, so the first search keeps clear of the
  // base instead.
  const Vector3 rally = player->rallyPoint() ? player->rallyPoint()->position() : home->position();
  // A free cell of the home zone well inside the view, away from the rally point when one is.
  if (const auto* blocks = map->GetBuildingBlocks(home->zone())) {
    // The first pass wants a cell at least 3 units from the rally point; the second takes any cell
    // that fits, so a crowded zone still gives an answer. If both fail, "freeCell" is absent.
    for (int pass = 0; pass < 2 && !points.contains("freeCell"); ++pass) {
      for (const BuildingBlock* block : *blocks) {
        const Vector3 at = map->MapToWorldPoint(block->location, true);
        const Vector3 s = camera->WorldToScreenPoint(at);
        Vector3 cell;
        // The wide margin keeps the cell away from the window's edges. CheckBuildingLocation must
        // accept the place too; the cell it returns is not used here.
        if (!OnScreen(s, 0.2f, 0.2f) || !map->CheckBuildingLocation(at, faction->zones(), cell)) continue;
        if (pass == 0 && Vector3::Distance(at, rally) < 3) continue;
        points["freeCell"] = Point({s.x, s.y});
        break;
      }
    }
  }
  // The farthest point toward the nearest enemy base that the camera still shows well inside.
  if (scenario) {
    // Picks the enemy main point closest to home. Squared distances are enough for comparing, and
    // sides without a main point are passed over.
    ControlPoint* target = nullptr;
    for (Faction* f : scenario->factions)
      if (f != faction && f->mainControlPoint() &&
          (!target || Vector3::SqrDistance(f->mainControlPoint()->position(), home->position()) <
                          Vector3::SqrDistance(target->position(), home->position())))
        target = f->mainControlPoint();
    if (target) {
      const Vector3 from = home->position(), to = target->position();
      // Steps from the enemy's base back toward home in twentieths: 1.0, then 0.95, down to 0.05.
      // The first visible step is therefore the farthest. Home itself, at 0, is not tried, since
      // it would give no direction.
      for (int i = 20; i >= 1; --i) {
        const Vector3 at = Vector3::Lerp(from, to, static_cast<float>(i) / 20.0f);
        const Vector3 s = camera->WorldToScreenPoint(at);
        if (!OnScreen(s, 0.15f, 0.2f)) continue;
        points["towardEnemy"] = Point({s.x, s.y});
        break;
      }
    }
  }
  out["points"] = points;
  return out;
}

}  // namespace

std::string TestProbe::FileFromEnvironment() {
  // An unset variable and an empty one both give an empty string.
  const char* file = std::getenv(ENV);
  return file && *file ? std::string(file) : std::string();
}

std::string TestProbe::Describe() const {
  Json out;
  out["scene"] = world_.activeSceneName();
  out["window"] = Json{{"width", engine::Screen::width()},
                       {"height", engine::Screen::height()},
                       {"fullscreen", engine::Screen::fullScreen()}};
  Json states = Json::object();
  // Keyed by object name; a controller without a current state is listed with an empty string.
  for (UIStatesController* c : world_.FindObjectsOfType<UIStatesController>())
    states[c->gameObject().name()] = c->currentState() ? c->currentState()->name : std::string();
  out["states"] = states;
  Json screens = Json::array();
  // Screens that are not shown are left out; "ready" comes from showed(), apart from the show()
  // that lists them.
  for (UIScreen* s : world_.FindObjectsOfType<UIScreen>())
    if (s->show()) screens.push_back(Json{{"name", s->gameObject().name()}, {"ready", s->showed()}});
  out["screens"] = screens;
  out["buttons"] = Buttons();
  Json battle = Battle(world_);
  if (!battle.is_null()) out["battle"] = battle;
  return out.dump();
}

bool TestProbe::Write() {
  std::string state = Describe();
  const int64_t frame = world_.frameCount();
  // Compared before the frame number is added, or each frame would count as a change. An unchanged
  // state is still written again after REFRESH_FRAMES frames, so a reader can tell that the game
  // is running. Skipping the write counts as success.
  if (state == last_ && frame - lastFrame_ < REFRESH_FRAMES) return true;
  last_ = state;
  lastFrame_ = frame;
  // The frame count goes first, before the state's own members.
  state.insert(1, "\"frame\":" + std::to_string(frame) + ",");
  // The text goes to a file beside the real one and is then renamed over it, so a reader doesn't
  // meet a half-written state.
  const std::string temporary = file_ + ".tmp";
  {
    // The block ends the stream's life, so the file is closed before it is renamed.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << state << "\n";
    if (!out) return false;
  }
  // With an error code, a failed rename is reported through the result instead of an exception.
  std::error_code ec;
  std::filesystem::rename(temporary, file_, ec);
  return !ec;
}
