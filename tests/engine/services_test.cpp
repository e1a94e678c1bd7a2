// Events, random draws, curves and tolerant JSON.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/curve.h"
#include "engine/core/event.h"
#include "engine/core/json.h"
#include "engine/core/random.h"

using namespace engine;

namespace {

// --- events ---------------------------------------------------------------

struct Listener {
  std::vector<std::string>* log;
  std::string name;
  void OnHit(int v) { log->push_back(name + std::to_string(v)); }
};

// The first raise starts with a, b and c. Handler a removes itself and b and adds a new one, but
// the raise walks the list as it stood at the start, so b1 still comes and the new handler waits
// for the next raise.
TEST(Event, RaisesInSubscriptionOrderOnASnapshot) {
  Event<int> ev;
  std::vector<std::string> log;
  Event<int>::Id b = 0, c = 0;
  // The lambda captures a inside a's own initialiser. That works because the capture is by
  // reference and a is read during ev(1), after Add has returned the id. The same holds for b,
  // which gets its real id further down.
  Event<int>::Id a = ev.Add([&](int v) {
    log.push_back("a" + std::to_string(v));
    ev.Remove(a);  // itself
    ev.Remove(b);  // a later handler: still called in this raise
    ev.Add([&](int w) { log.push_back("new" + std::to_string(w)); });
  });
  b = ev.Add([&](int v) { log.push_back("b" + std::to_string(v)); });
  c = ev.Add([&](int v) { log.push_back("c" + std::to_string(v)); });
  ev(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "c1"}));
  log.clear();
  ev(2);
  EXPECT_EQ(log, (std::vector<std::string>{"c2", "new2"}));
  (void)c;
}

// Member handlers have no stored id here: object and method together find the entry. With x, y, x
// subscribed, removing x once takes the later entry, so x7 still comes before y7; taking the
// earlier one would swap them.
TEST(Event, MemberHandlersAreRemovedByIdentity) {
  std::vector<std::string> log;
  Listener x{&log, "x"}, y{&log, "y"};
  Event<int> ev;
  ev.Add(&x, &Listener::OnHit);
  ev.Add(&y, &Listener::OnHit);
  ev.Add(&x, &Listener::OnHit);
  ev.Remove(&x, &Listener::OnHit);  // the last one added
  ev(7);
  EXPECT_EQ(log, (std::vector<std::string>{"x7", "y7"}));
  ev.RemoveAll(&x);
  log.clear();
  ev(8);
  EXPECT_EQ(log, (std::vector<std::string>{"y8"}));
  ev.Remove(&x, &Listener::OnHit);  // not there: nothing happens
  EXPECT_EQ(ev.count(), 1u);
}

// --- random ---------------------------------------------------------------

TEST(Random, RangesKeepTheirEndRules) {
  RandomGenerator g(42);
  EXPECT_EQ(g.Range(5, 5), 5);
  EXPECT_EQ(g.Range(7, 3), 7);  // min >= max gives min
  // The seed is fixed, so the outcome repeats from run to run. Five distinct values mean that -2,
  // -1, 0, 1 and 2 were all drawn, the lower bound included.
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = g.Range(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);  // the upper bound is excluded
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 5u);
  for (int i = 0; i < 2000; ++i) {
    float f = g.Range(1.0f, 2.0f);
    ASSERT_GE(f, 1.0f);
    ASSERT_LE(f, 2.0f);
  }
  // Both ends of the float range can come out.
  EXPECT_EQ(RandomGenerator::ToUnit(0), 0.0f);
  EXPECT_EQ(RandomGenerator::ToUnit(0xFFFFFFFFu), 1.0f);
  EXPECT_EQ(g.Range(3.0f, 3.0f), 3.0f);
  for (int i = 0; i < 500; ++i) {
    ASSERT_LE(g.insideUnitCircle().sqrMagnitude(), 1.0f);
    ASSERT_LE(g.insideUnitSphere().sqrMagnitude(), 1.0f);
    ASSERT_NEAR(g.onUnitSphere().magnitude(), 1.0f, 1e-5);
  }
}

TEST(Random, ASeedGivesOneSequence) {
  RandomGenerator a(7), b(7), c(8);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    // Each generator must draw exactly once per turn to stay in step. The |= below does not
    // short-circuit, so c still draws after a difference was found.
    uint32_t x = a.NextU32();
    ASSERT_EQ(x, b.NextU32());
    differs |= x != c.NextU32();
  }
  EXPECT_TRUE(differs);
  Random::InitState(99);
  int first = Random::Range(0, 1000000);
  Random::InitState(99);
  EXPECT_EQ(Random::Range(0, 1000000), first);
}

// --- curves ---------------------------------------------------------------

TEST(Curve, HermiteBetweenKeysClampedOutside) {
  // The line rises 4 over a length of 2, so time 1 gives 2. Times before the first key or after
  // the last give that key's value, 0 and 4, with no extrapolation.
  AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 4);
  EXPECT_FLOAT_EQ(linear.Evaluate(1), 2);
  EXPECT_FLOAT_EQ(linear.Evaluate(-1), 0);
  EXPECT_FLOAT_EQ(linear.Evaluate(5), 4);
  AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
  // With t = 0.25 this is 3 * 0.0625 - 2 * 0.015625 = 0.1875 - 0.03125 = 0.15625.
  EXPECT_FLOAT_EQ(ease.Evaluate(0.25f), 0.15625f);  // 3t^2 - 2t^3
  EXPECT_EQ(AnimationCurve().Evaluate(1), 0.0f);
}

// --- JSON -----------------------------------------------------------------

enum class Kind { Ground = 0, Air = 1 };

struct Inner {
  int x = 0, y = 0;
  // One list of names and references serves both writing and reading, since the visitor decides
  // what to do with a field. The order of the calls is the order of the members in the written
  // text.
  template <class V> void Fields(V& v) { v("x", x); v("y", y); }
};

// The initial values matter to the reading tests: size 3 and name "n" are what must remain when a
// member is missing or unusable.
struct Outer {
  int size = 3;
  float scale = 0.1f;
  bool on = true;
  std::string name = "n";
  Kind kind = Kind::Ground;
  std::vector<int> tiles;
  std::vector<Inner> points;
  Inner center;
  template <class V> void Fields(V& v) {
    v("size", size); v("scale", scale); v("on", on); v("name", name);
    v("kind", kind); v("tiles", tiles); v("points", points); v("center", center);
  }
};

// The enum is written as its integer, and the float 0.1f as 0.1 rather than with the digits of its
// binary value.
TEST(Json, WritesFieldsInDeclaredOrderCompactly) {
  Outer o;
  o.tiles = {1, 2};
  o.points = {{1, 2}};
  o.kind = Kind::Air;
  EXPECT_EQ(json::ToJson(o),
            R"({"size":3,"scale":0.1,"on":true,"name":"n","kind":1,"tiles":[1,2],"points":[{"x":1,"y":2}],)"
            R"("center":{"x":0,"y":0}})");
}

// The return value tells whether the text parsed, not whether a field was filled: "[1,2]" returns
// true and changes nothing. Text cut off after "size":5 returns false and leaves size at 3, so no
// member is applied from a text that fails later on.
TEST(Json, ReadingIsTolerant) {
  struct Case {
    const char* text;
    bool parses;
    int size;
    std::string name;
  };
  for (const Case& c : {
           Case{R"({"size":5,"name":"a"})", true, 5, "a"},
           Case{R"({"name":"b"})", true, 3, "b"},                            // missing keeps default
           Case{R"({"size":"big","name":7,"extra":[1]})", true, 3, "n"},     // wrong types, unknown member
           Case{R"({"size":99999999999})", true, 3, "n"},                   // out of range for int
           Case{R"({"size":5,)", false, 3, "n"},                            // does not parse
           Case{"", false, 3, "n"},
           Case{"[1,2]", true, 3, "n"},                                     // not an object
       }) {
    Outer o;
    EXPECT_EQ(json::FromJson(c.text, o), c.parses) << c.text;
    EXPECT_EQ(o.size, c.size) << c.text;
    EXPECT_EQ(o.name, c.name) << c.text;
  }
  Outer o;
  // An unusable array element keeps its place with a default value. The string in tiles becomes 0,
  // so 6 stays at index 2, and the bare 5 in points still counts as a second point.
  ASSERT_TRUE(json::FromJson(R"({"tiles":[4,"x",6],"points":[{"x":3},5],"center":{"y":9},"kind":1})", o));
  EXPECT_EQ(o.tiles, (std::vector<int>{4, 0, 6}));
  ASSERT_EQ(o.points.size(), 2u);
  EXPECT_EQ(o.points[0].x, 3);
  EXPECT_EQ(o.center.y, 9);
  EXPECT_EQ(o.kind, Kind::Air);
}

struct Wide {
  uint64_t big = 7;
  uint8_t small = 9;
  Kind kind = Kind::Ground;
  template <class V> void Fields(V& v) { v("big", big); v("small", small); v("kind", kind); }
};

TEST(Json, IntegersMustFitTheirField) {
  Wide w;
  // The first number is the largest uint64_t, 300 is above the 255 of a uint8_t, and 4294967297 is
  // 2^32 + 1. Cut to 32 bits that last one would be 1 and read as Air, so Ground shows that the
  // range is checked before the conversion.
  ASSERT_TRUE(json::FromJson(R"({"big":18446744073709551615,"small":300,"kind":4294967297})", w));
  EXPECT_EQ(w.big, 18446744073709551615ull);
  EXPECT_EQ(w.small, 9);                 // too large: kept
  EXPECT_EQ(w.kind, Kind::Ground);       // does not fit the enum's integer: kept
  ASSERT_TRUE(json::FromJson(R"({"big":-1,"small":12,"kind":1})", w));
  EXPECT_EQ(w.big, 18446744073709551615ull);  // negative for an unsigned field: kept
  EXPECT_EQ(w.small, 12);
  EXPECT_EQ(w.kind, Kind::Air);
}

TEST(Json, RoundTrips) {
  Outer a;
  a.size = 9;
  a.scale = 2.75f;
  a.tiles = {0, 5, 6};
  a.points = {{1, 1}, {2, 3}};
  Outer b;
  ASSERT_TRUE(json::FromJson(json::ToJson(a), b));
  // The structs define no comparison, so equality is checked through their text, which covers each
  // field that Fields lists.
  EXPECT_EQ(json::ToJson(a), json::ToJson(b));
}

}  // namespace
