// The persistent holder of the player's progress and of the set-up handed to
// the next battle. One lives from the first menu to the end of the run, kept
// across scene loads; a battle scene started on its own has none.
//
// The record is stored as one JSON text under DATA_KEY in the preference
// store, whose writes are atomic. It is read once (Load) and written on pause,
// on quit and right after the end of a battle is recorded, so a crash loses
// at most the changes since. Nothing stored is ever thrown away: a stored text
// that cannot be read is kept under UNREADABLE_KEY before the first save can
// replace it, and a readable one has its out-of-range indices mended while
// everything else is kept (and the text as stored is kept there too, since the
// next save writes the mended record).
#pragma once

#include "battle/scenario/Scenario.h"
#include "engine/core/object.h"
#include "game/services/GameResourcesData.h"

class GameResources : public engine::Component {
 public:
  static constexpr const char* DATA_KEY = "game.resources.data";
  /// Where a stored record that could not be read in full, or had to be mended, is kept as it was
  /// stored (".2", ".3"... when that holds another).
  static constexpr const char* UNREADABLE_KEY = "game.resources.data.unreadable";
  static constexpr const char* TEMPLATE_NAME = "GameResources";

  /// The saved progress; the template's initial record until Load replaces it.
  GameResourcesData data;
  /// The set-up of the next battle; never saved.
  Scenario::Config gameConfig;
  /// What the indices of a loaded record are checked against (from the content).
  GameResourcesData::Limits limits;

  /// The cached holder, else the first one in the scene (then cached); null when there is none.
  static GameResources* Find();
  /// A new holder from the template "GameResources" (not cached: the next Find finds it).
  static GameResources* Instantiate();

  /// Reads the stored record into data; false, with data left as it was, when there is none or it
  /// could not be read.
  bool Load();
  bool hasSavedData() const;
  /// Stores the record and writes the preference store to disk; false (and logged) when the write
  /// failed, in which case the next Save writes again. The player's controller calls it right after
  /// it records a battle's result.
  bool Save();
  void Remove();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnApplicationPause(bool paused);
  void OnApplicationQuit();
  void SetAside(const std::string& text, const std::string& reason);

  /// The record the template started with: the fallback of fields that cannot be mended.
  GameResourcesData initial_;
  /// Load ran: until then a stored record is never overwritten.
  bool loaded_ = false;
};
