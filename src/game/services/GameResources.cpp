/*
 * Moves the player's progress between the data field and the preference store. Awake keeps a copy
 * of the starting record, Load replaces data with the stored one after mending it, and Save writes
 * it back. Load should run before the first Save: until it has, Save refuses to replace an
 * existing record. Stored text that the next save would lose or alter is first copied to another
 * key by SetAside.
 */
#include "game/services/GameResources.h"

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"

GameResources* GameResources::Find() { return engine::World::current().FindSingleton<GameResources>(); }

// Returns a holder in each case: a missing template, or one without the component, is logged and
// made up for with a holder on the built-in defaults.
GameResources* GameResources::Instantiate() {
  auto& world = engine::World::current();
  if (const engine::Template* t = engine::Resources::Load(TEMPLATE_NAME)) {
    engine::GameObject* root = world.Instantiate(*t);
    if (auto* holder = root->GetComponent<GameResources>()) return holder;
    engine::Log::Error("The template \"GameResources\" has no GameResources; one with the built-in defaults is added.");
    return root->AddComponent<GameResources>();
  }
  engine::Log::Error("No template \"GameResources\"; the progress holder starts from the built-in defaults.");
  return world.CreateObject(TEMPLATE_NAME)->AddComponent<GameResources>();
}

void GameResources::Awake() {
  gameObject().DontDestroyOnLoad();
  // Has to happen before Load replaces data, because Repair falls back on this copy.
  initial_ = data;
  engine::Application::paused().Add(this, &GameResources::OnApplicationPause);
  engine::Application::quitting().Add(this, &GameResources::OnApplicationQuit);
}

void GameResources::OnDestroy() {
  // Undoes the two subscriptions made in Awake, so a destroyed holder is not called on pause or
  // quit.
  engine::Application::paused().Remove(this, &GameResources::OnApplicationPause);
  engine::Application::quitting().Remove(this, &GameResources::OnApplicationQuit);
}

void GameResources::OnApplicationPause(bool paused) {
  if (paused) Save();
}

void GameResources::OnApplicationQuit() { Save(); }

bool GameResources::hasSavedData() const { return engine::Prefs::HasKey(DATA_KEY); }

bool GameResources::Load() {
  // Set before anything is read, so saving is allowed even when there is no record or it cannot be
  // read; in the latter case the text has been set aside by then.
  loaded_ = true;
  if (!hasSavedData()) return false;
  const std::string text = engine::Prefs::GetString(DATA_KEY);
  std::string problem;
  // A record can come back together with a problem, which means that it was read in part. No
  // record at all means that nothing was usable.
  std::optional<GameResourcesData> record = GameResourcesData::Load(text, &problem);
  if (!record) {
    SetAside(text, "could not be read: " + problem);
    return false;
  }
  const std::vector<std::string> mended = record->Repair(limits, initial_);
  for (const std::string& line : mended)
    engine::Log::Warning("Saved progress (\"" + std::string(DATA_KEY) + "\"): " + line);
  // What the next save would drop or change is kept as it was stored.
  if (!problem.empty())
    SetAside(text, "could not be read in full: " + problem);
  else if (!mended.empty())
    SetAside(text, "had " + std::to_string(mended.size()) + " value(s) out of range, mended as logged");
  // The only place where Load changes data, so the early returns leave it untouched.
  data = std::move(*record);
  return true;
}

void GameResources::SetAside(const std::string& text, const std::string& reason) {
  // Never over an earlier text set aside: each is kept until someone looks at it.
  std::string key = UNREADABLE_KEY;
  // Stops at the first key that is free or already holds this very text. If the plain key holds A,
  // then B goes to ".2", while setting A aside again reuses the plain key and adds no copy.
  for (int n = 2; engine::Prefs::HasKey(key) && engine::Prefs::GetString(key) != text; ++n)
    key = std::string(UNREADABLE_KEY) + "." + std::to_string(n);
  engine::Prefs::SetString(key, text);
  // Written out at once, before a later Save can replace the original.
  const bool written = engine::Prefs::Save();
  engine::Log::Error("Saved progress (\"" + std::string(DATA_KEY) + "\") " + reason + ". The stored text is kept under \"" +
                     key + "\"" + (written ? "" : " (in memory only: the preferences could not be written)") + ".");
}

bool GameResources::Save() {
  // With nothing stored there is nothing to lose, so a holder that was never loaded may save.
  if (!loaded_ && hasSavedData()) {
    // A holder that never read the stored record would write its initial record over it.
    engine::Log::Error("Progress was not saved: the stored record has not been read yet.");
    return false;
  }
  engine::Prefs::SetString(DATA_KEY, data.Save());
  if (engine::Prefs::Save()) return true;
  engine::Log::Error("Progress could not be saved; it is kept in memory and written again at the next save.");
  return false;
}

// Destroys the whole object, not just this component, and does not save first.
void GameResources::Remove() { engine::Object::Destroy(&gameObject()); }
