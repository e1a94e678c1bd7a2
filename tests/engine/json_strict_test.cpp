// The strict reader stands between the game and every file someone else
// wrote: it must refuse what is wrong with one message that says where, and
// never half-read a record.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/json_strict.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The values run from 0 to 2 without a gap, so the plain number range given for the field admits
// exactly the named ones.
enum class Kind { A = 0, B = 1, C = 2 };

struct Item {
  int count = 1;
  float weight = 0.5f;
  // One list of fields serves the strict reader, the tolerant reader and the writer, which pass
  // themselves in as the visitor. A field not named here is unknown to the strict reader.
  template <class V> void Fields(V& v) {
    v("count", count, json::Range(1, 10));
    // Optional means the key may be missing; the value then keeps its default of 0.5. When present
    // it must still be in range.
    v("weight", weight, json::AtLeast(0).Optional());
  }
};

// Has a field of each kind the reader treats differently, with some required and some optional,
// for the tables of faults below.
struct Sample {
  int size = 0;
  uint8_t small = 0;
  Kind kind = Kind::A;
  bool flag = false;
  std::string name = "none";
  std::vector<int> values;
  std::vector<Item> items;
  Item main;
  template <class V> void Fields(V& v) {
    v("size", size, json::Range(0, 2));
    v("small", small, json::Optional());
    v("kind", kind, json::Range(0, 2).Optional());
    v("flag", flag, json::Optional());
    v("name", name);
    // Two separate rules: each number must be at least 0, and the array must hold 0 to 3 of them.
    v("values", values, json::AtLeast(0).Items(0, 3).Optional());
    v("items", items, json::Items(1));
    v("main", main);
  }
};

// Leaves out every optional field of the sample, so reading it also shows that the defaults stay.
const char* kGood = R"({"size":1,"name":"x","items":[{"count":2}],"main":{"count":3,"weight":2}})";

TEST(JsonStrictTest, ReadsAGoodRecordWithItsOptionalDefaults) {
  Sample s;
  std::string error;
  ASSERT_TRUE(json::ReadStrict(std::string_view(kGood), s, "good.json", &error)) << error;
  EXPECT_EQ(s.size, 1);
  EXPECT_EQ(s.name, "x");
  EXPECT_EQ(s.kind, Kind::A);
  ASSERT_EQ(s.items.size(), 1u);
  EXPECT_EQ(s.items[0].count, 2);
  EXPECT_FLOAT_EQ(s.items[0].weight, 0.5f);
  EXPECT_FLOAT_EQ(s.main.weight, 2.0f);
  // The tolerant writer still writes every field, so a record reads back strictly.
  Sample back;
  // Compares the written texts because that covers every field at once, including those the first
  // text left out.
  ASSERT_TRUE(json::ReadStrict(std::string_view(json::ToJson(s)), back, "again", &error)) << error;
  EXPECT_EQ(json::ToJson(back), json::ToJson(s));
}

TEST(JsonStrictTest, RefusesEachFaultNamingTheFieldAndLeavesTheRecordAlone) {
  struct Case {
    const char* text;
    const char* message;
  };
  // The rest of a sound record. Each row supplies the opening brace and the fields before it, so
  // the fault lies in the row alone. In the first row a key is both missing and misspelt, and the
  // missing one is reported.
  const std::string base = R"("name":"x","items":[{"count":2}],"main":{"count":3})";
  const Case cases[] = {
      {R"({"sise":1,)", "f.json: size is missing"},
      {R"({"size":1,"sise":1,)", "f.json: sise is not a known field"},
      {R"({"size":"big",)", "f.json: size must be an integer"},
      {R"({"size":1.5,)", "f.json: size must be a whole number"},
      {R"({"size":-1,)", "f.json: size must be from 0 to 2"},
      {R"({"size":3,)", "f.json: size must be from 0 to 2"},
      {R"({"size":18446744073709551615,)", "f.json: size must be from 0 to 2"},
      {R"({"size":4294967296,)", "f.json: size must be from 0 to 2"},
      {R"({"size":1,"small":256,)", "f.json: small must be at most 255"},
      {R"({"size":1,"small":-1,)", "f.json: small must be at least 0"},
      {R"({"size":1,"kind":7,)", "f.json: kind must be from 0 to 2"},
      {R"({"size":1,"flag":1,)", "f.json: flag must be true or false"},
      {R"({"size":1,"values":[1,-2],)", "f.json: values[1] must be at least 0"},
      {R"({"size":1,"values":[1,2,3,4],)", "f.json: values must hold 0 to 3 items"},
      {R"({"size":1,"values":{},)", "f.json: values must be an array"},
  };
  for (const Case& c : cases) {
    Sample s;
    // Differs from the 1 in most rows, so a record that was filled in before the fault was found
    // would show. The row with 4294967296 matters here as well: cut to 32 bits it would be 0,
    // which is in range.
    s.size = 2;
    std::string error;
    const std::string text = std::string(c.text) + base + "}";
    EXPECT_FALSE(json::ReadStrict(std::string_view(text), s, "f.json", &error)) << text;
    EXPECT_EQ(error, c.message) << text;
    EXPECT_EQ(s.size, 2) << "a refused record is left as it was: " << text;
  }
  // Here the fault lies in a nested record or in the text as a whole, so each row is complete. The
  // message gives the path, such as items[1].count. 1e300 fits a double but not the float it is
  // meant for.
  const Case nested[] = {
      {R"({"size":1,"name":"x","items":[{"count":2},{"count":0}],"main":{"count":3}})",
       "f.json: items[1].count must be from 1 to 10"},
      {R"({"size":1,"name":"x","items":[],"main":{"count":3}})", "f.json: items must hold at least 1 items"},
      {R"({"size":1,"name":"x","items":[{"count":2}],"main":{"count":3,"weight":-1}})",
       "f.json: main.weight must be at least 0"},
      {R"({"size":1,"name":"x","items":[{"count":2}],"main":{"count":3,"extra":0}})",
       "f.json: main.extra is not a known field"},
      {R"({"size":1,"name":"x","items":[{"count":2}],"main":3})", "f.json: main must be a JSON object"},
      {R"({"size":1,"name":"x","items":[{"count":2}],"main":{"count":3,"weight":1e300}})",
       "f.json: main.weight must be at most 3.4028234663852886e+38"},
      {R"([1,2])", "f.json: the text must be a JSON object"},
      {"", "f.json: is empty"},
      {"  \n", "f.json: is empty"},
  };
  for (const Case& c : nested) {
    Sample s;
    std::string error;
    EXPECT_FALSE(json::ReadStrict(std::string_view(c.text), s, "f.json", &error)) << c.text;
    EXPECT_EQ(error, c.message) << c.text;
  }
}

// These fields lack the Optional rule: the key must be there for the strict reader, but its value
// may be null.
struct Link {
  std::optional<std::string> target;
  std::optional<int> level;
  template <class V> void Fields(V& v) {
    v("target", target);
    // The range applies only when there is a number; null passes it.
    v("level", level, json::Range(1, 3));
  }
};

TEST(JsonStrictTest, AnOptionalValueIsNullWhenThereIsNone) {
  Link link;
  std::string error;
  ASSERT_TRUE(json::ReadStrict(std::string_view(R"({"target":null,"level":2})"), link, "l.json", &error)) << error;
  EXPECT_FALSE(link.target.has_value());
  EXPECT_EQ(link.level, 2);
  // An empty value is written as null and not left out, so the strict reader accepts the text
  // again.
  EXPECT_EQ(json::ToJson(link), R"({"target":null,"level":2})");
  EXPECT_FALSE(json::ReadStrict(std::string_view(R"({"target":1,"level":null})"), link, "l.json", &error));
  EXPECT_EQ(error, "l.json: target must be a string");
  EXPECT_FALSE(json::ReadStrict(std::string_view(R"({"target":"a","level":4})"), link, "l.json", &error));
  EXPECT_EQ(error, "l.json: level must be from 1 to 3");
  Link tolerant;
  ASSERT_TRUE(json::FromJson(R"({"target":"a","level":null})", tolerant));
  EXPECT_EQ(tolerant.target, "a");
  EXPECT_FALSE(tolerant.level.has_value());
}

TEST(JsonStrictTest, TextThatIsNotJsonIsRefusedWithTheParsersReasonAndPlace) {
  Sample s;
  std::string error;
  EXPECT_FALSE(json::ReadStrict(std::string_view("{\"size\": 1,\n  oops}"), s, "f.json", &error));
  // Finding the prefix at position 0 means that the message starts with it. The parser's own
  // wording follows, so only the place is checked after that.
  EXPECT_EQ(error.rfind("f.json: is not JSON: ", 0), 0u) << error;
  EXPECT_NE(error.find("line 2, column 3"), std::string::npos) << error;
  // The first line has 11 characters, the line break is the 12th and two spaces follow, so the
  // first wrong letter is byte 15.
  EXPECT_NE(error.find("byte 15"), std::string::npos) << error;
}

TEST(JsonStrictTest, SizeAndDepthAreCappedBeforeParsing) {
  Sample s;
  std::string error;
  json::Limits limits;
  limits.maxBytes = 64;
  // Blank text would otherwise be refused as empty; the message about size shows that the length
  // is checked first.
  EXPECT_FALSE(json::ReadStrict(std::string_view(std::string(65, ' ')), s, "f", &error, limits));
  EXPECT_EQ(error, "f: is larger than 64 bytes (65)");
  // Ten megabytes of '[' are refused at the 33rd, without building anything.
  const std::string deep(10u << 20, '[');
  // A text exactly as long as the limit is still allowed, so this one gets past the size check and
  // meets the depth check. 32 open brackets pass and the 33rd is refused.
  limits.maxBytes = deep.size();
  EXPECT_FALSE(json::ReadStrict(std::string_view(deep), s, "f", &error, limits));
  EXPECT_EQ(error, "f: nests deeper than 32 levels (at byte 33)");
  // Brackets inside strings are text, not nesting.
  const std::string quoted = R"({"size":1,"name":"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[\"[[[[","items":[{"count":2}],"main":{"count":3}})";
  // The name also holds an escaped quote, which must not be taken for the end of the string, or
  // the brackets after it would count. The default limits apply here.
  EXPECT_TRUE(json::ReadStrict(std::string_view(quoted), s, "f", &error)) << error;
}

TEST(JsonStrictTest, FilesAreReadOnlyWhenTheyAreRegularAndSmallEnough) {
  // The process number keeps test runs at the same time apart, and the folder is cleared first in
  // case an earlier run left one with the same number.
  const fs::path dir = fs::temp_directory_path() / ("ironfield-strict-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  // Makes the outer folder as well as a folder with a file's name, which is one of the cases
  // below.
  fs::create_directories(dir / "folder.json");
  {
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before anything reads it.
    std::ofstream(dir / "good.json") << kGood;
    std::ofstream(dir / "big.json") << std::string(2000, ' ');
  }
  // Opening a pipe for reading normally waits until someone writes. Nobody does here, so a reader
  // that did not look at the kind of file could hang.
  ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);
  // The link is judged by what it leads to, so it is refused with the same words as the pipe.
  fs::create_symlink(dir / "fifo.json", dir / "link.json");
  json::Limits limits;
  limits.maxBytes = 1000;
  struct Case {
    const char* file;
    const char* why;
  } cases[] = {
      {"missing.json", "cannot be read (it does not exist or is out of reach)"},
      {"folder.json", "is a folder, not a file"},
      {"fifo.json", "is not a regular file"},
      {"link.json", "is not a regular file"},
      {"big.json", "is larger than 1000 bytes (2000)"},
  };
  for (const Case& c : cases) {
    Sample s;
    std::string error;
    // The last argument is the name used in the message, which keeps the temporary path out of the
    // expected text.
    EXPECT_FALSE(json::LoadStrict(dir / c.file, s, &error, limits, c.file));
    EXPECT_EQ(error, std::string(c.file) + ": " + c.why);
  }
  Sample s;
  std::string error;
  EXPECT_TRUE(json::LoadStrict(dir / "good.json", s, &error, limits)) << error;
  EXPECT_EQ(s.size, 1);
  fs::remove_all(dir);
}

}  // namespace
