// Texts by tag in the player's language. Every text the game shows through the
// localiser is looked up by a tag (a fixed word such as "Victory", a faction's
// or technology's name, or that name followed by "Description"); whatever it
// cannot translate comes back unchanged, so a missing entry shows its tag and
// nothing fails. Languages: 0 English, 1 Russian; the choice is a preference.
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/object.h"

/// The table: every tag with one text per language, grouped in categories for editing.
struct LocalizatorData {
  struct Field {
    std::string tag;
    bool foldout = false;  // editor display only
    /// One text per language, in label order.
    std::vector<std::string> values;
    template <class V> void Fields(V& v) {
      v("tag", tag); v("foldout", foldout, engine::json::Optional()); v("values", values);
    }
  };
  struct Category {
    std::string name;
    bool foldout = false;  // editor display only
    std::vector<Field> fields;
    template <class V> void Fields(V& v) {
      v("name", name); v("foldout", foldout, engine::json::Optional()); v("fields", fields);
    }
  };

  /// One label per language, in language order; their count is the number of texts every tag should have.
  std::vector<std::string> labels{"Eng :", "Rus :"};
  std::vector<Category> categories;

  /// Logs "category->tag" for every field with fewer texts than there are labels.
  void CheckMissingFields() const;
  /// Logs every field as its tag and its first text, in one entry.
  void Print() const;

  template <class V> void Fields(V& v) { v("labels", labels, engine::json::Items(1)); v("categories", categories); }
};

class Localizator : public engine::Component {
 public:
  struct Language {
    std::string tag;
    int id = 0;
    template <class V> void Fields(V& v) { v("tag", tag); v("id", id, engine::json::AtLeast(0)); }
  };

  static constexpr const char* LANGUAGE_KEY = "localizator.language";
  static constexpr int DEFAULT_LANGUAGE = 0;
  static constexpr const char* TEMPLATE_NAME = "Localizator";

  /// The table, a shared asset that outlives the localiser.
  const LocalizatorData* data = nullptr;
  /// The languages SetLanguage accepts.
  std::vector<Language> languages;

  int language() const { return language_; }

  /// The cached localiser; else the first in the scene (cached, and initialised unless it was);
  /// else a new one from the template "Localizator", cached and initialised. Null when there is neither.
  static Localizator* Find();
  /// Reads the language preference (an id the languages lack means DEFAULT_LANGUAGE) and builds
  /// the tag map from the table.
  void Init();
  /// The current language's text for the tag; the tag itself when there is no localiser.
  static std::string GetTextByTag(std::string_view tag);
  /// The tag itself when it is not in the table or has no text in the current language.
  std::string GetValueByTag(std::string_view tag) const;
  /// Switches to a language of `languages` and stores the choice; false when it is the current
  /// language or not one of them.
  bool SetLanguage(int id);
  /// Sets the found localiser's language for this run only; nothing when there is none.
  static void SetLocation(int value);

  /// The pattern with "{0}", "{1}"... replaced by the arguments: plain replacement in one pass,
  /// never a format string, so braces in an argument stay as they are.
  static std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args);

 protected:
  void Awake() override;

 private:
  bool HasLanguage(int id) const;

  int language_ = DEFAULT_LANGUAGE;
  bool initialised_ = false;
  std::map<std::string, const std::vector<std::string>*, std::less<>> dataMap_;
};
