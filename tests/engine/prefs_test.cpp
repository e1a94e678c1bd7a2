// The preference store keeps the player's settings and progress: it must
// survive a crash mid-write and a corrupt file without losing the rest.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/prefs.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Runs preference stores against real files in a temporary folder and checks both what they return
// and what is left on disk. A test typically writes a file or saves one store, then opens another
// on the same path, so that values can only have come from the file. The fixture gives each test
// its own folder and collects log messages, which Said searches, because a refused or altered
// value must also be reported. Open returning false has two outcomes that the tests keep apart: a
// corrupt file moved aside, after which saving works, and a path left alone, after which the store
// stays in memory.
class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests that run at the same time out of each other's
    // folders.
    dir = fs::temp_directory_path() / ("ironfield-prefs-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    // The folder sub does not exist yet, so a first Save has to create it, and Open has to accept
    // a path with nothing there.
    file = dir / "sub" / "prefs.json";
    // The sink captures this fixture, so TearDown must put the old one back before the fixture is
    // destroyed.
    old = Log::SetSink([this](Log::Level, const std::string& m) { messages.push_back(m); });
  }
  void TearDown() override {
    Log::SetSink(old);
    fs::remove_all(dir);
  }
  static void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before a store opens it.
    std::ofstream(p, std::ios::binary) << text;
  }
  // A file that cannot be opened reads as an empty string, not as an error.
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool Said(const std::string& part) const {
    for (const auto& m : messages)
      if (m.find(part) != std::string::npos) return true;
    return false;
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
  // Open must read only the real file: the temporary holds 11 and is cut off, so neither a wrong
  // value nor a parse error may come from it.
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
  // False reports the lost contents, but the store stays usable: the bad file has been moved away,
  // so the Save below has a free path.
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
  // A store that was never given a path counts saving as a success with nothing to do, unlike one
  // whose Open refused its path, where Save returns false.
  EXPECT_TRUE(a.Save());
  EXPECT_EQ(a.GetInt("x"), 1);
  EXPECT_FALSE(fs::exists(dir));
}

// Whatever stands at the path that is no readable file is reported at once and
// left as it is; the store runs in memory and never writes over it.
TEST_F(PrefsTest, APathThatIsNoReadableFileIsReportedAndLeftAlone) {
  struct Case {
    const char* name;
    std::function<fs::path(const fs::path& dir)> make;  // the path the store is given
    const char* reason;
  };
  // Reading a FIFO can wait forever for a writer and /dev/zero has no end, so the kind of file
  // must be checked before reading. The links show that the target's kind counts, not the link's.
  const Case cases[] = {
      {"a FIFO", [](const fs::path& d) { fs::create_directories(d); ::mkfifo((d / "prefs.json").c_str(), 0600); return d / "prefs.json"; },
       "is not a regular file"},
      {"a link to a FIFO",
       [](const fs::path& d) {
         fs::create_directories(d);
         ::mkfifo((d / "pipe").c_str(), 0600);
         fs::create_symlink(d / "pipe", d / "prefs.json");
         return d / "prefs.json";
       },
       "is not a regular file"},
      {"a link to a device",
       [](const fs::path& d) { fs::create_directories(d); fs::create_symlink("/dev/zero", d / "prefs.json"); return d / "prefs.json"; },
       "is not a regular file"},
      {"a folder", [](const fs::path& d) { fs::create_directories(d / "prefs.json"); return d / "prefs.json"; }, "is a folder"},
      {"a parent that is a file",
       [](const fs::path& d) { Write(d / "parent", "x"); return d / "parent" / "prefs.json"; }, "cannot be reached"},
      {"a file past the cap",
       [](const fs::path& d) {
         Write(d / "prefs.json", "{}");
         // Growing the file to one byte past the cap makes it the smallest size that must be
         // refused.
         fs::resize_file(d / "prefs.json", PreferenceStore::MAX_FILE_BYTES + 1);
         return d / "prefs.json";
       },
       "is larger than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A folder for each case, since most of them put a different thing under the same name,
    // prefs.json.
    const fs::path here = dir / c.name;
    const fs::path path = c.make(here);
    // Without this, Said could find a message left by an earlier case.
    messages.clear();
    PreferenceStore store;
    EXPECT_FALSE(store.Open(path));
    EXPECT_TRUE(store.inMemoryOnly());
    EXPECT_TRUE(Said(c.reason)) << (messages.empty() ? "nothing said" : messages.back());
    EXPECT_TRUE(Said("leaves the file as it is"));
    store.SetInt("games", 3);
    EXPECT_EQ(store.GetInt("games"), 3);  // in memory
    EXPECT_FALSE(store.Save());           // and never written
    EXPECT_FALSE(fs::exists(fs::path(path.string() + ".tmp")));
    EXPECT_FALSE(fs::exists(fs::path(path.string() + ".corrupt")));
  }
  if (::geteuid() != 0) {  // permissions bite only for an ordinary user
    Write(dir / "locked" / "prefs.json", R"({"games":7})");
    ::chmod((dir / "locked" / "prefs.json").c_str(), 0);
    PreferenceStore store;
    EXPECT_FALSE(store.Open(dir / "locked" / "prefs.json"));
    EXPECT_TRUE(store.inMemoryOnly());
    ::chmod((dir / "locked" / "prefs.json").c_str(), 0600);
    // The mode has to be restored first; otherwise Read would return an empty string and the
    // comparison would fail for the wrong reason.
    EXPECT_EQ(Read(dir / "locked" / "prefs.json"), R"({"games":7})");
  }
}

TEST_F(PrefsTest, EverySetAsideFileIsKept) {
  Write(file, "{\"games\": 4, \"name\": \"tr");
  PreferenceStore a;
  EXPECT_FALSE(a.Open(file));
  // Valid JSON, but a list at the top instead of keys and values, so it is set aside like a broken
  // file.
  Write(file, "[1, 2]");
  PreferenceStore b;
  EXPECT_FALSE(b.Open(file));
  // This one parses too; it is refused for its depth alone, five lists inside an object.
  Write(file, "{\"a\": [[[[[1]]]]]}");
  PreferenceStore c;
  EXPECT_FALSE(c.Open(file));
  EXPECT_TRUE(Said("nests deeper"));
  EXPECT_EQ(Read(file.string() + ".corrupt"), "{\"games\": 4, \"name\": \"tr");
  // Numbering starts at 2 for the second file, so a new set-aside never replaces an older one.
  EXPECT_EQ(Read(file.string() + ".corrupt.2"), "[1, 2]");
  EXPECT_EQ(Read(file.string() + ".corrupt.3"), "{\"a\": [[[[[1]]]]]}");
  EXPECT_FALSE(fs::exists(file));
  EXPECT_FALSE(c.inMemoryOnly());  // a fresh file may be written now
  c.SetInt("games", 1);
  EXPECT_TRUE(c.Save());
}

// A corrupt file that cannot be moved aside is told as such, never as moved,
// and is not written over.
TEST_F(PrefsTest, ASetAsideThatFailsIsReportedAndTheFileKept) {
  Write(file, "{not json");
  // Moving a file needs write access to its folder, not to the file itself, so the folder is what
  // gets locked.
  const fs::path folder = file.parent_path();
  // Stays -1 unless the root branch opens the folder, and so tells the clean-up below which kind
  // of lock to undo.
  int fd = -1;
  long flags = 0;
  if (::geteuid() == 0) {
    // Root passes every permission; an immutable folder stops even root.
    fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0 || ::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) GTEST_SKIP() << "no file flags here";
    long immutable = flags | FS_IMMUTABLE_FL;
    if (::ioctl(fd, FS_IOC_SETFLAGS, &immutable) != 0) {
      ::close(fd);
      GTEST_SKIP() << "running as root and the folder cannot be made immutable, so a set-aside cannot be made to fail";
    }
  } else {
    ::chmod(folder.c_str(), 0555);
  }
  PreferenceStore store;
  EXPECT_FALSE(store.Open(file));
  // Results are kept in locals and checked only after the folder is unlocked, so that Read and
  // TearDown's removal work on a normal folder.
  const bool inMemory = store.inMemoryOnly();
  store.SetInt("games", 2);
  const bool saved = store.Save();
  if (fd >= 0) {
    ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    ::close(fd);
  } else {
    ::chmod(folder.c_str(), 0755);
  }
  EXPECT_TRUE(inMemory);
  EXPECT_FALSE(saved);
  EXPECT_TRUE(Said("could not be set aside"));
  // This is the wording of a successful move, which must not appear when the move failed.
  EXPECT_FALSE(Said("set aside as"));
  EXPECT_EQ(Read(file), "{not json");
  EXPECT_FALSE(fs::exists(file.string() + ".corrupt"));
}

TEST_F(PrefsTest, ValuesOutsideTheirTypeAreClampedOrLeftOutAndSaid) {
  const std::string text =
      R"({"big":99999999999,"low":-99999999999,"ok":5,"flag":true,"huge":1e39,"list":[1]})";
  Write(file, text);
  PreferenceStore store;
  ASSERT_TRUE(store.Open(file));
  // A null said means that no message is looked for; value counts only when kept is true.
  struct Case {
    const char* key;
    bool kept;
    int value;
    const char* said;
  };
  // Integers beyond the range are clamped to the nearest limit and kept, while 1e39, above the
  // largest float of about 3.4e38, is dropped, as are types the store does not hold.
  const Case cases[] = {
      {"big", true, INT_MAX, "\"big\" is 99999999999, beyond the range of an integer; read as 2147483647"},
      {"low", true, INT_MIN, "\"low\" is -99999999999, beyond the range of an integer; read as -2147483648"},
      {"ok", true, 5, nullptr},
      {"flag", false, 0, "\"flag\" holds boolean, which the store does not keep"},
      {"huge", false, 0, "beyond the range of a float"},
      {"list", false, 0, "\"list\" holds array"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(store.HasKey(c.key), c.kept);
    if (c.kept) {
      EXPECT_EQ(store.GetInt(c.key), c.value);
    }
    if (c.said) {
      EXPECT_TRUE(Said(c.said));
    }
  }
  // Clamping and dropping while reading do not count as changes, so even the keys this store left
  // out remain in the file.
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(Read(file), text);  // nothing changed, nothing written back
}

TEST_F(PrefsTest, NothingIsWrittenWhenNothingChanged) {
  // Written without spaces on purpose: Save puts one after the colon, as the last check shows, so
  // a needless rewrite would change the text even with equal values.
  Write(file, R"({"game.debug":0,"game.zoom":0.5,"name":"x"})");
  PreferenceStore store;
  ASSERT_TRUE(store.Open(file));
  store.SetInt("game.debug", 0);  // what every start does
  store.SetFloat("game.zoom", 0.5f);
  store.SetString("name", "x");
  EXPECT_FALSE(store.dirty());
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(Read(file), R"({"game.debug":0,"game.zoom":0.5,"name":"x"})");
  store.SetInt("game.debug", 1);
  EXPECT_TRUE(store.dirty());
  EXPECT_TRUE(store.Save());
  EXPECT_NE(Read(file).find("\"game.debug\": 1"), std::string::npos);
}

}  // namespace
