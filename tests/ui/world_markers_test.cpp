// The markers drawn in the world: brackets, sprite, line and ring, built once
// at the first enable and rewritten in place by their setters.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "ui/UIWorldMarkers.h"

using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {

// Checks the geometry, colours and materials of the world markers by reading their meshes
// directly, without drawing a frame. Make puts a marker on an inactive object, the test sets its
// fields, and SetActive(true) triggers the build. Setters called before that point are compared
// with the same setters called after it, because several behave differently. Tests often hold a
// reference to a mesh's arrays, so they see later rewrites in place. Positions are compared
// through this helper, one axis at a time with a small tolerance, and its text names the point
// that failed.
void ExpectNear(Vector3 a, Vector3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

class WorldMarkers : public ::testing::Test {
 protected:
  engine::World world;

  /// A marker on an inactive object, so its fields can be set before the first enable.
  template <class T>
  T* Make(Vector3 at = {}) {
    // The marker is added last, when the mesh filter and renderer already stand on the object.
    engine::GameObject* o = world.CreateObject("marker");
    o->SetActive(false);
    o->transform().SetPosition(at);
    o->AddComponent<engine::MeshFilter>();
    o->AddComponent<engine::MeshRenderer>();
    return o->AddComponent<T>();
  }
};

// Averages the four corners of one sprite. Each sprite owns four vertices in a row, so sprite 1
// uses indices 4 to 7.
Vector3 Centre(const std::vector<Vector3>& v, int sprite) {
  Vector3 sum;
  for (int j = 0; j < 4; ++j) sum = sum + v[static_cast<size_t>(4 * sprite + j)];
  return sum * 0.25f;
}

TEST_F(WorldMarkers, CursorBracketsMeetTheFramedAreaAndPointInward) {
  struct Case {
    Vector2 area;
    Vector3 topLeftCentre;
  };
  // An empty area puts the four 32 x 32 brackets together into one 64 x 64 square.
  for (const Case& c : {Case{{0, 0}, {-16, 16, 0}}, Case{{10, 20}, {-21, 26, 0}}}) {
    auto* cursor = Make<UICursor>();
    // For the 10 x 20 area the top-left corner is at (-5, 10). A 32 x 32 bracket lying outside it
    // has its centre 16 further out on both axes, at (-21, 26).
    cursor->area = c.area;
    // The y of 0.5 is the upper edge and the height runs down from it, so the image spans 0.5 to
    // 0.375.
    cursor->uvsRect = {0.25f, 0.5f, 0.25f, 0.125f};
    cursor->gameObject().SetActive(true);
    ASSERT_TRUE(cursor->mesh());
    const auto& v = cursor->mesh()->vertices();
    ASSERT_EQ(v.size(), 16u);
    ExpectNear(Centre(v, 0), c.topLeftCentre, "top-left");
    ExpectNear(Centre(v, 1), {c.topLeftCentre.x, -c.topLeftCentre.y, 0}, "bottom-left");
    ExpectNear(Centre(v, 2), {-c.topLeftCentre.x, -c.topLeftCentre.y, 0}, "bottom-right");
    ExpectNear(Centre(v, 3), {-c.topLeftCentre.x, c.topLeftCentre.y, 0}, "top-right");
    // The top-left bracket's inner (bottom-right) corner is the area's top-left corner.
    ExpectNear(v[3], {-c.area.x / 2, c.area.y / 2, 0}, "inner corner");
    // One corner image, a quarter turn further for each sprite.
    const Vector2 corner[4] = {{0.25f, 0.375f}, {0.25f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.375f}};
    // Vertex j of sprite k shows corner (k + j) % 4. Vertex 3 of sprite 1, for example, wraps
    // round to corner 0.
    for (int k = 0; k < 4; ++k)
      for (int j = 0; j < 4; ++j) {
        const Vector2 uv = cursor->mesh()->uv()[static_cast<size_t>(4 * k + j)];
        EXPECT_FLOAT_EQ(uv.x, corner[(k + j) % 4].x) << k << "," << j;
        EXPECT_FLOAT_EQ(uv.y, corner[(k + j) % 4].y) << k << "," << j;
      }
  }
}

TEST_F(WorldMarkers, CursorSettersStoreBeforeTheBuildAndRewriteAfterIt) {
  auto* cursor = Make<UICursor>();
  cursor->defaultColor = {1, 1, 1, 0.4f};
  cursor->SetColor({1, 0, 0, 1});
  cursor->SetArea({6, 6});
  // The object is still inactive, so both setters had only fields to write to.
  EXPECT_FALSE(cursor->mesh());
  EXPECT_EQ(cursor->defaultColor, (Color{1, 0, 0, 0.4f})) << "before the build the alpha stays";
  cursor->gameObject().SetActive(true);
  auto mesh = cursor->mesh();
  // Vertex 7 is the last corner of the second sprite; with 15 and 0 below, the samples show that
  // the colour reaches beyond the first bracket.
  EXPECT_EQ(mesh->colors()[7], (Color{1, 0, 0, 0.4f}));
  ExpectNear(mesh->vertices()[3], {-3, 3, 0}, "built with the stored area");

  // A copy, so it keeps the values from before the setters run. The right edge is at 3 + 32 = 35
  // for the 6 x 6 area.
  const engine::Bounds before = mesh->bounds();
  cursor->SetColor({0, 1, 0, 1});
  EXPECT_EQ(mesh->colors()[15], (Color{0, 1, 0, 1})) << "after the build the alpha is replaced too";
  cursor->SetAlpha(0.25f);
  EXPECT_EQ(mesh->colors()[0], (Color{0, 1, 0, 0.25f}));
  cursor->SetArea({100, 0});
  ExpectNear(mesh->vertices()[3], {-50, 0, 0}, "area rewritten");
  // The brackets now reach x 50 + 32 = 82, yet the stored bounds still end at 35. Code that relies
  // on bounds must not expect them to follow SetArea.
  EXPECT_EQ(mesh->bounds().max().x, before.max().x) << "bounds are not recalculated";

  // A later enable keeps the same mesh.
  cursor->gameObject().SetActive(false);
  cursor->gameObject().SetActive(true);
  EXPECT_EQ(cursor->mesh(), mesh);
  EXPECT_EQ(cursor->GetComponent<engine::MeshFilter>()->sharedMesh, mesh);
}

TEST_F(WorldMarkers, VisibleSwitchesTheRendererAndKeepsTheObjectActive) {
  auto* sprite = Make<UISprite>();
  sprite->size = {4, 2};
  sprite->gameObject().SetActive(true);
  // A size of 4 x 2 centred on the object puts this corner at half of each.
  ExpectNear(sprite->mesh()->vertices()[2], {2, 1, 0}, "top-right");
  sprite->SetVisible(false);
  EXPECT_FALSE(sprite->visible());
  EXPECT_TRUE(sprite->gameObject().activeSelf());
  sprite->SetVisible(true);
  EXPECT_TRUE(sprite->visible());
}

TEST_F(WorldMarkers, RingColoursItsSegmentsByProgress) {
  const Color first{0, 1, 0, 1}, second{0, 0, 0, 1};
  auto* ring = Make<UICircleBar>();
  ring->firstColor = first;
  ring->secondColor = second;
  ring->SetProgress(0.25f);  // stored, not shown by the build
  ring->gameObject().SetActive(true);
  // Refers to the mesh's own array, so the loop below reads what each SetProgress call wrote.
  const auto& colors = ring->mesh()->colors();
  // 32 segments with an outer and an inner vertex each.
  ASSERT_EQ(colors.size(), 64u);
  for (const Color& c : colors) EXPECT_EQ(c, first);

  struct Case {
    float progress;
    int firstSegments;
  };
  // Only whole segments count: 0.999 x 32 = 31.97 colours 31 of them. A progress of 2 gives the
  // same full ring as 1.
  for (const Case& c : {Case{0.5f, 16}, Case{1, 32}, Case{0, 0}, Case{0.999f, 31}, Case{2, 32}}) {
    ring->SetProgress(c.progress);
    // Segment i owns colours 2i and 2i + 1, and the first colour fills the segments from index 0
    // upwards.
    for (int i = 0; i < 32; ++i)
      for (int v = 0; v < 2; ++v)
        EXPECT_EQ(colors[static_cast<size_t>(2 * i + v)], i < c.firstSegments ? first : second)
            << "progress " << c.progress << " segment " << i;
  }

  // A fresh ring given 0 after its build stays whole: the value equals the stored 0.
  auto* fresh = Make<UICircleBar>();
  fresh->firstColor = first;
  fresh->gameObject().SetActive(true);
  fresh->SetProgress(0);
  for (const Color& c : fresh->mesh()->colors()) EXPECT_EQ(c, first);
}

TEST_F(WorldMarkers, RingLiesFlatFromItsForwardAxisAndNeedsThreeSegments) {
  auto* ring = Make<UICircleBar>();
  // The radius is the outer edge and the width goes inwards, so the inner edge lies at 2 - 0.5 =
  // 1.5. With four segments each step is a quarter turn.
  ring->radius = 2;
  ring->width = 0.5f;
  ring->segments = 4;
  ring->gameObject().SetActive(true);
  const auto& v = ring->mesh()->vertices();
  ExpectNear(v[0], {0, 0, 2}, "first outer vertex on +z");
  ExpectNear(v[1], {0, 0, 1.5f}, "first inner vertex");
  ExpectNear(v[2], {2, 0, 0}, "a quarter turn on");
  const auto& t = ring->mesh()->triangles();
  // Four segments of two triangles, three indices each.
  ASSERT_EQ(t.size(), 24u);
  EXPECT_EQ(t[t.size() - 2], 0u) << "the last segment closes on vertices 0 and 1";
  EXPECT_EQ(t[t.size() - 1], 1u);

  // Too few segments, zero and negative counts included, are built as three: 3 x 2 = 6 vertices.
  // Full progress must still colour that whole ring.
  for (int segments : {0, 2, -5}) {
    auto* small = Make<UICircleBar>();
    small->segments = segments;
    small->gameObject().SetActive(true);
    EXPECT_EQ(small->mesh()->vertexCount(), 6) << segments;
    small->SetProgress(1);
    for (const Color& c : small->mesh()->colors()) EXPECT_EQ(c, small->firstColor);
  }
}

TEST_F(WorldMarkers, RingColourTintsAPrivateMaterial) {
  auto shared = std::make_shared<engine::Material>(engine::ShaderKind::AlphaBlended);
  auto* ring = Make<UICircleBar>();
  ring->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(shared);
  ring->gameObject().SetActive(true);
  // The first tint gives the ring a material of its own, so others that use the shared one keep
  // their colour.
  ring->SetColor({1, 0, 0, 1});
  ASSERT_TRUE(ring->ownMaterial());
  EXPECT_NE(ring->ownMaterial(), shared);
  EXPECT_EQ(ring->GetComponent<engine::MeshRenderer>()->sharedMaterial(), ring->ownMaterial());
  EXPECT_EQ(shared->color, Color::white());
  auto made = ring->ownMaterial();
  ring->SetColor({0, 0, 1, 1});
  // A second tint reuses the private material instead of making another.
  EXPECT_EQ(ring->ownMaterial(), made);
  EXPECT_EQ(made->color, (Color{0, 0, 1, 1}));
  for (const Color& c : ring->mesh()->colors()) EXPECT_EQ(c, Color::white()) << "vertex colours stay";
}

TEST_F(WorldMarkers, LineCapsReachPastBothPoints) {
  // The object stands away from the origin so that the test tells world points from local
  // vertices.
  auto* line = Make<UILine>({5, 0, 5});
  line->SetPoints({0, 0, 0}, {100, 0, 0}, true);  // before the build: nothing
  line->gameObject().SetActive(true);
  const auto& v = line->mesh()->vertices();
  // The build-time span: two units along x through the object, in its local space.
  ExpectNear(v[2], {-1, 0, 32}, "A, side -W/2");
  ExpectNear(v[5], {1, 0, -32}, "B, side +W/2");

  line->SetPoints({10, 0, 5}, {20, 0, 5}, true);
  // Each cap adds a third of the half width of 32, about 10.67, along the line. World x 10 is
  // local 5, so the band starts at 5 - 10.67 = -5.67.
  const float cap = 32.0f / 3.0f;
  ExpectNear(v[0], {5 - cap, 0, 32}, "cap before A");
  ExpectNear(v[1], {5 - cap, 0, -32}, "cap before A, other side");
  ExpectNear(v[2], {5, 0, 32}, "A");
  ExpectNear(v[4], {15, 0, 32}, "B");
  ExpectNear(v[6], {15 + cap, 0, 32}, "cap after B");
  ExpectNear(v[7], {15 + cap, 0, -32}, "cap after B, other side");
  EXPECT_NEAR(line->mesh()->bounds().max().x, 15 + cap, 1e-4f) << "bounds follow when asked";

  const auto& uv = line->mesh()->uv();
  // The texture is split in thirds along the line: the middle third lies between A and B, and the
  // outer thirds go to the caps.
  EXPECT_FLOAT_EQ(uv[2].x, 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(uv[5].x, 2.0f / 3.0f);
  EXPECT_FLOAT_EQ(uv[7].x, 1.0f);
  EXPECT_FLOAT_EQ(uv[0].y, 0.0f);
  EXPECT_FLOAT_EQ(uv[1].y, 1.0f);

  // Two equal points give no direction: the band falls onto that point.
  line->SetPoints({8, 0, 5}, {8, 0, 5}, false);
  // World x 8 less the object's 5 gives 3. The width collapses too, so no vertex is left off the
  // point.
  for (const Vector3& p : v) ExpectNear(p, {3, 0, 0}, "collapsed");
}

}  // namespace
