/*
 * Runs the campaign between battles on a game record that the caller owns and that must outlive
 * its use here. Init comes first: it generates a new map or plays the rivals' pending turns on a
 * stored one, then totals the player's shares, sets up research and shows the screen. Selecting a
 * planet fills the panel, and StartBattle copies the player, the planet and the rivals into the
 * battle's config before loading the scene. Screens, space and flow can be replaced from outside;
 * each has a default object, so callers never test them for null.
 */
#include "campaign/DominationController.h"

#include "campaign/PlanetView.h"

#include <algorithm>
#include <limits>
#include <map>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "foundation/Game.h"
#include "game/services/GameResources.h"
#include "game/services/Localizator.h"
#include "game/services/SoundManager.h"

namespace {

void PlaySound(SoundManager::Sound sound) {
  if (SoundManager* manager = SoundManager::Find()) manager->PlaySound(sound);
}

bool Listed(const std::vector<Planet*>& list, const Planet* planet) {
  // A null planet is never listed, so callers may pass an empty selection.
  return planet && std::find(list.begin(), list.end(), planet) != list.end();
}

}  // namespace

void DominationFlow::LoadScene(const std::string& name) { Game::LoadScene(name); }
void DominationFlow::RestartScene() { Game::Restart(); }

const TechnologyTree* DominationController::Tree(int faction) const {
  // The faction number is the index. The result is null out of range, and also where the list
  // itself holds null.
  if (faction < 0 || static_cast<size_t>(faction) >= factions.size()) return nullptr;
  return factions[static_cast<size_t>(faction)];
}

GameResourcesData* DominationController::Record() const {
  // A record assigned from outside wins over the one in GameResources. With neither the result is
  // null, which callers have to handle.
  if (record) return record;
  GameResources* holder = GameResources::Find();
  return holder ? &holder->data : nullptr;
}

Scenario::Config* DominationController::Config() const {
  if (gameConfig) return gameConfig;
  GameResources* holder = GameResources::Find();
  return holder ? &holder->gameConfig : nullptr;
}

DominationScreens& DominationController::Screens() const {
  static DominationScreens none;
  return screens ? *screens : none;
}

DominationSpace& DominationController::Space() const {
  static DominationSpace none;
  return space ? *space : none;
}

DominationFlow& DominationController::Flow() const {
  // The default flow still changes scenes, because its LoadScene and RestartScene go to Game.
  static DominationFlow none;
  return flow ? *flow : none;
}

// Shows the given campaign and drops all that was kept from the previous one. The reset comes
// before the null test, so Init(nullptr) clears the state and returns false. A false result with a
// game means that no budget matched the player's corporation or that the map could not be
// generated.
bool DominationController::Init(GameResourcesData::DominationGame* game, std::function<void()> onLeft, bool animated) {
  callback_ = std::move(onLeft);
  dominationGame_ = game;
  rivals_.clear();
  researchController_.reset();
  availablePlayersPlanets_.clear();
  selectedPlanet_ = nullptr;
  starting_ = false;
  if (!game) return false;
  // A map created here is kept in planetsMap, so later calls reuse it.
  if (!planetsMap) {
    engine::GameObject* o = engine::World::current().CreateObject("PlanetsMap");
    o->transform().SetParent(&transform());
    planetsMap = o->AddComponent<PlanetsMap>();
  }
  GameResourcesData::DominationGame& g = *game;
  const int player = g.player.faction;
  // Every rival keeps a pointer to its record: the list must not move while the campaign is shown.
  rivals_.reserve(g.enemies.size());

  // A record without planets is a new campaign; one with planets is continued in the other branch.
  if (g.data.empty()) {
    const auto& budgets = settings.factionResourcesConfigs;
    if (player < 0 || static_cast<size_t>(player) >= budgets.size()) {
      engine::Log::Error("Campaign: no factionResourcesConfigs entry for corporation " + std::to_string(player) +
                         "; the campaign cannot start.");
      return false;
    }
    const FactionResources budget = budgets[static_cast<size_t>(player)];
    // The homes go to the campaign's own corporations, in faction order.
    std::vector<int> ids{player};
    for (const auto& e : g.enemies) ids.push_back(e.faction);
    // Player 2 with enemies 0, 1 and 3 gives 2, 0, 1, 3, sorted to 0, 1, 2, 3, so the player's
    // place in the order comes from the faction number alone.
    std::sort(ids.begin(), ids.end());
    std::string error;
    if (!planetsMap->Generate(g.data, player, budget.resources, budget.research, ids, &error)) {
      engine::Log::Error("Campaign: " + error + "; the campaign cannot start.");
      return false;
    }
    // New rivals begin with the lower end of both budget ranges; CatchUp later raises the figures
    // with progress.
    for (auto& e : g.enemies)
      rivals_.emplace_back(e, Tree(e.faction), settings.enemyResources.min, settings.enemyResearch.min);
  } else {
    for (auto& e : g.enemies) rivals_.emplace_back(e, Tree(e.faction), Tree(player));
    // Runs after the rivals are built, since they take the turns, and before Load, so that the map
    // is loaded with the planets they have taken meanwhile.
    CatchUp();
    planetsMap->Load(g.data);
  }

  selectedPlanet_ = nullptr;
  planetsMap->Init(this);
  // Depends on who owns which planet, so it has to follow Generate or Load.
  availablePlayersPlanets_ = planetsMap->GetAvailablePlanets(player);
  planetsMap->HighlightConnections(player, availablePlayersPlanets_);

  // Summed wide: a stored record's shares are not bounded, and a sum must not wrap.
  long long research = 0, resources = 0;
  // The player's totals are worked out anew from the planets owned now; whatever the record held
  // in the two fields is overwritten below.
  for (const Planet::Data& p : g.data)
    if (p.faction == player) {
      research += p.research;
      resources += p.resources;
    }
  // Half the range, so that the points and minerals worked out from them cannot wrap either.
  constexpr long long MOST = std::numeric_limits<int>::max() / 2;
  g.player.research = static_cast<int>(std::clamp(research, 0LL, MOST));
  g.player.resources = static_cast<int>(std::clamp(resources, 0LL, MOST));

  Screens().InitTechnologyRenderer(player);
  // Gets the address of the record's own technology list, the one Research appends to. It is built
  // after the totals because it takes the research sum.
  researchController_ = std::make_unique<DominationResearchController>(Tree(player), &g.player.technologies, g.player.research);
  Screens().InitResearch(researchController_.get());
  ShowResourcesBar();

  if (animated) {
    // The screen waits for the viewpoint's callback, which captures this, so the controller must
    // still exist when it is called.
    Space().SetViewpoint(DOMINATION_VIEWPOINT, [this] { ShowScreen(); });
  } else {
    Space().SetViewpoint(DOMINATION_VIEWPOINT, nullptr);
    ShowScreen();
  }
  return true;
}

void DominationController::CatchUp() {
  GameResourcesData::DominationGame& g = *dominationGame_;
  // Each turn takes at most one free planet per rival; more turns than free planets (a stored
  // number gone wrong) would only spin. One turn still runs on a full map: budgets grow.
  const int free = static_cast<int>(std::count_if(g.data.begin(), g.data.end(), [](const Planet::Data& p) { return p.faction < 0; }));
  // With 3 free planets and 7 stored turns, 3 are played; with no free planet, 1 is.
  const int bound = std::max(1, free);
  if (g.turn > bound) {
    engine::Log::Warning("Campaign: " + std::to_string(g.turn) + " turns to catch up, more than the " +
                         std::to_string(bound) + " the map allows; " + std::to_string(bound) + " are taken.");
    g.turn = bound;
  }
  while (g.turn > 0) {
    // Progress is read again for each turn, so budgets follow the planets taken in the turns
    // before. Within one turn all rivals get the same two figures.
    const float p = settings.enemyProgressCurve.Evaluate(g.progress());
    const int resources = settings.enemyResources.Lerp(p);
    const int research = settings.enemyResearch.Lerp(p);
    for (DominationRivalController& rival : rivals_) rival.MakeTurn(g, resources, research);
    // The record's own counter runs down to 0, so a later Init doesn't play these turns a second
    // time.
    g.turn -= 1;
  }
}

// Takes a long long so that callers can widen before adding; two large int values would overflow
// before the clamp could act.
int DominationController::StartMinerals(long long value) {
  // A battle's faction holds at most MAX_START_RESOURCES; the authored budgets stay below it.
  return static_cast<int>(std::clamp<long long>(value, 0, Scenario::Config::MAX_START_RESOURCES));
}

void DominationController::ShowResourcesBar() {
  // The same sum as in StartBattle, so the bar shows what the player will start the battle with.
  Screens().SetResources(StartMinerals(static_cast<long long>(settings.startResources) + dominationGame_->player.resources));
  Screens().SetResearch(researchController_ ? researchController_->availableResearchPoints() : 0);
}

void DominationController::ShowScreen() {
  if (!dominationGame_) return;
  engine::Vector3 hit;
  // When the ray hits nothing, the centre offset is left as it was.
  if (Space().Raycast(Screens().centerOffset(), hit)) Space().SetCenterOffset(hit);
  Space().SetBorder(planetsMap->rect());
  Planet* next = GetNextPlanet();
  // When no planet is left, the selection is already null after Init and SetPlanet returns early,
  // which is why the panel is cleared separately below.
  SetPlanet(next, false);
  // Nothing to show: the panel shows no planet and the start button stays disabled.
  if (!next) Screens().SetPlanet(nullptr, -1, false);

  // Without a progress record the tutorial counts as done, as there is nowhere to note the answer.
  // A finished campaign is tested first and skips the question.
  GameResourcesData* progress = Record();
  if (dominationGame_->progress() >= 1) {
    Screens().ShowCongratulation(dominationGame_->player.faction, Localizator::GetTextByTag(CONGRATULATION), [this] {
      if (callback_) callback_();
    });
  } else if (!progress || progress->tutorialCompleted) {
    Screens().ShowDomination();
  } else {
    Screens().Confirm(Localizator::GetTextByTag("Tutorial"), Localizator::GetTextByTag("TutorialText"), [this](bool yes) {
      // The record is looked up again because the answer can arrive after this method has
      // returned. Only a refusal marks the tutorial as completed here.
      GameResourcesData* r = Record();
      if (yes) {
        Flow().StartTutorial(r ? r->selectedFaction : dominationGame_->player.faction, Scenario::Mode::Domination);
        return;
      }
      if (r) r->tutorialCompleted = true;
      Screens().ShowDomination();
    });
  }
}

// Picks the planet to offer first: the last battle's planet if the player doesn't hold it, else
// one of its neighbours, else any available one. The result is null when none of these exists.
Planet* DominationController::GetNextPlanet() const {
  if (!dominationGame_ || !planetsMap) return nullptr;
  const int player = dominationGame_->player.faction;
  Planet* last = planetsMap->GetPlanet(dominationGame_->planet);
  Planet* home = planetsMap->GetHomePlanet(player);
  // The last battle was lost: the same planet again.
  if (last && last->faction() != player) return last;
  if (last && last->data()) {
    std::vector<Planet*> linked;
    for (int id : last->data()->connections)
      if (Planet* p = planetsMap->GetPlanet(id); p && p->faction() != player) linked.push_back(p);
    // Distance is measured from the player's home, not from the planet just won, so the offer
    // stays near home; the last planet serves only when there is no home.
    if (!linked.empty()) return GetClosetPlanet(home ? home : last, linked);
  }
  return GetClosetPlanet(home ? home : last, availablePlayersPlanets_);
}

Planet* DominationController::GetClosetPlanet(const Planet* planet, const std::vector<Planet*>& list) {
  if (list.empty()) return nullptr;
  if (!planet) return list.front();
  Planet* best = nullptr;
  float bestDistance = 0;
  for (Planet* p : list) {
    // Squared distances order the same way as real ones and save the root. On a tie the planet
    // earlier in the list stays.
    const float d = (p->position() - planet->position()).sqrMagnitude();
    if (!best || d < bestDistance) {
      best = p;
      bestDistance = d;
    }
  }
  return best;
}

void DominationController::SetPlanet(Planet* planet, bool animated) {
  if (planet == selectedPlanet_) return;
  // The old marker is cleared before the selection is overwritten; afterwards there would be no
  // pointer to it.
  if (selectedPlanet_ && selectedPlanet_->marker) selectedPlanet_->marker->SetSelect(false, -1);
  selectedPlanet_ = planet;
  if (!planet || !planet->data()) {
    Screens().SetPlanet(nullptr, -1, false);
    return;
  }
  if (planet->marker) planet->marker->SetSelect(true, dominationGame_->player.faction);
  const int difficulty = GetPlanetDifficulty(planet);
  // A planet out of the player's reach is still shown, but with difficulty -1 and marked as not
  // available.
  Screens().SetPlanet(planet->data(), difficulty, Listed(availablePlayersPlanets_, planet));
  Space().SetTarget(planet->position(), animated);
  if (animated) PlaySound(SoundManager::Sound::Select);
}

// Rates an attack from 0 to 2, or -1 for a planet the player can't attack. A home is always 2.
// Otherwise a captured planet starts at 1 and a free one at 0, and one is added when some rival
// holds more of the connected planets than the player.
int DominationController::GetPlanetDifficulty(const Planet* planet) const {
  if (!Listed(availablePlayersPlanets_, planet) || !planet->data()) return -1;
  if (planet->data()->home) return 2;
  const int player = dominationGame_->player.faction;
  std::map<int, int> linked;
  for (int id : planet->data()->connections)
    if (const Planet* p = planetsMap->GetPlanet(id); p && p->faction() >= 0) ++linked[p->faction()];
  const int own = linked.count(player) ? linked[player] : 0;
  // Rivals are compared one by one, not summed: 2 own neighbours against 2 and 2 is not
  // outnumbered, 2 against 3 is.
  const bool outnumbered =
      std::any_of(linked.begin(), linked.end(), [&](const auto& e) { return e.first != player && e.second > own; });
  const bool owned = planet->data()->captured();
  if (outnumbered) return owned ? 2 : 1;
  return owned ? 1 : 0;
}

DominationRivalController* DominationController::GetRival(int faction) {
  for (DominationRivalController& rival : rivals_)
    if (rival.faction() == faction) return &rival;
  return nullptr;
}

// Lists the planet's owner first, then its neighbours' owners, each once. The player drops out
// because GetRival finds no rival for that faction. The pointers lead into rivals_ and hold until
// the next Init.
std::vector<DominationRivalController*> DominationController::GetRivals(const Planet* planet) {
  std::vector<DominationRivalController*> list;
  auto add = [&list](DominationRivalController* rival) {
    if (rival && std::find(list.begin(), list.end(), rival) == list.end()) list.push_back(rival);
  };
  if (planet && planet->data()) {
    if (planet->faction() >= 0) add(GetRival(planet->faction()));
    for (int id : planet->data()->connections)
      if (const Planet* p = planetsMap->GetPlanet(id); p && p->faction() >= 0) add(GetRival(p->faction()));
  }
  // A free planet among free and player planets: some rival comes to fight for it.
  if (list.empty() && !rivals_.empty())
    list.push_back(&rivals_[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(rivals_.size())))]);
  // Empty only when the campaign has no rivals at all.
  return list;
}

// Every refusal comes before the first write, so a false result leaves the config and the record
// unchanged. After success starting_ blocks further calls until Init clears it.
bool DominationController::StartBattle() {
  if (starting_ || !dominationGame_) return false;
  if (!selectedPlanet_ || !Listed(availablePlayersPlanets_, selectedPlanet_)) {
    engine::Log::Warning("Campaign: no planet the player may attack is selected; no battle starts.");
    return false;
  }
  Scenario::Config* config = Config();
  if (!config) {
    engine::Log::Error("Campaign: no hand-over to the battle (no progress holder); no battle starts.");
    return false;
  }
  GameResourcesData::DominationGame& g = *dominationGame_;
  const Planet::Data& planet = *selectedPlanet_->data();
  config->player.faction = g.player.faction;
  config->player.technologies = g.player.technologies;
  config->player.resources = StartMinerals(static_cast<long long>(settings.startResources) + g.player.resources);
  config->mode = Scenario::Mode::Domination;
  config->resources = settings.maxResources;
  config->setting = planet.type;
  config->size = planet.size;
  config->difficulty = GetPlanetDifficulty(selectedPlanet_);
  // Either threshold is enough to bring pirates, and the difficulty has to be set before this line
  // reads it.
  config->pirates = config->difficulty >= settings.minPiratesDifficulty || g.progress() >= settings.minPiratesProgress;
  config->enemies.clear();
  for (const DominationRivalController* rival : GetRivals(selectedPlanet_))
    config->enemies.emplace_back(rival->faction(), StartMinerals(rival->corporation->resources), rival->technologies());
  // GetNextPlanet reads this after the battle, to offer the planet again after a defeat or to go
  // on from it after a victory.
  g.planet = planet.id;
  g.NextTurn();
  starting_ = true;
  DominationFlow* f = &Flow();
  // The callback captures the flow and not the controller, so only the flow has to last until
  // loading gets that far.
  f->ShowLoading([f] { f->LoadScene("Map"); });
  return true;
}

bool DominationController::Research(const Technology* technology) {
  // The tests run left to right: without a controller, as before Init, the request ends in the
  // error sound.
  if (!researchController_ || !researchController_->IsTechnologyAvailable(technology) ||
      !researchController_->CheckTechnology(technology)) {
    PlaySound(SoundManager::Sound::Error);
    return false;
  }
  dominationGame_->player.technologies.push_back(technology->name);
  // The name must be in the record's list before this update, and the points are read for the bar
  // only after it.
  researchController_->UpdateTechnologies();
  Screens().SetResearch(researchController_->availableResearchPoints());
  Screens().UpdateResearch();
  PlaySound(SoundManager::Sound::StartResearch);
  return true;
}

void DominationController::NextTurn() {
  if (!dominationGame_) return;
  // Without a selection the record keeps the planet of the last battle.
  if (selectedPlanet_) dominationGame_->planet = selectedPlanet_->id();
  dominationGame_->PlanetCaptured();
  dominationGame_->NextTurn();
  if (Scenario::Config* config = Config()) config->mode = Scenario::Mode::Domination;
  Flow().RestartScene();
}

void DominationController::OnDominationClosed() {
  Screens().HideDomination();
  if (selectedPlanet_ && selectedPlanet_->marker) selectedPlanet_->marker->SetSelect(false, -1);
  // Called last, when the screen is already hidden and the marker cleared.
  if (callback_) callback_();
}

void DominationController::OnResearchClosed() { Screens().ShowDomination(); }
void DominationController::OnResearchButtonClicked() { Screens().ShowResearch(); }
void DominationController::OnTouchBegan() { Space().Stop(); }
// Both axes are negated: a drag of 10 to the right hands Move an x of -10, against the finger.
void DominationController::OnTouchMoved(engine::Vector2 delta) { Space().Move(engine::Vector3(-delta.x, -delta.y, 0)); }
void DominationController::OnTouchEnded() { Space().Motion(); }
