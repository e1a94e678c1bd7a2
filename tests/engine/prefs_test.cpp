// The preference store keeps the player's settings and progress: it must
// survive a crash mid-write and a corrupt file without losing the rest.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/prefs.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("ironfield-prefs-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    file = dir / "sub" / "prefs.json";
    old = Log::SetSink([this](Log::Level, const std::string& m) { messages.push_back(m); });
  }
  void TearDown() override {
    Log::SetSink(old);
    fs::remove_all(dir);
  }
  static void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  fs::path dir, file;
  std::vector<std::string> messages;
  Log::Sink old;
};

TEST_F(PrefsTest, ValuesSurviveSaveAndReopenWithTheirTypes) {
  PreferenceStore a;
  ASSERT_TRUE(a.Open(file));
  a.SetInt("game.sound", 0);
  a.SetFloat("game.zoom", 0.5f);
  a.SetFloat("whole", 2.0f);
  a.SetString("game.resources.data", R"({"games":3,"name":"Ünïcode ключ"})");
  ASSERT_TRUE(a.Save());
  EXPECT_FALSE(a.dirty());

  PreferenceStore b;
  ASSERT_TRUE(b.Open(file));
  EXPECT_EQ(b.GetInt("game.sound", 1), 0);
  EXPECT_FLOAT_EQ(b.GetFloat("game.zoom"), 0.5f);
  EXPECT_FLOAT_EQ(b.GetFloat("whole"), 2.0f);  // a whole float stays a float
  EXPECT_EQ(b.GetString("game.resources.data"), R"({"games":3,"name":"Ünïcode ключ"})");
  EXPECT_EQ(b.GetInt("game.zoom", 7), 7);  // wrong type gives the default
  EXPECT_EQ(b.GetInt("missing", 3), 3);
  EXPECT_TRUE(b.HasKey("game.sound"));
  b.DeleteKey("game.sound");
  EXPECT_FALSE(b.HasKey("game.sound"));
  b.DeleteAll();
  EXPECT_FALSE(b.HasKey("game.zoom"));
}

TEST_F(PrefsTest, ACrashMidWriteLeavesThePreviousFileWhole) {
  PreferenceStore a;
  a.Open(file);
  a.SetInt("games", 10);
  ASSERT_TRUE(a.Save());
  // A crash during the next save leaves a half-written temporary beside the real file.
  Write(fs::path(file.string() + ".tmp"), R"({"games":11,"tru)");
  PreferenceStore b;
  ASSERT_TRUE(b.Open(file));
  EXPECT_EQ(b.GetInt("games"), 10);
  // And the next save replaces both cleanly.
  b.SetInt("games", 12);
  ASSERT_TRUE(b.Save());
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
  PreferenceStore c;
  c.Open(file);
  EXPECT_EQ(c.GetInt("games"), 12);
}

TEST_F(PrefsTest, ACorruptFileIsSetAsideAndTheStoreStartsEmpty) {
  Write(file, "{\"games\": 4, \"name\": \"tr");
  PreferenceStore a;
  EXPECT_FALSE(a.Open(file));
  EXPECT_FALSE(a.HasKey("games"));
  EXPECT_TRUE(fs::exists(file.string() + ".corrupt"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("set aside"), std::string::npos);
  a.SetInt("games", 1);
  ASSERT_TRUE(a.Save());
  PreferenceStore b;
  EXPECT_TRUE(b.Open(file));
  EXPECT_EQ(b.GetInt("games"), 1);
}

TEST_F(PrefsTest, AStoreWithoutAFileStaysInMemory) {
  PreferenceStore a;
  a.SetInt("x", 1);
  EXPECT_TRUE(a.Save());
  EXPECT_EQ(a.GetInt("x"), 1);
  EXPECT_FALSE(fs::exists(dir));
}

}  // namespace
