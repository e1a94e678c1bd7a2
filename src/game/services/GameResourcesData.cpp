#include "game/services/GameResourcesData.h"

#include <algorithm>
#include <climits>
#include <set>

#include "engine/core/json.h"
#include "engine/core/json_strict.h"

void GameResourcesData::QuickGame::Vicroty() { points = std::min(points + WIN_POINTS, MAX_POINTS); }
void GameResourcesData::QuickGame::Lose() { points = std::max(points - LOSE_POINTS, 0); }

void GameResourcesData::DominationGame::Corporation::Clear() {
  resources = 0;
  research = 0;
  technologies.clear();
}

GameResourcesData::DominationGame::DominationGame(int playerFaction, const std::vector<int>& enemyFactions)
    : player(playerFaction) {
  for (int id : enemyFactions) enemies.emplace_back(id);
}

float GameResourcesData::DominationGame::progress() const {
  if (data.empty()) return 0;
  auto owned = std::count_if(data.begin(), data.end(), [this](const Planet::Data& p) { return p.faction == player.faction; });
  return static_cast<float>(owned) / static_cast<float>(data.size());
}

void GameResourcesData::DominationGame::Clear() {
  planet = 0;
  turn = 0;
  player.Clear();
  for (Corporation& e : enemies) e.Clear();
  data.clear();
}

void GameResourcesData::DominationGame::PlanetCaptured() {
  if (Planet::Data* p = GetPlanetData(planet)) p->faction = player.faction;
}

Planet::Data* GameResourcesData::DominationGame::GetPlanetData(int id) {
  for (Planet::Data& p : data)
    if (p.id == id) return &p;
  return nullptr;
}

const Planet::Data* GameResourcesData::DominationGame::GetPlanetData(int id) const {
  return const_cast<DominationGame*>(this)->GetPlanetData(id);
}

void GameResourcesData::Statistics::Update(bool victory) {
  ++games;
  if (victory) {
    ++wins;
    ++winsInRow;
  } else {
    winsInRow = 0;
  }
}

std::optional<GameResourcesData> GameResourcesData::Load(std::string_view text, std::string* problem) {
  if (problem) problem->clear();
  // No size or depth cap here: a record the game wrote itself is never refused for its size.
  auto parsed = engine::json::Parse(text);
  if (!parsed || !parsed->is_object()) {
    if (problem) *problem = parsed ? "the text is JSON but not an object" : "the text is not JSON";
    return std::nullopt;
  }
  GameResourcesData record;
  std::string fault;
  if (engine::json::ReadStrict(*parsed, record, "record", &fault)) return record;
  // Something in it is not part of the record or has the wrong type: read what can be read.
  engine::json::FromValue(*parsed, record);
  if (problem) *problem = fault;
  return record;
}

std::string GameResourcesData::Save() const { return engine::json::ToJson(*this); }

GameResourcesData::DominationGame* GameResourcesData::dominationGame() {
  if (selectedFaction < 0 || selectedFaction >= static_cast<int>(dominationGames.size())) return nullptr;
  return &dominationGames[static_cast<size_t>(selectedFaction)];
}

namespace {

class Mender {
 public:
  std::vector<std::string> lines;

  /// A value outside [lo, hi] takes the fallback (or lo when the fallback is outside too).
  void Reset(const std::string& path, int& value, int lo, int hi, int fallback) {
    if (hi < lo || (value >= lo && value <= hi)) return;
    Note(path, value, lo, hi, fallback >= lo && fallback <= hi ? fallback : lo);
  }
  /// A value outside [lo, hi] takes the nearest end.
  void Clamp(const std::string& path, int& value, int lo, int hi) {
    if (hi < lo || (value >= lo && value <= hi)) return;
    Note(path, value, lo, hi, std::clamp(value, lo, hi));
  }

 private:
  void Note(const std::string& path, int& value, int lo, int hi, int now) {
    lines.push_back(path + " was " + std::to_string(value) + ", outside " + std::to_string(lo) + ".." +
                    std::to_string(hi) + "; now " + std::to_string(now) + ".");
    value = now;
  }
};

void RepairLinks(const std::string& path, GameResourcesData::DominationGame& game, std::vector<std::string>& lines) {
  // Links name planets by id, so each id must name one planet: a planet that repeats an
  // earlier one's id takes a new one (links to the old id mean the first), never dropped.
  std::set<int> ids;
  for (const Planet::Data& p : game.data) ids.insert(p.id);
  std::set<int> taken;
  for (size_t i = 0; i < game.data.size(); ++i) {
    Planet::Data& p = game.data[i];
    if (taken.insert(p.id).second) continue;
    int fresh = *ids.rbegin() < INT_MAX ? *ids.rbegin() + 1 : 0;
    while (ids.count(fresh)) ++fresh;
    lines.push_back(path + ".data[" + std::to_string(i) + "].id " + std::to_string(p.id) +
                    " is another planet's too; now " + std::to_string(fresh) + ".");
    p.id = fresh;
    ids.insert(fresh);
    taken.insert(fresh);
  }
  for (size_t i = 0; i < game.data.size(); ++i) {
    Planet::Data& p = game.data[i];
    std::set<int> seen;
    std::vector<int> kept;
    for (int id : p.connections) {
      if (id == p.id || !ids.count(id) || !seen.insert(id).second) {
        lines.push_back(path + ".data[" + std::to_string(i) + "].connections: the link to " + std::to_string(id) +
                        (id == p.id ? " is the planet itself" : ids.count(id) ? " is listed twice" : " names no planet") +
                        "; dropped.");
        continue;
      }
      kept.push_back(id);
    }
    p.connections = std::move(kept);
  }
  // A link is stored on both planets; one stored on one side only is completed, never dropped,
  // so no part of the map is cut off.
  for (size_t i = 0; i < game.data.size(); ++i) {
    const int self = game.data[i].id;
    const std::vector<int> links = game.data[i].connections;
    for (int id : links) {
      Planet::Data* other = game.GetPlanetData(id);
      if (std::find(other->connections.begin(), other->connections.end(), self) != other->connections.end()) continue;
      other->connections.push_back(self);
      lines.push_back(path + ".data[" + std::to_string(i) + "].connections: planet " + std::to_string(id) +
                      " did not link back to planet " + std::to_string(self) + "; the link is now on both.");
    }
  }
}

}  // namespace

std::vector<std::string> GameResourcesData::Repair(const Limits& limits, const GameResourcesData& initial) {
  Mender m;
  const int lastFaction = limits.factions - 1;
  m.Reset("selectedFaction", selectedFaction, 0, lastFaction, initial.selectedFaction);
  m.Reset("customGame.corporation", customGame.corporation, 0, lastFaction, selectedFaction);
  m.Reset("customGame.mode", customGame.mode, 0, CUSTOM_MODES - 1, initial.customGame.mode);
  m.Reset("customGame.difficulty", customGame.difficulty, 0, limits.difficulties - 1, initial.customGame.difficulty);
  m.Reset("customGame.setting", customGame.setting, 0, limits.settings - 1, initial.customGame.setting);
  m.Reset("customGame.size", customGame.size, 0, limits.sizes - 1, initial.customGame.size);
  m.Clamp("quickGame.points", quickGame.points, 0, QuickGame::MAX_POINTS);

  for (size_t g = 0; g < dominationGames.size(); ++g) {
    DominationGame& game = dominationGames[g];
    const std::string path = "dominationGames[" + std::to_string(g) + "]";
    // Campaign i is faction i's; one of a faction the content no longer has is kept as it is.
    if (static_cast<int>(g) < limits.factions)
      m.Reset(path + ".player.faction", game.player.faction, 0, lastFaction, static_cast<int>(g));
    if (limits.factions > 0) {
      for (size_t e = game.enemies.size(); e-- > 0;) {
        int f = game.enemies[e].faction;
        if (f >= 0 && f < limits.factions) continue;
        m.lines.push_back(path + ".enemies[" + std::to_string(e) + "].faction " + std::to_string(f) +
                          " is no faction; that rival is dropped.");
        game.enemies.erase(game.enemies.begin() + static_cast<std::ptrdiff_t>(e));
      }
    }
    for (size_t p = 0; p < game.data.size(); ++p) {
      Planet::Data& planet = game.data[p];
      const std::string at = path + ".data[" + std::to_string(p) + "]";
      m.Clamp(at + ".type", planet.type, 0, limits.settings - 1);
      m.Clamp(at + ".size", planet.size, 0, limits.sizes - 1);
      if (limits.factions > 0) m.Reset(at + ".faction", planet.faction, -1, lastFaction, -1);
    }
    RepairLinks(path, game, m.lines);
    // The rivals take one turn per battle started; each turn takes at most one free planet, and
    // one turn still renews their budgets on a map with none left (the campaign's catch-up bound).
    const int free = static_cast<int>(
        std::count_if(game.data.begin(), game.data.end(), [](const Planet::Data& p) { return p.faction < 0; }));
    m.Clamp(path + ".turn", game.turn, 0, std::max(free, 1));
  }
  return m.lines;
}
