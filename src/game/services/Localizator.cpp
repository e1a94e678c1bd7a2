/*
 * Turns tags into texts in the current language. The static lookup goes through Find, which takes
 * the world's localiser or builds one from the template and sees that Init has run before handing
 * it out. Init settles the language and indexes the table by tag, and GetValueByTag reads only
 * that index. A language id doubles as the position of its text in each tag's list, so ids and
 * text order must agree.
 */
#include "game/services/Localizator.h"

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"

void LocalizatorData::CheckMissingFields() const {
  for (const Category& c : categories)
    for (const Field& f : c.fields)
      if (f.values.size() < labels.size()) engine::Log::Warning(Localizator::Format("{0}->{1}", {c.name, f.tag}));
}

void LocalizatorData::Print() const {
  std::string entry;
  for (const Category& c : categories)
    for (const Field& f : c.fields)
      entry += Localizator::Format("{0}\n\"{1}\"\n\n", {f.tag, f.values.empty() ? std::string_view{} : f.values[0]});
  engine::Log::Info(entry);
}

Localizator* Localizator::Find() {
  auto& world = engine::World::current();
  if (Localizator* found = world.FindSingleton<Localizator>()) {
    // One placed in a scene by hand is used as found, read once if nobody has.
    if (!found->initialised_) found->Init();
    return found;
  }
  const engine::Template* t = engine::Resources::Load(TEMPLATE_NAME);
  if (!t) return nullptr;
  if (!world.Instantiate(*t)->GetComponent<Localizator>()) {
    engine::Log::Error("The template \"Localizator\" has no Localizator; texts are shown by their tags.");
    return nullptr;
  }
  // Asks the world again, so the caller gets the same object that later calls will find.
  Localizator* made = world.FindSingleton<Localizator>();
  if (made && !made->initialised_) made->Init();
  return made;
}

void Localizator::Awake() { gameObject().DontDestroyOnLoad(); }

bool Localizator::HasLanguage(int id) const {
  for (const Language& l : languages)
    if (l.id == id) return true;
  return false;
}

void Localizator::Init() {
  initialised_ = true;
  const int stored = engine::Prefs::GetInt(LANGUAGE_KEY, DEFAULT_LANGUAGE);
  // With languages 0 and 1, a stored 5 gives 0 and a warning; the preference itself is not
  // rewritten here.
  language_ = HasLanguage(stored) ? stored : DEFAULT_LANGUAGE;
  if (language_ != stored)
    engine::Log::Warning("The stored language " + std::to_string(stored) + " (\"" + LANGUAGE_KEY +
                         "\") is none the game has; using " + std::to_string(DEFAULT_LANGUAGE) + ".");
  // The map holds pointers into the table's own lists, so the table must neither go away nor have
  // its fields moved while the map is in use. Without a table the map stays empty and every tag
  // comes back unchanged.
  dataMap_.clear();
  if (!data) return;
  // A tag listed twice keeps its first texts (the table's loader reports the second).
  for (const LocalizatorData::Category& c : data->categories)
    for (const LocalizatorData::Field& f : c.fields) dataMap_.emplace(f.tag, &f.values);
}

std::string Localizator::GetTextByTag(std::string_view tag) {
  Localizator* l = Find();
  return l ? l->GetValueByTag(tag) : std::string(tag);
}

std::string Localizator::GetValueByTag(std::string_view tag) const {
  auto it = dataMap_.find(tag);
  // SetLocation stores its value unchecked, so the range is tested here: with two texts, language
  // 2 yields the tag.
  if (it == dataMap_.end() || language_ < 0 || static_cast<size_t>(language_) >= it->second->size())
    return std::string(tag);
  return (*it->second)[static_cast<size_t>(language_)];
}

bool Localizator::SetLanguage(int id) {
  if (id == language_ || !HasLanguage(id)) return false;
  language_ = id;
  engine::Prefs::SetInt(LANGUAGE_KEY, id);
  return true;
}

void Localizator::SetLocation(int value) {
  if (Localizator* l = Find()) l->language_ = value;
}

std::string Localizator::Format(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(pattern.size());
  size_t i = 0;
  while (i < pattern.size()) {
    if (pattern[i] == '{') {
      size_t close = pattern.find('}', i + 1);
      // At most three digits fit between the braces, which keeps n small; "{}" is copied as plain
      // text.
      if (close != std::string_view::npos && close > i + 1 && close - i <= 4) {
        size_t n = 0;
        bool digits = true;
        for (size_t k = i + 1; k < close; ++k) {
          if (pattern[k] < '0' || pattern[k] > '9') digits = false;
          else n = n * 10 + static_cast<size_t>(pattern[k] - '0');
        }
        // An index with no argument, such as "{2}" with two given, is copied unchanged.
        if (digits && n < args.size()) {
          out += *(args.begin() + n);
          i = close + 1;
          continue;
        }
      }
    }
    out += pattern[i++];
  }
  return out;
}
