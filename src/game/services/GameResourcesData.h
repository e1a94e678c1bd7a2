// The player's saved progress: the chosen corporation, the tutorial and rating
// flags, the quick-game rank, the last custom-game choices, one campaign per
// corporation with its whole planets map, and the battle counts.
//
// The stored form is the compact JSON of the fields below, in their order; a
// member missing from a stored text keeps its default, so every nested record
// is present after loading. Indices that the menus and the campaign use are
// checked after loading (Repair) against the limits of the authored content.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"
#include "campaign/Planet.h"

class GameResourcesData {
 public:
  struct QuickGame {
    static constexpr int MAX_POINTS = 16;
    static constexpr int WIN_POINTS = 2;
    static constexpr int LOSE_POINTS = 1;
    /// The environment setting of the last quick game; the next one draws another.
    int setting = 0;
    /// Rank points, 0 to MAX_POINTS.
    int points = 0;

    /// points / MAX_POINTS: 0 to 1, picks the quick game's level.
    float progress() const { return static_cast<float>(points) / MAX_POINTS; }
    void Vicroty();
    void Lose();
    template <class V> void Fields(V& v) {
      constexpr auto O = engine::json::Optional();
      v("setting", setting, O); v("points", points, O);
    }
  };

  struct CustomGame {
    /// Faction id, kept equal to selectedFaction.
    int corporation = 0;
    /// Mode tab: 0 one opponent, 1 two opponents, 2 two opponents in one team.
    int mode = 0;
    int difficulty = 0;
    /// Planet type: the battle's environment setting.
    int setting = 0;
    /// Planet size: the battle map's size index.
    int size = 0;
    template <class V> void Fields(V& v) {
      constexpr auto O = engine::json::Optional();
      v("corporation", corporation, O); v("mode", mode, O); v("difficulty", difficulty, O); v("setting", setting, O);
      v("size", size, O);
    }
  };

  /// One corporation's campaign.
  struct DominationGame {
    struct Corporation {
      int faction = 0;
      /// Researched (player) or bought (rival) technology names, in the order they were added.
      std::vector<std::string> technologies;
      int resources = 0;
      int research = 0;

      Corporation() = default;
      explicit Corporation(int faction_) : faction(faction_) {}
      void Clear();
      template <class V> void Fields(V& v) {
        constexpr auto O = engine::json::Optional();
        v("faction", faction, O); v("technologies", technologies, O); v("resources", resources, O); v("research", research, O);
      }
    };

    /// Id of the planet of the last campaign battle started.
    int planet = 0;
    /// Battles started since the rivals last moved.
    int turn = 0;
    Corporation player;
    /// One rival per other faction, in faction order.
    std::vector<Corporation> enemies;
    /// The planets map; empty until the campaign is first shown.
    std::vector<Planet::Data> data;

    DominationGame() = default;
    DominationGame(int playerFaction, const std::vector<int>& enemyFactions);

    /// The share of planets the player owns; 0 for an empty map.
    float progress() const;
    /// Starts the campaign anew: no planets, no turns, every corporation cleared (faction ids kept).
    void Clear();
    void NextTurn() { ++turn; }
    /// The planet of the last battle becomes the player's; nothing when no planet has that id.
    void PlanetCaptured();
    /// The first planet with that id; null when none.
    Planet::Data* GetPlanetData(int id);
    const Planet::Data* GetPlanetData(int id) const;

    template <class V> void Fields(V& v) {
      constexpr auto O = engine::json::Optional();
      v("planet", planet, O); v("turn", turn, O); v("player", player, O); v("enemies", enemies, O); v("data", data, O);
    }
  };

  struct Statistics {
    /// Finished battles other than the tutorial.
    int games = 0;
    int wins = 0;
    /// Victories since the last defeat.
    int winsInRow = 0;
    void Update(bool victory);
    template <class V> void Fields(V& v) {
      constexpr auto O = engine::json::Optional();
      v("games", games, O); v("wins", wins, O); v("winsInRow", winsInRow, O);
    }
  };

  /// How many of each choice the content offers; what the indices of a loaded record must stay below.
  /// A limit of 0 is unknown and leaves its fields unchecked.
  struct Limits {
    int factions = 0;
    int sizes = 0;
    int settings = 0;
    int difficulties = 0;
  };
  static constexpr int CUSTOM_MODES = 3;

  int selectedFaction = 0;
  bool tutorialCompleted = false;
  bool appRateCompleted = false;
  QuickGame quickGame;
  CustomGame customGame;
  /// Entry i is the campaign of the faction with id i.
  std::vector<DominationGame> dominationGames;
  Statistics statistics;

  /// The record in a stored text; nullopt when the text is not a JSON object. Members of the wrong
  /// type or unknown to the record are ignored (their defaults stay), and *problem then says which.
  static std::optional<GameResourcesData> Load(std::string_view text, std::string* problem = nullptr);
  /// The stored text: compact JSON.
  std::string Save() const;
  /// The selected corporation's campaign; null when there is none for it.
  DominationGame* dominationGame();

  /// Puts every index the menus and the campaign use back in range: a field that cannot be mended
  /// by itself takes its value in `initial`. Returns one line per change, naming the field.
  std::vector<std::string> Repair(const Limits& limits, const GameResourcesData& initial);

  /// Every member may be missing from a stored text and then keeps its default.
  template <class V> void Fields(V& v) {
    constexpr auto O = engine::json::Optional();
    v("selectedFaction", selectedFaction, O); v("tutorialCompleted", tutorialCompleted, O);
    v("appRateCompleted", appRateCompleted, O); v("quickGame", quickGame, O); v("customGame", customGame, O);
    v("dominationGames", dominationGames, O); v("statistics", statistics, O);
  }
};
