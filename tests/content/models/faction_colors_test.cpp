// The factions' colour file: one scheme per faction id in the factions' order,
// colours apart from each other and from every setting's ground, and a file
// that is wrong is refused naming the field.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/technology/TechnologySet.h"
#include "content/content_paths.h"
#include "content/models/faction_colors.h"

using content::FactionColors;

namespace {

// CIE L*a*b* of a display colour (sRGB primaries, D65), for distances a viewer sees.
struct Lab {
  // Lightness from 0 to 100, then the green to red and the blue to yellow axes.
  float l, a, b;
};
// Undoes the sRGB curve, turns linear RGB into XYZ and divides by the white point. For white each
// row sums to its divisor, so x, y and z are 1 and the result is lightness 100 with both colour
// axes at 0.
Lab ToLab(engine::Color c) {
  auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  const float r = lin(c.r), g = lin(c.g), b = lin(c.b);
  const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.9505f;
  const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
  const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.089f;
  // Near black the cube root grows too steep, so a straight line takes over. At 0 it gives 16/116,
  // which makes the lightness 116 x 16/116 - 16 = 0.
  auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}
float Distance(Lab p, Lab q) { return std::hypot(p.l - q.l, p.a - q.a, p.b - q.b); }

// A faction's id is its position, so the schemes must follow the technology file's order; a
// swapped pair would paint each faction in the other's colours.
TEST(FactionColorsTest, OneSchemePerFactionInTheFactionsOrder) {
  std::string error;
  auto set = content::LoadTechnologies(&error);
  ASSERT_TRUE(set) << error;
  auto colors = FactionColors::Load(FactionColors::DefaultFile(), &error);
  ASSERT_TRUE(colors) << error;
  const auto& factions = set->factions();
  // Equal sizes are required before the loop indexes both lists together.
  ASSERT_EQ(colors->schemes.size(), factions.size());
  for (size_t i = 0; i < factions.size(); ++i) EXPECT_EQ(colors->schemes[i].faction, factions[i].name) << i;
  for (int r = 0; r < FactionColors::ROLES; ++r) {
    const auto& materials = colors->Materials(static_cast<FactionColors::Role>(r));
    ASSERT_EQ(materials.size(), factions.size()) << "role " << r;
    // Shared: asking again gives the very same material.
    for (size_t i = 0; i < materials.size(); ++i)
      EXPECT_EQ(colors->Material(static_cast<FactionColors::Role>(r), static_cast<int>(i)), materials[i]);
  }
  // Ids outside the list, below or above, fall back to the neutral scheme and are no error.
  EXPECT_EQ(colors->Material(FactionColors::Role::Main, -1)->color, colors->neutral.main);
  EXPECT_EQ(colors->Material(FactionColors::Role::Main, 99)->color, colors->neutral.main);
  EXPECT_EQ(colors->settings.size(), 3u);
}

TEST(FactionColorsTest, FactionsStandApartInLightnessAndFromEveryGround) {
  const FactionColors& colors = FactionColors::Default();
  std::vector<FactionColors::Scheme> all = colors.schemes;
  // Neutral goes last, so that the loop can tell it by its index and spare it the ground check
  // while still comparing it with every faction.
  all.push_back(colors.neutral);
  for (size_t i = 0; i < all.size(); ++i) {
    const Lab li = ToLab(all[i].main);
    // Starting at i + 1 compares each pair once and never a colour with itself.
    for (size_t j = i + 1; j < all.size(); ++j) {
      const Lab lj = ToLab(all[j].main);
      // Told apart by lightness alone (a colour-blind player, a dim screen) and by colour overall.
      EXPECT_GE(std::fabs(li.l - lj.l), 8) << all[i].faction << " and " << all[j].faction << " are as light";
      // This distance includes the lightness gap but asks for more: two colours just 8 apart in
      // lightness must still differ by about 28.9 on the colour axes, as the root of 900 - 64.
      EXPECT_GE(Distance(li, lj), 30) << all[i].faction << " and " << all[j].faction;
    }
    // What nobody owns may sit quietly on the ground; owners must not.
    if (i + 1 == all.size()) continue;
    for (const auto& s : colors.settings)
      EXPECT_GE(Distance(li, ToLab(s.ground)), 25) << all[i].faction << " on " << s.name;
  }
}

TEST(FactionColorsTest, AWrongFileIsRefusedNamingTheField) {
  // A valid end for the file, so that a case using it is wrong only in its schemes. An empty
  // settings list is accepted.
  const std::string ok = R"("neutral":{"main":[1,1,1],"glow":[1,1,1],"marker":[1,1,1],"ring":[1,1,1]},"settings":[])";
  const std::string scheme = R"({"faction":"A","main":[0.5,0.5,0.5],"glow":[1,1,1],"marker":[1,1,1],"ring":[1,1,1]})";
  struct Case {
    std::string text, fault;
  };
  // The faults cover shape, range, missing fields and a faction named twice; a duplicate is
  // reported at its second entry. The last case leaves out this valid end to drop neutral.
  const std::vector<Case> cases{
      {"not json", "the text is not a JSON object"},
      {R"({"schemes":[],)" + ok + "}", "schemes must be a non-empty array"},
      {R"({"schemes":[{"faction":"A","main":[0.5,0.5],"glow":[1,1,1],"marker":[1,1,1],"ring":[1,1,1]}],)" + ok + "}",
       "schemes[0].main must be [r, g, b]"},
      {R"({"schemes":[{"faction":"A","main":[0.5,2,0.5],"glow":[1,1,1],"marker":[1,1,1],"ring":[1,1,1]}],)" + ok + "}",
       "schemes[0].main[1] must be a number in 0..1"},
      {R"({"schemes":[{"faction":"A","main":[0.5,0.5,0.5],"marker":[1,1,1],"ring":[1,1,1]}],)" + ok + "}",
       "schemes[0].glow is missing"},
      {R"({"schemes":[{"main":[0.5,0.5,0.5],"glow":[1,1,1],"marker":[1,1,1],"ring":[1,1,1]}],)" + ok + "}",
       "schemes[0].faction must be the faction's name"},
      {R"({"schemes":[)" + scheme + "," + scheme + "]," + ok + "}", "schemes[1].faction A has a scheme already"},
      {R"({"schemes":[)" + scheme + R"(],"settings":[]})", "neutral is missing"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(FactionColors::Parse(c.text, "colors.json", &error)) << c.text;
    EXPECT_EQ(error, "colors.json: " + c.fault);
  }
  std::string error;
  // The same pieces joined without a fault must parse, which shows that the refusals above came
  // from what each case changed.
  auto good = FactionColors::Parse(R"({"schemes":[)" + scheme + "]," + ok + "}", "colors.json", &error);
  ASSERT_TRUE(good) << error;
  EXPECT_EQ(good->IdOf("A"), 0);
  // An unknown name gives -1, an id for which Material returns the neutral colour.
  EXPECT_EQ(good->IdOf("B"), -1);
}

}  // namespace
