// The menu's game modes: each turns a choice into the hand-over configuration
// of the progress holder and loads the battle through the loading screen. A
// controller hands one start over and ignores every later one until the scene
// changes, so a second tap while the screen fades out starts nothing.
#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"

#include <functional>

class CustomGameScreen;
class GameController;
class LoadingScreen;

class QuickGameController : public engine::Component {
 public:
  struct Level {
    std::vector<int> sizes;         ///< map size indices
    std::vector<int> participants;  ///< numbers of enemies
    std::vector<int> difficulties;  ///< bot difficulty levels
    int randomSize() const;
    int randomParticipants() const;
    int randomDifficulty() const;
    template <class V> void Fields(V& v) {
      v("sizes", sizes);
      v("participants", participants);
      v("difficulties", difficulties);
    }
  };

  engine::Ref<GameController> controller;
  engine::Ref<LoadingScreen> loadingScreen;
  int startResources = 100;
  int maxResources = 5000;
  int minPiratesDifficulty = 1;
  /// The battle settings a quick game may use.
  std::vector<int> settings;
  /// From the lowest rank to the highest.
  std::vector<Level> levels;

  /// The level the stored points choose: progress times (levels - 1), halves to even.
  int LevelIndex() const;
  /// Sets the quick battle up for the player's faction and loads it.
  void Init(int factionId);
  /// A start has been handed to the loading screen.
  bool started() const { return started_; }

 private:
  bool started_ = false;
};

class CustomGameController : public engine::Component {
 public:
  engine::Ref<GameController> controller;
  engine::Ref<CustomGameScreen> customGameScreen;
  engine::Ref<LoadingScreen> loadingScreen;
  int mapSizes = 3;
  int mapTypes = 2;
  int startResources = 100;
  int maxResources = 5000;
  int minPiratesDifficulty = 1;

  /// Shows the screen with the stored choices; the callback runs when the screen is closed.
  void Init(std::function<void()> callback);
  /// The planet one step on (delta -1 or +1): through the sizes, then on to the next type.
  void StepPlanet(int delta);
  /// Sets the battle up from the stored choices and loads it.
  void StartGame();
  bool started() const { return started_; }

 protected:
  void Start() override;

 private:
  std::function<void()> callback_;
  bool started_ = false;
};

class TutorialGameController : public engine::Component {
 public:
  engine::Ref<GameController> controller;
  engine::Ref<LoadingScreen> loadingScreen;
  int startResources = 150;
  int maxResources = 1000;
  int setting = 0;

  /// The fixed training battle; mode is the caller's, so the menu knows where to come back to.
  void Init(int factionId, int mode);
  bool started() const { return started_; }

 private:
  bool started_ = false;
};

/// The modes' authored settings (content/game/game_modes.json).
struct GameModesData {
  struct Quick {
    int startResources = 100, maxResources = 5000, minPiratesDifficulty = 1;
    std::vector<int> settings;
    std::vector<QuickGameController::Level> levels;
    template <class V> void Fields(V& v);
  } quickGame;
  struct Tutorial {
    int startResources = 150, maxResources = 1000, setting = 0;
    template <class V> void Fields(V& v);
  } tutorial;
  template <class V> void Fields(V& v) {
    v("quickGame", quickGame);
    v("tutorial", tutorial);
  }
};

/// Reads and checks the modes' settings: every level has sizes, participants and difficulties within
/// the content's counts and at most factions - 1 enemies, and the settings offer at least two values.
bool ParseGameModes(const std::string& text, const std::string& source, GameModesData& out, std::string* error);
/// The authored file, read once; the built-in defaults (with a logged reason) when it cannot be used.
const GameModesData& GameModes();
