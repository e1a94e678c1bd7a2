// The world-space bars: the ring's and the strip's meshes, which segments
// progress recolours, their visibility, and a bar of fewer than one segment.
#include "foundation/ProgressBar.h"

#include <gtest/gtest.h>

#include <functional>
#include <type_traits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"

using engine::Color;
using engine::Vector3;

namespace {

/// A bar set up before it wakes, as a template would: mesh filter, renderer, then the bar.
template <class T>
T* MakeBar(engine::World& world, const std::function<void(T&)>& setUp = {}) {
  engine::GameObject* o = world.CreateObject("Bar");
  // Kept inactive while the parts are added, so the bar wakes with the caller's values in place
  // and builds its mesh from those, not from the defaults.
  o->SetActive(false);
  o->AddComponent<engine::MeshFilter>();
  auto* renderer = o->AddComponent<engine::MeshRenderer>();
  auto* bar = o->AddComponent<T>();
  // Only the ring gets its renderer assigned here; if constexpr drops the line when the template
  // is built for another bar type.
  if constexpr (std::is_same_v<T, DynamicCircleBar>) bar->barRenderer = renderer;
  if (setUp) setUp(*bar);
  o->SetActive(true);
  return bar;
}

// Dereferences the shared mesh unchecked, so it is only for bars with at least one segment; a
// refused bar leaves that pointer null.
const engine::Mesh& MeshOf(ProgressBar& bar) { return *bar.GetComponent<engine::MeshFilter>()->sharedMesh; }

/// Which columns (strip) or segments (ring) show secondColor, two vertices each.
std::vector<bool> Seconds(ProgressBar& bar, Color second) {
  std::vector<bool> out;
  const auto& colors = MeshOf(bar).colors();
  // Steps a pair at a time. The bound i + 1 also keeps an empty colour list from being read, and a
  // ring of 16 segments with 32 colours yields 16 entries.
  for (size_t i = 0; i + 1 < colors.size(); i += 2) {
    EXPECT_EQ(colors[i], colors[i + 1]) << "both vertices of " << i / 2 << " alike";
    out.push_back(colors[i] == second);
  }
  return out;
}

// The expected pattern: FirstN(3, 5) is three true then two false. A count above total fills
// everything and a negative one fills nothing.
std::vector<bool> FirstN(int n, int total) {
  std::vector<bool> v(static_cast<size_t>(total), false);
  for (int i = 0; i < n && i < total; ++i) v[static_cast<size_t>(i)] = true;
  return v;
}

TEST(DynamicCircleBarTest, ARingStartsStraightUpRunsClockwiseAndCloses) {
  engine::World world;
  // The outer edge lies at radius 2 and the inner at 2 - 0.5 = 1.5. Four segments put a pair at
  // each quarter turn: top, right, bottom, left, outer vertex first.
  auto* ring = MakeBar<DynamicCircleBar>(world, [](DynamicCircleBar& b) {
    b.radius = 2;
    b.height = 0.5f;
    b.segments = 4;
  });
  const engine::Mesh& m = MeshOf(*ring);
  ASSERT_EQ(m.vertexCount(), 8);
  const Vector3 expected[] = {{0, 2, 0}, {0, 1.5f, 0}, {2, 0, 0}, {1.5f, 0, 0}, {0, -2, 0}, {0, -1.5f, 0}, {-2, 0, 0}, {-1.5f, 0, 0}};
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_NEAR(m.vertices()[i].x, expected[i].x, 1e-5f) << i;
    EXPECT_NEAR(m.vertices()[i].y, expected[i].y, 1e-5f) << i;
    EXPECT_EQ(m.colors()[i], Color::white());
  }
  // Vertex 2 is the outer one on the right, at (2, 0). Its coordinates fit the square from -2 to 2
  // laid over 0 to 1: x gives 1 and y gives 0.5.
  EXPECT_NEAR(m.uv()[2].x, 1.0f, 1e-5f);
  EXPECT_NEAR(m.uv()[2].y, 0.5f, 1e-5f);
  // The last segment joins back to the first pair.
  const std::vector<uint32_t> last(m.triangles().end() - 6, m.triangles().end());
  EXPECT_EQ(last, (std::vector<uint32_t>{6, 0, 7, 7, 0, 1}));
  // Four quads of six indices each. A closed ring has as many pairs as segments, whereas the strip
  // needs one column more than it has segments.
  EXPECT_EQ(m.triangles().size(), 24u);
}

TEST(DynamicCircleBarTest, ProgressFillsWholeSegmentsFromTheFirst) {
  engine::World world;
  auto* ring = MakeBar<DynamicCircleBar>(world);
  const struct {
    float progress;
    int filled;
  } cases[] = {{0.5f, 8}, {1.2f, 16}, {1.0f, 16}, {0.99f, 15}, {0.0f, 0}, {-0.3f, 0}, {0.0625f, 1}};
  // Progress is clamped and then cut down to whole segments: 0.99 * 16 = 15.84 fills 15, and
  // 0.0625 * 16 fills exactly 1. The same ring is used throughout, so falling from 1.0 to 0.99
  // also checks that a filled segment is given its first colour back.
  for (const auto& c : cases) {
    ring->SetProgress(c.progress);
    EXPECT_EQ(Seconds(*ring, Color::black()), FirstN(c.filled, 16)) << "progress " << c.progress;
  }
}

TEST(DynamicCircleBarTest, VisibilityIsTheRenderersEnabledFlag) {
  engine::World world;
  auto* ring = MakeBar<DynamicCircleBar>(world);
  EXPECT_TRUE(ring->isVisible());
  ring->SetVisible(false);
  EXPECT_FALSE(ring->isVisible());
  EXPECT_FALSE(ring->barRenderer->enabled());
  ring->SetVisible(true);
  EXPECT_TRUE(ring->barRenderer->enabled());
}

TEST(DynamicLinearBarTest, AStripHasTwoVerticesAColumnAcrossItsWidth) {
  engine::World world;
  // Two segments over a width of 4 give three columns, at x = -2, 0 and 2, each with its upper
  // vertex at 0.5 and its lower at -0.5.
  auto* strip = MakeBar<DynamicLinearBar>(world, [](DynamicLinearBar& b) {
    b.segments = 2;
    b.barSize = {4, 1};
  });
  const engine::Mesh& m = MeshOf(*strip);
  ASSERT_EQ(m.vertexCount(), 6);
  const Vector3 expected[] = {{-2, 0.5f, 0}, {-2, -0.5f, 0}, {0, 0.5f, 0}, {0, -0.5f, 0}, {2, 0.5f, 0}, {2, -0.5f, 0}};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(m.vertices()[i], expected[i]) << i;
  // Vertex 2 belongs to the middle column, where u is already 1, so u is not spread from 0 to 1
  // over the whole strip.
  EXPECT_EQ(m.uv()[2].x, 1.0f);
  EXPECT_EQ(m.uv()[3].y, 0.0f);
  EXPECT_EQ(m.triangles(), (std::vector<uint32_t>{0, 1, 2, 1, 3, 2, 2, 3, 4, 3, 5, 4}));
  for (const Color& c : m.colors()) EXPECT_EQ(c, Color::green());

  // The second argument moves the centre: a width of 2 around x = 1 runs from 0 to 2. The border
  // is a single quad.
  auto border = DynamicLinearBar::CreateBorderMesh({2, 1}, {1, 0, 0}, Color::black());
  EXPECT_EQ(border->vertices(), (std::vector<Vector3>{{0, 0.5f, 0}, {0, -0.5f, 0}, {2, 0.5f, 0}, {2, -0.5f, 0}}));
  EXPECT_EQ(border->triangles(), (std::vector<uint32_t>{0, 1, 2, 1, 3, 2}));
}

TEST(DynamicLinearBarTest, FallingProgressGrowsTheEmptyPartFromTheLeft) {
  engine::World world;
  auto* strip = MakeBar<DynamicLinearBar>(world);
  const struct {
    float progress;
    int empty;  // columns in secondColor, of 9
  } cases[] = {{0.5f, 4}, {1.0f, 0}, {0.0f, 9}, {-1.0f, 9}, {2.0f, 0}, {0.9f, 0}, {0.85f, 1}};
  // The results match the whole part of (1 - progress) * 9, with progress clamped: 0.5 gives 4.5
  // and so 4 columns, 0.85 gives 1.35 and so 1, and 0.9 gives 0.9 and so none.
  for (const auto& c : cases) {
    strip->SetProgress(c.progress);
    EXPECT_EQ(Seconds(*strip, Color::red()), FirstN(c.empty, 9)) << "progress " << c.progress;
  }
}

TEST(DynamicLinearBarTest, AStripKeepsTheBasesVisibility) {
  engine::World world;
  auto* strip = MakeBar<DynamicLinearBar>(world);
  // The strip reports itself hidden although its renderer is enabled, and SetVisible alters
  // neither; code that needs to hide a strip cannot rely on these two calls.
  EXPECT_FALSE(strip->isVisible());
  strip->SetVisible(true);
  EXPECT_FALSE(strip->isVisible());
  EXPECT_TRUE(strip->GetComponent<engine::MeshRenderer>()->enabled()) << "nothing changed";
}

TEST(ProgressBarTest, FewerThanOneSegmentIsRefusedAndDrawsNothing) {
  std::string why;
  EXPECT_TRUE(ProgressBar::CheckSegments(1, &why));
  EXPECT_FALSE(ProgressBar::CheckSegments(0, &why));
  EXPECT_NE(why.find("segments"), std::string::npos);
  for (int segments : {0, -3}) {
    engine::World world;
    std::vector<std::string> errors;
    // The sink refers to the local errors list, so the previous one is put back before the first
    // ASSERT, which would leave the function on failure.
    auto previous = engine::Log::SetSink([&](engine::Log::Level, const std::string& m) { errors.push_back(m); });
    // The bad count is set before the bar wakes, so the refusal is logged during MakeBar and the
    // later calls must add nothing.
    auto* strip = MakeBar<DynamicLinearBar>(world, [&](DynamicLinearBar& b) { b.segments = segments; });
    auto* ring = MakeBar<DynamicCircleBar>(world, [&](DynamicCircleBar& b) { b.segments = segments; });
    strip->RebuildMesh();  // told once
    strip->SetProgress(0.5f);
    ring->SetProgress(0.5f);
    engine::Log::SetSink(previous);
    // One line for each bar, in the order they were made: the strip's repeated rebuild and both
    // SetProgress calls stay silent.
    ASSERT_EQ(errors.size(), 2u) << segments;
    EXPECT_NE(errors[0].find("DynamicLinearBar Bar: segments must be at least 1"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("DynamicCircleBar"), std::string::npos);
    EXPECT_EQ(strip->GetComponent<engine::MeshFilter>()->sharedMesh, nullptr);
    EXPECT_EQ(ring->GetComponent<engine::MeshFilter>()->sharedMesh, nullptr);
    // Asking for the mesh directly is refused in the same way, so callers of CreateBarMesh must be
    // ready for null.
    EXPECT_EQ(strip->CreateBarMesh({1, 1}, {}, Color::white()), nullptr);
  }
}

}  // namespace
