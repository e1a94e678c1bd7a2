// Texts by tag: what comes back when a text is missing, the language choice
// and its preference, and plain "{0}" filling.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "game/services/Localizator.h"

using namespace engine;

namespace {

// Checks text lookup by tag, where the language index picks an entry from a tag's list of texts
// and a missing entry gives back the tag itself. The fixture registers a template holding a small
// two-language table; the first static lookup in a world builds a localiser from it and applies
// the stored language. A test must therefore set the language preference before its first lookup,
// and makes its own World to get a new localiser. The preference store and the log sink are shared
// beyond the fixture, so both are reset around each test.
class LocalizatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::Store().Open({});
    // Texts are listed in language order, English at 0 and Russian at 1. "Defeat" stops after
    // English, which is the gap used by the fallback and missing-text tests.
    table.categories = {{"Battle", false, {{"Victory", false, {"Victory", "Победа"}}, {"Defeat", false, {"Defeat"}}}},
                        {"Factions", false, {{"Helix", false, {"Helix", "Хеликс"}}}}};
    Resources::Add(&templ);
    old = Log::SetSink([this](Log::Level, const std::string& m) { messages.push_back(m); });
  }
  void TearDown() override {
    Resources::Remove(Localizator::TEMPLATE_NAME);
    Prefs::Store().Open({});
    Log::SetSink(old);
  }

  LocalizatorData table;
  // The localiser receives a pointer to the fixture's table, not a copy, so the table has to
  // outlive it.
  Template templ{Localizator::TEMPLATE_NAME, [this](GameObject& root) {
                   auto* l = root.AddComponent<Localizator>();
                   l->data = &table;
                   l->languages = {{"English", 0}, {"Русский", 1}};
                 }};
  std::vector<std::string> messages;
  Log::Sink old;
};

TEST_F(LocalizatorTest, TheFirstLookupMakesTheLocaliserAndItOutlivesScenes) {
  World world;
  world.RegisterScene("Main", [](World&) {});
  world.RegisterScene("Map", [](World&) {});
  world.LoadSceneNow("Main");
  EXPECT_EQ(Localizator::GetTextByTag("Victory"), "Victory");
  Localizator* made = Localizator::Find();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject().name(), "Localizator");
  world.LoadSceneNow("Map");
  EXPECT_EQ(Localizator::Find(), made);
}

TEST_F(LocalizatorTest, WhatCannotBeTranslatedComesBackAsItsTag) {
  World world;
  // Set before the first lookup, because that is when the stored choice is applied.
  Prefs::SetInt(Localizator::LANGUAGE_KEY, 1);
  EXPECT_EQ(Localizator::GetTextByTag("Victory"), "Победа");
  EXPECT_EQ(Localizator::GetTextByTag("Defeat"), "Defeat");  // only an English text: the tag, not the English
  EXPECT_EQ(Localizator::GetTextByTag("Surrender"), "Surrender");
  EXPECT_EQ(Localizator::GetTextByTag(""), "");
}

// Uses no fixture, so no template is registered and Find has nothing to build from. Lookups still
// have to work and give back the tag.
TEST(LocalizatorWithoutTemplate, WithNoLocaliserEveryTagIsItsOwnText) {
  World world;
  EXPECT_EQ(Localizator::Find(), nullptr);
  EXPECT_EQ(Localizator::GetTextByTag("Victory"), "Victory");
  Localizator::SetLocation(1);  // nothing to set
}

TEST_F(LocalizatorTest, SetLanguageAcceptsOnlyAnotherKnownLanguageAndStoresIt) {
  World world;
  Localizator* l = Localizator::Find();
  ASSERT_NE(l, nullptr);
  // Choosing the current language counts as no change: it returns false and stores nothing. Of the
  // other refused values, 2 is one past the last index and -1 is below the first.
  EXPECT_FALSE(l->SetLanguage(0));  // already English
  EXPECT_FALSE(Prefs::HasKey(Localizator::LANGUAGE_KEY));
  EXPECT_FALSE(l->SetLanguage(2));
  EXPECT_FALSE(l->SetLanguage(-1));
  EXPECT_FALSE(Prefs::HasKey(Localizator::LANGUAGE_KEY));
  EXPECT_EQ(l->language(), 0);
  EXPECT_TRUE(l->SetLanguage(1));
  EXPECT_EQ(Prefs::GetInt(Localizator::LANGUAGE_KEY), 1);
  EXPECT_EQ(l->GetValueByTag("Helix"), "Хеликс");
}

TEST_F(LocalizatorTest, TheStoredLanguageIsUsedAtTheNextRunsFirstLookup) {
  {
    // The first localiser ends with this world, so only the preference store can carry the choice
    // into the next one.
    World run;
    ASSERT_TRUE(Localizator::Find()->SetLanguage(1));
  }
  World next;
  EXPECT_EQ(Localizator::GetTextByTag("Victory"), "Победа");
}

TEST_F(LocalizatorTest, AStoredLanguageTheGameLacksMeansEnglish) {
  // One value below the range, one just past the end and one far outside. The world is created
  // inside the loop so that each value meets a localiser that has not yet read the preference.
  for (int stored : {-1, 2, 1000}) {
    SCOPED_TRACE(stored);
    World world;
    Prefs::SetInt(Localizator::LANGUAGE_KEY, stored);
    EXPECT_EQ(Localizator::GetTextByTag("Victory"), "Victory");
    EXPECT_EQ(Localizator::Find()->language(), 0);
  }
}

TEST_F(LocalizatorTest, SetLocationChangesThisRunOnly) {
  World world;
  // Takes effect on the next lookup like SetLanguage, but leaves the preference untouched, so a
  // later run keeps the earlier choice.
  Localizator::SetLocation(1);
  EXPECT_EQ(Localizator::GetTextByTag("Victory"), "Победа");
  EXPECT_FALSE(Prefs::HasKey(Localizator::LANGUAGE_KEY));
  Localizator::SetLocation(-3);  // out of every list: tags, never a crash
  EXPECT_EQ(Localizator::GetTextByTag("Victory"), "Victory");
}

TEST_F(LocalizatorTest, AHandPlacedLocaliserIsUsedAndRead) {
  World world;
  Prefs::SetInt(Localizator::LANGUAGE_KEY, 1);
  // A localiser already in the world takes precedence over the template, so no object named
  // "Localizator" appears. Its table and languages are filled in before the first lookup, and the
  // stored language 1 applies to it as well.
  auto* placed = world.CreateObject("Texts")->AddComponent<Localizator>();
  placed->data = &table;
  placed->languages = {{"English", 0}, {"Русский", 1}};
  EXPECT_EQ(Localizator::Find(), placed);
  EXPECT_EQ(Localizator::GetTextByTag("Helix"), "Хеликс");
  EXPECT_EQ(world.Find("Localizator"), nullptr);
}

TEST_F(LocalizatorTest, AuthoringAidsListMissingTextsAndEveryTag) {
  // Works on the table alone, with no world or localiser. Only "Defeat" lacks a second text, so
  // exactly one message is expected, giving category and tag.
  table.CheckMissingFields();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Battle->Defeat");
  messages.clear();
  // The whole table goes into a single message: for each entry the name, the name in quotes and a
  // blank line. Category names are left out.
  table.Print();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Victory\n\"Victory\"\n\nDefeat\n\"Defeat\"\n\nHelix\n\"Helix\"\n\n");
}

TEST(LocalizatorFormat, FillsNumberedPlacesByPlainReplacement) {
  struct Case {
    const char* pattern;
    std::vector<std::string> args;
    const char* out;
  };
  // Places may repeat or come out of order: "{1} {0} {1}" with a and b gives "b a b". A place
  // without an argument, such as {2} when there is one argument, stays as written, as do stray
  // braces and percent signs.
  const Case cases[] = {
      {"{0}Description", {"Helix"}, "HelixDescription"},
      {"{0}->{1}", {"Battle", "Defeat"}, "Battle->Defeat"},
      {"{1} {0} {1}", {"a", "b"}, "b a b"},
      {"{0}", {"{1}%s%n{0}"}, "{1}%s%n{0}"},  // an argument is never read as a pattern
      {"{2} {x} {} {", {"a"}, "{2} {x} {} {"},
      {"%d {0}", {"5"}, "%d 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    std::vector<std::string_view> views(c.args.begin(), c.args.end());
    // The arguments are passed as a braced list, whose length is fixed when compiling, so each
    // count needs its own branch. A count other than 1 or 2 is formatted with no arguments; a case
    // with three would need another branch. The views point into the case's own strings, which
    // outlive the call.
    std::string out = c.args.size() == 1   ? Localizator::Format(c.pattern, {views[0]})
                      : c.args.size() == 2 ? Localizator::Format(c.pattern, {views[0], views[1]})
                                           : Localizator::Format(c.pattern, {});
    EXPECT_EQ(out, c.out);
  }
}

}  // namespace
