// Screen, world and ray conversions of both camera kinds, and the draw list
// rules that hold without a GPU.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_backend.h"
#include "engine/render/renderer.h"

using namespace engine;

namespace {

// A shared pointer to an asset kept in a slot the test owns, so the test
// decides where in memory each asset sits.
template <class T>
std::shared_ptr<T> InSlot(std::optional<T>& slot, const T& from) {
  // The slot owns the asset. emplace destroys whatever the slot held before and copies the given
  // one into it, so the address is that of the slot.
  slot.emplace(from);
  // The deleter does nothing because the slot frees the asset. The pointer returned here must
  // therefore not be used after its slot is gone.
  return std::shared_ptr<T>(&*slot, [](T*) {});
}

// The tolerance is absolute and applies to each component on its own, so a failure names the axis
// that is off.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Common ground for the camera and draw list tests: a world of its own for each test and a fixed
// screen, on which the worked numbers in the tests rest.
class CameraTest : public ::testing::Test {
 protected:
  // The screen size is static and outlives a test, so it is set again before each one. 200 by 100
  // gives an aspect of 2.
  void SetUp() override { Screen::SetSize(200, 100); }
  // Sets the values of both kinds, so a test only picks which applies. Size 5 is half the view's
  // height; with 90 degrees the half height equals the depth, as tan 45 is 1. The world owns the
  // camera, and every call adds another one to it.
  Camera* Make(bool ortho) {
    GameObject* o = world.CreateObject("Cam");
    auto* c = o->AddComponent<Camera>();
    c->orthographic = ortho;
    c->orthographicSize = 5;
    c->fieldOfView = 90;
    c->nearClipPlane = 1;
    c->farClipPlane = 100;
    return c;
  }
  // GoogleTest builds a new fixture for each test, so cameras and renderers of one test are gone
  // before the next. The test of the main camera relies on this when it expects exactly two
  // cameras.
  World world;
};

TEST_F(CameraTest, OrthographicRayStartsOnTheNearPlaneAtThePixel) {
  Camera* c = Make(true);
  c->transform().SetPosition({10, 20, -30});
  // Screen 200 x 100, size 5: the view is 20 x 10 world units.
  Ray centre = c->ScreenPointToRay({100, 50, 0});
  // The near plane lies 1 in front of the camera: -30 + 1 = -29.
  ExpectNear(centre.origin, {10, 20, -29});
  ExpectNear(centre.direction, {0, 0, 1});
  Ray corner = c->ScreenPointToRay({0, 0, 0});
  // Pixel 0, 0 is the bottom left: half the view's width and height are taken off, 10 - 10 = 0 and
  // 20 - 5 = 15. The direction stays the same for every pixel of an orthographic camera.
  ExpectNear(corner.origin, {0, 15, -29});
  ExpectNear(corner.direction, {0, 0, 1});
  Ray topRight = c->ScreenPointToRay({200, 100, 0});
  ExpectNear(topRight.origin, {20, 25, -29});
}

TEST_F(CameraTest, PerspectiveRayRunsFromTheEyeThroughThePixel) {
  Camera* c = Make(false);
  // 90 degrees vertical, aspect 2: at depth d the view is 4d wide and 2d high.
  Ray centre = c->ScreenPointToRay({100, 50, 0});
  // The ray starts on the near plane at depth 1, not at the eye, which is at the origin here.
  ExpectNear(centre.origin, {0, 0, 1});
  ExpectNear(centre.direction, {0, 0, 1});
  Ray topRight = c->ScreenPointToRay({200, 100, 0});
  // At depth 1 the half height is 1 and the half width 1 x 2 = 2, so the top right pixel meets the
  // near plane at 2, 1.
  ExpectNear(topRight.origin, {2, 1, 1});
  // The eye is at the origin, so the direction is the start point itself brought to length one.
  ExpectNear(topRight.direction, Vector3(2, 1, 1).normalized());
}

TEST_F(CameraTest, ConversionsRoundTripForBothKindsAndAnyPose) {
  // The second round leaves the first camera in the world. That does no harm, as each conversion
  // goes through its own camera pointer.
  for (bool ortho : {false, true}) {
    Camera* c = Make(ortho);
    c->transform().SetPosition({3, 12, -8});
    c->transform().SetEulerAngles({50, 30, 0});  // looking down at the battlefield
    for (Vector3 p : {Vector3{0, 0, 0}, Vector3{5, 1, 7}, Vector3{-4, 2, 3}}) {
      Vector3 s = c->WorldToScreenPoint(p);
      EXPECT_GT(s.z, 0) << "in front of the camera";
      // The screen point carries its depth in z. Without it a pixel would stand for a whole line
      // of world points, and the way back could not find the one it came from.
      ExpectNear(c->ScreenToWorldPoint(s), p, 2e-3f);
      // The ray through the point's pixel passes through the point.
      Ray r = c->ScreenPointToRay(s);
      Vector3 toP = p - r.origin;
      // With a direction of length one, the dot product is the distance along the ray to the spot
      // nearest to p. That spot equals p only if the ray really passes through it.
      float along = Vector3::Dot(toP, r.direction);
      ExpectNear(r.GetPoint(along), p, 2e-3f);
    }
    // Screen points agree with the projection matrix the renderer uses.
    Vector3 p{1, 0.5f, 2};
    // World to camera to clip space, in that order. Dividing by w gives -1 to 1 across the view,
    // which plus one and times half the screen size (100 and 50) gives pixels: 0 lands on 100, 50.
    Vector4 clip = c->projectionMatrix() * (c->worldToCameraMatrix() * Vector4(p, 1));
    Vector3 s = c->WorldToScreenPoint(p);
    EXPECT_NEAR((clip.x / clip.w + 1) * 100, s.x, 1e-2f);
    EXPECT_NEAR((clip.y / clip.w + 1) * 50, s.y, 1e-2f);
    // Depth after the division must lie strictly between -1 and 1, the range OpenGL keeps between
    // the near and far planes.
    EXPECT_GT(clip.z / clip.w, -1.0f);
    EXPECT_LT(clip.z / clip.w, 1.0f);
  }
}

TEST_F(CameraTest, ViewportAndTargetTextureDecideThePixelRectangle) {
  Camera* c = Make(true);
  // The rectangle is given in fractions of the target: 0.5 x 200 = 100 for the left edge and the
  // width, and the full height of 100. The aspect follows from these pixels, 100 / 100 = 1, and
  // not from the whole screen.
  c->rect = {0.5f, 0, 0.5f, 1};
  EXPECT_EQ(c->pixelRect(), Rect(100, 0, 100, 100));
  EXPECT_FLOAT_EQ(c->aspect(), 1.0f);
  // The viewport's left edge is the view's left edge.
  ExpectNear(c->ScreenPointToRay({100, 50, 0}).origin, {-5, 0, 1});
  // A target texture takes the place of the screen as the base of the fractions: 0.5 x 64 = 32
  // wide and 64 high.
  c->targetTexture = std::make_shared<RenderTexture>(64);
  EXPECT_EQ(c->pixelRect(), Rect(32, 0, 32, 64));
  // A set aspect wins over the one worked out from the pixels, which would be 32 / 64 = 0.5.
  c->SetAspect(3);
  EXPECT_FLOAT_EQ(c->aspect(), 3.0f);
}

TEST_F(CameraTest, MainIsTheNamedCameraElseTheLowestDepth) {
  Camera* a = Make(false);
  a->depth = 5;
  Camera* b = Make(false);
  b->depth = -1;
  // Neither camera bears the main name yet, so the lower depth decides, although the other was
  // made first.
  EXPECT_EQ(Camera::main(), b);
  a->gameObject().SetName("Main Camera");
  EXPECT_EQ(Camera::main(), a);
  auto all = Camera::allCameras();
  ASSERT_EQ(all.size(), 2u);
  // The list runs by rising depth and takes no notice of the name: b comes first even while a is
  // the main camera.
  EXPECT_EQ(all[0], b);
  // An inactive object takes its camera out of the choice, so the name no longer helps and the
  // lowest depth decides again.
  a->gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), b);
}

// Adds a builder for drawable quads. Mesh and materials are shared by default, so two quads differ
// only in what a test sets: place, parent, layer or flags.
class DrawListTest : public CameraTest {
 protected:
  MeshRenderer* Quad(const std::string& name, Vector3 pos, std::shared_ptr<Material> m, Transform* parent = nullptr) {
    GameObject* o = world.CreateObject(name, parent);
    // This is a world position, also under a parent: a child put at z 5 below a panel at z 5 ties
    // with the panel instead of standing at 10.
    o->transform().SetPosition(pos);
    o->AddComponent<MeshFilter>()->sharedMesh = quad;
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(std::move(m));
    return r;
  }
  std::shared_ptr<Mesh> quad = Meshes::Quad();
  std::shared_ptr<Material> opaque = std::make_shared<Material>(ShaderKind::LitOpaque);
  std::shared_ptr<Material> blend = std::make_shared<Material>(ShaderKind::AlphaBlended);
};

TEST_F(DrawListTest, BlendedDrawBackToFrontWithTiesInHierarchyOrder) {
  Camera* c = Make(false);
  auto* near = Quad("near", {0, 0, 3}, blend);
  auto* far = Quad("far", {0, 0, 9}, blend);
  auto* panel = Quad("panel", {0, 0, 5}, blend);
  auto* child2 = Quad("child2", {0, 0, 5}, blend, &panel->transform());
  auto* child1 = Quad("child1", {0, 0, 5}, blend, &panel->transform());
  // Moves child1 ahead of child2 although it was made later, so the tie can only come out right if
  // it follows the sibling order and not the order of creation.
  child1->transform().SetSiblingIndex(0);
  auto* solid = Quad("solid", {0, 0, 4}, opaque);
  DrawList list;
  BuildDrawList(*c, list);
  ASSERT_EQ(list.opaque.size(), 1u);
  EXPECT_EQ(list.opaque[0].renderer, solid);
  std::vector<Renderer*> order;
  for (auto& d : list.blended) order.push_back(d.renderer);
  // Depth 9 comes first and depth 3 last. The three at depth 5 tie, and there the parent comes
  // before its children so that they are painted over it.
  EXPECT_EQ(order, (std::vector<Renderer*>{far, panel, child1, child2, near}));
}

TEST_F(DrawListTest, CullingByLayerMaskHiddenLayerAndFrustum) {
  Camera* c = Make(false);
  RenderSystem system;
  auto* shown = Quad("shown", {0, 0, 5}, opaque);
  auto* hidden = Quad("hidden", {0, 0, 5}, opaque);
  hidden->gameObject().SetLayer(kHiddenLayer);
  auto* masked = Quad("masked", {0, 0, 5}, opaque);
  masked->gameObject().SetLayer(8);
  // Clears only the bit of layer 8. The bit of the hidden layer stays set, so that quad is left
  // out by the layer's own rule and not by the mask.
  c->cullingMask = ~(1u << 8);
  auto* behind = Quad("behind", {0, 0, -5}, opaque);
  auto* marker = Quad("marker", {0, 0, -5}, opaque);
  // The marker stands at the same place as the quad behind the camera, so this flag alone makes
  // the difference between them.
  marker->frustumCulled = false;
  auto* off = Quad("off", {0, 0, 5}, opaque);
  off->SetEnabled(false);
  system.Render();
  EXPECT_TRUE(shown->isVisible());
  EXPECT_FALSE(hidden->isVisible()) << "layer 31 is never drawn, whatever the mask";
  EXPECT_FALSE(masked->isVisible());
  EXPECT_FALSE(behind->isVisible());
  EXPECT_TRUE(marker->isVisible()) << "markers are not frustum-culled";
  EXPECT_FALSE(off->isVisible());
  // Visibility is that of the last rendered frame.
  shown->transform().SetPosition({0, 0, -50});
  EXPECT_TRUE(shown->isVisible());
  // Moving the quad changed nothing by itself; visibility is written anew by this second render,
  // which finds it behind the camera.
  system.Render();
  EXPECT_FALSE(shown->isVisible());
}

TEST_F(DrawListTest, CallsFollowTheOrderOfCreationWhereverTheAssetsSitInMemory) {
  // A box in four colours (one instanced call) and three quads of their own
  // (merged into one call), their renderers made in turns. The assets are made
  // in the same order every time but laid out in memory in every order of the
  // four mesh slots, the materials forwards and backwards: neither the order
  // of the items nor the calls may change, or the count of calls (and what
  // ends up on top) would depend on the heap.
  const std::shared_ptr<Mesh> box = Meshes::Cube();
  // Must start in rising order: next_permutation stops when it wraps round to that order, so a
  // different start would skip some of the 24 layouts.
  std::array<int, 4> meshSlot{0, 1, 2, 3};  // where the box, then each quad, sits
  do {
    for (bool backwards : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "mesh slots " << meshSlot[0] << meshSlot[1] << meshSlot[2] << meshSlot[3]
                                        << (backwards ? ", materials backwards" : ""));
      // Slot number decides address order within the array. The slots are declared before the
      // pointers and the world so that they are destroyed after them; the pointers do not keep the
      // assets alive.
      std::array<std::optional<Mesh>, 4> meshes;
      std::array<std::optional<Material>, 7> materials;
      std::vector<std::shared_ptr<Mesh>> made;
      // Always makes the box first and then the three quads, whatever slots they go to. Each quad
      // is a mesh of its own, so they cannot share an instanced call.
      for (size_t k = 0; k < 4; ++k) made.push_back(InSlot(meshes[static_cast<size_t>(meshSlot[k])], k == 0 ? *box : *quad));
      World w;
      Camera* camera = w.CreateObject("Cam")->AddComponent<Camera>();
      for (int i = 0; i < 7; ++i) {
        Material look(ShaderKind::LitOpaque);
        look.color = Color(static_cast<float>(i) / 7.0f, 0.5f, 0);
        // The slot takes a copy of the look. Going backwards, material 0 sits in slot 6 and
        // material 6 in slot 0, while the order of making stays the same.
        auto mat = InSlot(materials[static_cast<size_t>(backwards ? 6 - i : i)], look);
        const bool isQuad = i % 2 == 1;
        GameObject* o = w.CreateObject((isQuad ? "quad" : "box") + std::to_string(i / 2));
        o->transform().SetPosition({static_cast<float>(i) - 3.0f, 0, 8});
        // Even numbers share the one box; odd numbers 1, 3 and 5 take quads made[1], made[2] and
        // made[3], as 1 + i / 2 rounds down.
        o->AddComponent<MeshFilter>()->sharedMesh = made[isQuad ? static_cast<size_t>(1 + i / 2) : 0];
        o->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(mat));
      }
      DrawList list;
      BuildDrawList(*camera, list);
      std::vector<std::string> order;
      for (const DrawItem& d : list.opaque) order.push_back(d.renderer->gameObject().name());
      // Boxes and quads were made in turns, yet items come out grouped by mesh kind, each group in
      // the order of creation.
      EXPECT_EQ(order, (std::vector<std::string>{"box0", "box1", "box2", "box3", "quad0", "quad1", "quad2"}));
      std::vector<DrawBatch> calls;
      PlanDrawCalls(list.opaque, kDefaultBatchVertexLimit, calls);
      ASSERT_EQ(calls.size(), 2u);
      // end is one past the last item of a call: the first covers items 0 to 3, the second 4 to 6.
      EXPECT_EQ(calls[0].end, 4u);
      EXPECT_FALSE(calls[0].merged);
      EXPECT_EQ(calls[1].end, 7u);
      EXPECT_TRUE(calls[1].merged);
    }
  } while (std::next_permutation(meshSlot.begin(), meshSlot.end()));
}

TEST(MaterialTest, PrivateCopyOnFirstWriteLeavesTheSharedOneAlone) {
  World world;
  auto shared = std::make_shared<Material>(ShaderKind::Unlit);
  shared->color = Color::red();
  auto* a = world.CreateObject()->AddComponent<MeshRenderer>();
  auto* b = world.CreateObject()->AddComponent<MeshRenderer>();
  a->SetSharedMaterial(shared);
  b->SetSharedMaterial(shared);
  // Asking for material() gives this renderer its own copy before the colour is written. Writing
  // through sharedMaterial() would instead recolour every renderer that uses it.
  a->material()->color = Color::green();
  EXPECT_EQ(shared->color, Color::red());
  EXPECT_EQ(b->sharedMaterial()->color, Color::red());
  // After the copy is made, sharedMaterial() returns that copy too, so drawing sees the new
  // colour.
  EXPECT_EQ(a->sharedMaterial()->color, Color::green());
  EXPECT_EQ(a->material(), a->material()) << "one copy, made once";
  EXPECT_EQ(a->material()->shader, ShaderKind::Unlit);
}

TEST(MeshTest, BoundsAreKeptUntilRecalculatedAndCombiningPlacesParts) {
  Mesh m;
  m.SetVertices({{0, 0, 0}, {1, 2, 3}});
  EXPECT_EQ(m.bounds().size(), Vector3::zero()) << "setting vertices keeps the bounds";
  m.RecalculateBounds();
  EXPECT_EQ(m.bounds().max(), Vector3(1, 2, 3));
  m.SetBounds(Bounds({0, 0, 0}, {10, 10, 10}));
  // Drops the marks left by the earlier setters, so that the check below sees just the one set by
  // MarkDirty.
  m.ClearDirty();
  m.editVertices()[0] = {5, 5, 5};
  m.MarkDirty(Mesh::kPositions);
  EXPECT_EQ(m.dirty(), Mesh::kPositions) << "only the changed attribute is re-uploaded";
  EXPECT_EQ(m.bounds().size(), Vector3(10, 10, 10));

  auto quad = Meshes::Quad();
  Mesh combined;
  // A quad has 4 vertices and 6 indices and reaches 0.5 to each side. Moved by 10, the first part
  // ends at x 10.5. Index 6 is the second part's first one, raised by the 4 vertices before it.
  combined.CombineMeshes({{quad.get(), Matrix4x4::Translate({10, 0, 0})},
                          {quad.get(), Matrix4x4::TRS({0, 0, 5}, Quaternion::Euler(0, 180, 0), Vector3::one())}});
  EXPECT_EQ(combined.vertexCount(), 8);
  ASSERT_EQ(combined.triangles().size(), 12u);
  EXPECT_EQ(combined.triangles()[6], 4u) << "the second part's indices follow the first's vertices";
  EXPECT_NEAR(combined.bounds().max().x, 10.5f, 1e-5f);
  // Vertex 4 is the first of the part turned by 180 degrees, so its normal points to +z instead of
  // -z.
  EXPECT_NEAR(combined.normals()[4].z, 1.0f, 1e-5f) << "normals turn with their part";
}

TEST(MeshTest, NormalsFaceTheViewerOfClockwiseFronts) {
  Mesh m;
  m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {5, 5, 5}});
  m.SetTriangles({0, 1, 2, 0, 1, 9});  // the second triangle points past the end
  m.RecalculateNormals();
  // The cross product of the edges (0, 1, 0) and (1, 1, 0) is (0, 0, -1): a triangle that looks
  // clockwise from the -z side faces that side. The triangle with index 9 adds nothing, as there
  // are only 4 vertices.
  EXPECT_NEAR(m.normals()[0].z, -1.0f, 1e-5f);
  // No triangle uses vertex 3, so there is no direction to normalise and its normal stays zero.
  EXPECT_EQ(m.normals()[3], Vector3::zero());
}

TEST(TextureTest, PngRoundTripKeepsTheBottomRowAtVZero) {
  Texture t(2, 2);
  t.SetPixel(0, 0, Color::red());    // bottom left
  t.SetPixel(1, 1, Color::blue());   // top right
  auto png = t.EncodeToPNG();
  ASSERT_FALSE(png.empty());
  Texture back;
  ASSERT_TRUE(back.LoadImage(png.data(), png.size()));
  EXPECT_EQ(back.width(), 2);
  EXPECT_EQ(back.GetPixel(0, 0), Color::red());
  EXPECT_EQ(back.GetPixel(1, 1), Color::blue());
  EXPECT_EQ(back.GetPixelBilinear(0, 0), Color::red()) << "clamped at the edge";
  const uint8_t junk[] = {1, 2, 3, 4};
  EXPECT_FALSE(back.LoadImage(junk, sizeof junk));
  EXPECT_EQ(back.width(), 2) << "bad data leaves the texture as it was";
  // A few bytes of header can claim any size, so a side beyond the limit is refused undecoded.
  const std::vector<uint8_t> wide = Texture(Texture::MAX_IMAGE_SIDE + 1, 1).EncodeToPNG();
  ASSERT_FALSE(wide.empty());
  EXPECT_FALSE(back.LoadImage(wide.data(), wide.size()));
  EXPECT_EQ(back.width(), 2);
  const std::vector<uint8_t> widest = Texture(Texture::MAX_IMAGE_SIDE, 1).EncodeToPNG();
  // The limit itself is still allowed; only a side longer than it is refused.
  EXPECT_TRUE(back.LoadImage(widest.data(), widest.size()));
  EXPECT_EQ(back.width(), Texture::MAX_IMAGE_SIDE);
  Texture a8(2, 1, TextureFormat::Alpha8);
  const uint8_t bytes[] = {0, 255};
  EXPECT_TRUE(a8.LoadRawTextureData(bytes, 2));
  // Alpha8 takes one byte per pixel, so a 2 by 1 texture needs two bytes and a shorter buffer is
  // refused.
  EXPECT_FALSE(a8.LoadRawTextureData(bytes, 1));
  EXPECT_FLOAT_EQ(a8.GetPixelBilinear(1, 0.5f).a, 1.0f);
}

}  // namespace

TEST_F(DrawListTest, DrawnMeshIsThatOfTheObjectsFirstLiveFilter) {
  // The renderer keeps the filter it found; it must still see a filter come,
  // go, and the next one take its place.
  Camera* c = Make(false);
  GameObject* o = world.CreateObject("thing");
  o->transform().SetPosition({0, 0, 5});
  auto* r = o->AddComponent<MeshRenderer>();
  r->SetSharedMaterial(opaque);
  // Starts with an empty list each time, so a mesh can only come from the renderer's present state
  // and not from an earlier build.
  auto drawn = [&] {
    DrawList list;
    BuildDrawList(*c, list);
    return list.opaque.empty() ? nullptr : list.opaque[0].mesh;
  };
  EXPECT_EQ(drawn(), nullptr) << "no filter, nothing drawn";
  auto* first = o->AddComponent<MeshFilter>();
  first->sharedMesh = quad;
  EXPECT_EQ(drawn(), quad.get());
  const std::shared_ptr<Mesh> box = Meshes::Cube();
  o->AddComponent<MeshFilter>()->sharedMesh = box;
  EXPECT_EQ(drawn(), quad.get()) << "a second filter stands behind the first";
  // Destroying is put off: the filter still exists until the world's next frame, so the draw list
  // has to pass over it by its mark.
  Object::Destroy(first);
  EXPECT_EQ(drawn(), box.get()) << "a destroyed filter is passed over at once";
  world.Frame();
  EXPECT_EQ(drawn(), box.get());
  // The first filter is gone after the frame, so this finds the one with the box, which has moved
  // up to first place.
  first = o->GetComponent<MeshFilter>();
  Object::Destroy(first);
  world.Frame();
  EXPECT_EQ(drawn(), nullptr) << "the last filter freed";
  o->AddComponent<MeshFilter>()->sharedMesh = quad;
  EXPECT_EQ(drawn(), quad.get());
}

TEST_F(DrawListTest, AListBuiltAgainInPlaceComesOutAlike) {
  // The list keeps its sorting arrays between frames: the second build over
  // the same scene gives the same items in the same order.
  Camera* c = Make(false);
  std::vector<Renderer*> made;
  for (int i = 0; i < 6; ++i) {
    // Odd numbers are blended at depths 5, 7 and 9, even ones opaque at 4, 6 and 8.
    made.push_back(
        Quad("b" + std::to_string(i), {static_cast<float>(i % 3) - 1.0f, 0, 4.0f + static_cast<float>(i)}, i % 2 ? blend : opaque));
  }
  made.push_back(Quad("cube", {0, 1, 6}, opaque));
  made.back()->GetComponent<MeshFilter>()->sharedMesh = Meshes::Cube();
  auto names = [](const std::vector<DrawItem>& items) {
    std::vector<std::string> out;
    for (const DrawItem& d : items) out.push_back(d.renderer->gameObject().name());
    return out;
  };
  DrawList once, twice;
  BuildDrawList(*c, once);
  // Builds into the same list twice; items left over from the first build would show up as doubles
  // against the list built once.
  BuildDrawList(*c, twice);
  BuildDrawList(*c, twice);
  EXPECT_EQ(names(twice.opaque), names(once.opaque));
  EXPECT_EQ(names(twice.blended), names(once.blended));
  // The cube at depth 6 comes after b4 at depth 8: opaque items with the same mesh stay together,
  // so depth alone does not order them.
  EXPECT_EQ(names(once.opaque), (std::vector<std::string>{"b0", "b2", "b4", "cube"}));
  EXPECT_EQ(names(once.blended), (std::vector<std::string>{"b5", "b3", "b1"}));
}
