// The flat interface meshes: what each editor writes into positions, texture
// coordinates and colours, and what a rebuild at enable brings back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "ui/MeshEditor.h"

using engine::Color;
using engine::Rect;
using engine::Vector2;

namespace {

// The members are public because the case lambdas call Make through a MeshEditors reference, which
// a derived test class may not do with protected members.
class MeshEditors : public ::testing::Test {
 public:
  // The mesh holder is added before the editor, because the editor builds its mesh as soon as it
  // is enabled, which happens while it is being added. Editors start 64 wide with a border of 16;
  // the cases below that set no size rely on that.
  template <class E>
  E* Make() {
    engine::GameObject* o = world.CreateObject("image");
    o->AddComponent<engine::MeshFilter>();
    o->AddComponent<engine::MeshRenderer>();
    return o->AddComponent<E>();
  }
  // Switching the object off and on runs the editor's enable step, which builds a fresh mesh from
  // the stored settings. A mesh reference taken earlier no longer shows the editor's current mesh
  // afterwards.
  static void Rebuild(engine::Component* e) {
    e->gameObject().SetActive(false);
    e->gameObject().SetActive(true);
  }
  // There must be a mesh: the pointer is followed without a check.
  static const engine::Mesh& MeshOf(engine::Component* e) { return *e->GetComponent<engine::MeshFilter>()->sharedMesh; }
  // Gives the x of the listed vertices in the order of ids, so the expected lists can follow the
  // picture from left to right. The indices are not range checked.
  static std::vector<float> Xs(engine::Component* e, const std::vector<int>& ids) {
    std::vector<float> out;
    for (int i : ids) out.push_back(MeshOf(e).vertices()[static_cast<size_t>(i)].x);
    return out;
  }
  static std::vector<float> Ys(engine::Component* e, const std::vector<int>& ids) {
    std::vector<float> out;
    for (int i : ids) out.push_back(MeshOf(e).vertices()[static_cast<size_t>(i)].y);
    return out;
  }
  // The texture counterpart of Xs: u is the x of a vertex's texture coordinate, and Vs reads v
  // from its y.
  static std::vector<float> Us(engine::Component* e, const std::vector<int>& ids) {
    std::vector<float> out;
    for (int i : ids) out.push_back(MeshOf(e).uv()[static_cast<size_t>(i)].x);
    return out;
  }
  static std::vector<float> Vs(engine::Component* e, const std::vector<int>& ids) {
    std::vector<float> out;
    for (int i : ids) out.push_back(MeshOf(e).uv()[static_cast<size_t>(i)].y);
    return out;
  }
  // The size check leaves this helper, not the calling test, and keeps the loop from reading past
  // the shorter list. The tolerance is there for values such as thirds that floats cannot hold
  // exactly.
  static void ExpectNear(const std::vector<float>& got, const std::vector<float>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << "entry " << i;
  }

  engine::World world;
};

// Columns are read at the bottom row (vertices 8, 11, 13, 15), rows at the left column (8, 9, 0, 1).
TEST_F(MeshEditors, VertexAndTextureCases) {
  struct Case {
    std::string name;
    std::function<engine::Component*(MeshEditors&)> run;
    std::vector<int> ids;
    std::vector<float> xs, us;  // expected x and u of ids (us empty: not checked)
  };
  // Without a border rate, the sliced editors split the texture rectangle into equal thirds.
  const float third = 1.0f / 3.0f;
  std::vector<Case> cases = {
      {"nine-slice 20 x 20, border 16: inner lines meet at the centre, outer edges at the border",
       [](MeshEditors& t) {
         // Half the width is 10, less than the border of 16. The inner lines stop at 0 and the
         // outer edges stand 16 from them, so the mesh comes out 32 wide instead of 20.
         auto* e = t.Make<PlaneNineEditor>();
         e->SetSize({20, 20});
         return e;
       },
       {8, 11, 13, 15}, {-16, 0, 0, 16}, {0, third, 1 - third, 1}},
      {"its rebuild applies the border clamped to half the size",
       [](MeshEditors& t) {
         // The enable path gives other numbers than SetSize: the outer edges stay at 16, but the
         // border counts as 10, half of the size, so the inner lines lie at 16 - 10 = 6.
         auto* e = t.Make<PlaneNineEditor>();
         e->SetSize({20, 20});
         Rebuild(e);
         return e;
       },
       {8, 11, 13, 15}, {-16, -6, 6, 16}, {}},
      {"nine-slice border over half the size: inner lines to the centre, outer edges stay",
       [](MeshEditors& t) {
         // The default half width is 32, so a border of 40 would cross the middle. The inner lines
         // stop at 0, and here the outer edges are not pushed out to 40.
         auto* e = t.Make<PlaneNineEditor>();
         e->SetBorder({40, 40});
         return e;
       },
       {8, 11, 13, 15}, {-32, 0, 0, 32}, {}},
      {"nine-slice texture rectangle with its border rate",
       [](MeshEditors& t) {
         // The rectangle runs from 0.1 to 0.5. A rate of 0.25 takes 0.25 * 0.4 = 0.1 from each
         // side, which puts the inner lines at 0.2 and 0.4.
         auto* e = t.Make<PlaneNineEditor>();
         e->SetBorderUVRate({0.25f, 0.25f});
         e->SetUV({0.1f, 0.2f, 0.4f, 0.3f});
         return e;
       },
       {8, 11, 13, 15}, {-32, -16, 16, 32}, {0.1f, 0.2f, 0.4f, 0.5f}},
      {"frame: nine-slice sizing, texture thirds",
       [](MeshEditors& t) {
         // The inner lines lie at 50 - 16 = 34. A width of 0.3 from 0.5 on gives steps of 0.1.
         auto* e = t.Make<PlaneBorderEditor>();
         e->SetSize({100, 50});
         e->SetUV({0.5f, 0, 0.3f, 0.3f});
         return e;
       },
       {8, 11, 13, 15}, {-50, -34, 34, 50}, {0.5f, 0.6f, 0.7f, 0.8f}},
      {"three-slice 20 wide, border 16: the middle section turns inside out",
       [](MeshEditors& t) {
         // No clamp here: the left inner line is at -10 + 16 = 6 and the right one at 10 - 16 =
         // -6, so they change places while u still rises from left to right.
         auto* e = t.Make<PlaneThreeEditor>();
         e->SetSize({20, 10});
         return e;
       },
       {0, 2, 4, 6}, {-10, 6, -6, 10}, {0, third, 1 - third, 1}},
      {"plane",
       [](MeshEditors& t) {
         // Vertices 0 and 1 form the left edge, 2 and 3 the right one; u ends at 0.25 + 0.5 =
         // 0.75.
         auto* e = t.Make<PlaneEditor>();
         e->SetSize({30, 10});
         e->SetUV({0.25f, 0.5f, 0.5f, 0.25f});
         return e;
       },
       {0, 1, 2, 3}, {-15, -15, 15, 15}, {0.25f, 0.25f, 0.75f, 0.75f}},
      {"cut 0: a quad of no width at the left edge",
       [](MeshEditors& t) {
         auto* e = t.Make<MutablePlaneEditor>();
         e->Cut(0);
         return e;
       },
       {0, 1, 2, 3}, {-32, -32, -32, -32}, {0, 0, 0, 0}},
      {"cut 1: the whole quad and rectangle",
       [](MeshEditors& t) {
         auto* e = t.Make<MutablePlaneEditor>();
         e->SetUV({0.2f, 0, 0.4f, 1});
         e->Cut(1);
         return e;
       },
       {0, 1, 2, 3}, {-32, -32, 32, 32}, {0.2f, 0.2f, 0.6f, 0.6f}},
      {"cut 0.25 anchored right: the left quarter of the quad shows the right quarter of the texture",
       [](MeshEditors& t) {
         // The anchor is set before Cut, which writes the coordinates. The quad keeps 0.25 * 64 =
         // 16 units from its left edge, so it ends at -16, while u covers 1 - 0.25 = 0.75 to 1.
         auto* e = t.Make<MutablePlaneEditor>();
         e->uvAnchor = MutablePlaneEditor::UVAnchor::Right;
         e->Cut(0.25f);
         return e;
       },
       {0, 1, 2, 3}, {-32, -32, -16, -16}, {0.75f, 0.75f, 1, 1}},
      {"size set after a cut: the full quad until the next cut",
       [](MeshEditors& t) {
         // SetSize rewrites the positions to the full width but leaves u at the cut's 0 to 0.5, so
         // the half texture is stretched until Cut runs again.
         auto* e = t.Make<MutablePlaneEditor>();
         e->Cut(0.5f);
         e->SetSize({100, 20});
         return e;
       },
       {0, 1, 2, 3}, {-50, -50, 50, 50}, {0, 0, 0.5f, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Component* e = c.run(*this);
    ExpectNear(Xs(e, c.ids), c.xs);
    if (!c.us.empty()) ExpectNear(Us(e, c.ids), c.us);
  }
}

TEST_F(MeshEditors, RowsAndVerticalStrips) {
  auto* nine = Make<PlaneNineEditor>();
  // Rectangles count from the top of the texture, v from the bottom: y = 0.2 with height 0.3
  // covers v from 0.8 down to 0.5. Setting the size afterwards must not disturb this.
  nine->SetUV({0.1f, 0.2f, 0.4f, 0.3f});
  nine->SetSize({64, 40});
  ExpectNear(Ys(nine, {8, 9, 0, 1}), {-20, -4, 4, 20});
  ExpectNear(Vs(nine, {8, 9, 0, 1}), {0.5f, 0.6f, 0.7f, 0.8f});

  // Vertical swaps the roles of the axes: the border cuts the height, 50 - 16 = 34, and the width
  // of 10 is a plain -5 to 5. The size set before the switch survives it.
  auto* three = Make<PlaneThreeEditor>();
  three->SetSize({10, 100});
  three->SetVertical(true);
  ExpectNear(Ys(three, {0, 2, 4, 6}), {-50, -34, 34, 50});
  ExpectNear(Xs(three, {0, 1}), {-5, 5});
  ExpectNear(Vs(three, {0, 2, 4, 6}), {0, 1.0f / 3.0f, 2.0f / 3.0f, 1});
  ExpectNear(Us(three, {0, 1}), {0, 1});
}

TEST_F(MeshEditors, TrianglesFaceTheInterfaceCamera) {
  std::vector<engine::Component*> editors = {Make<PlaneEditor>(), Make<PlaneNineEditor>(), Make<PlaneBorderEditor>(),
                                             Make<PlaneThreeEditor>(), Make<MutablePlaneEditor>()};
  auto* vertical = Make<PlaneThreeEditor>();
  vertical->SetVertical(true);
  editors.push_back(vertical);
  // Index 4 is the MutablePlaneEditor from the list above, so the cast holds. The cut stays above
  // 0 because a quad without width has a cross product of 0 and would fail the strict test below.
  static_cast<MutablePlaneEditor*>(editors[4])->Cut(0.5f);
  // Six indices make one quad: 1, 9, 8, 3, 1 and 3 quads, in the order of editors. The frame has
  // one fewer than the nine-slice because its centre stays open.
  const size_t counts[] = {6, 54, 48, 18, 6, 18};
  for (size_t k = 0; k < editors.size(); ++k) {
    const engine::Mesh& m = MeshOf(editors[k]);
    ASSERT_EQ(m.triangles().size(), counts[k]) << k;
    for (size_t i = 0; i + 2 < m.triangles().size(); i += 3) {
      auto a = m.vertices()[m.triangles()[i]], b = m.vertices()[m.triangles()[i + 1]], c = m.vertices()[m.triangles()[i + 2]];
      // Twice the signed area, negative for clockwise. For (0,0), (0,1), (1,0) it is 0 * 0 - 1 * 1
      // = -1.
      float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
      EXPECT_LT(cross, 0) << "editor " << k << " triangle " << i / 3 << " is not clockwise";
    }
    for (const Color& col : m.colors()) EXPECT_EQ(col, Color::white());
  }
}

TEST_F(MeshEditors, ColourAndAlphaComeBackAfterEveryRebuild) {
  std::vector<MeshEditor*> editors = {Make<PlaneEditor>(), Make<PlaneNineEditor>(), Make<PlaneBorderEditor>(),
                                      Make<PlaneThreeEditor>(), Make<MutablePlaneEditor>()};
  const Color tint{0.2f, 0.4f, 0.6f, 0.8f};
  for (MeshEditor* e : editors) {
    e->SetColor(tint);
    // Set after the colour, so 0.3 replaces the tint's own 0.8, and the rebuild must bring back
    // that mix.
    e->SetAlpha(0.3f);
    auto before = e->sharedMesh();
    Rebuild(e);
    ASSERT_NE(e->sharedMesh(), before) << "every enable builds a fresh mesh";
    for (const Color& c : e->sharedMesh()->colors()) EXPECT_EQ(c, (Color{0.2f, 0.4f, 0.6f, 0.3f}));
  }
}

TEST_F(MeshEditors, AlphaAndColourWriteOnlyOnAChange) {
  auto* e = Make<PlaneNineEditor>();
  e->SetAlpha(0.5f);
  // The mesh's version rises when its data is written, which makes a needless rewrite visible.
  uint64_t version = e->sharedMesh()->version();
  e->SetAlpha(0.5f);
  EXPECT_EQ(e->sharedMesh()->version(), version) << "the same alpha rewrites nothing";
  // White carries alpha 1 while the mesh stands at 0.5. The call still counts as no change, so the
  // faded alpha stays. UpdateColor below does take over the alpha it is given.
  e->SetColor(Color::white());
  EXPECT_EQ(e->sharedMesh()->version(), version) << "the same colour rewrites nothing";
  for (const Color& c : e->sharedMesh()->colors()) EXPECT_EQ(c.a, 0.5f);
  e->UpdateColor(Color{1, 0, 0, 0.9f});
  for (const Color& c : e->sharedMesh()->colors()) EXPECT_EQ(c, (Color{1, 0, 0, 0.9f})) << "the colour's alpha wins";
}

TEST_F(MeshEditors, AForeignMeshIsLeftAloneAndTheSettingKept) {
  auto* e = Make<PlaneNineEditor>();
  auto quad = MeshBuilder::CreatePlane();
  e->SetSharedMesh(quad);
  // The editor did not build this quad, so it must not resize it: the corner stays at -0.5. The
  // new size is only remembered.
  e->SetSize({200, 100});
  EXPECT_EQ(quad->vertices()[0], engine::Vector3(-0.5f, -0.5f, 0));
  EXPECT_EQ(e->size(), Vector2(200, 100));
  // The holder is emptied first because RebuildMesh keeps a mesh that is already there. The new
  // mesh then uses the remembered width, 200 / 2 = 100.
  e->SetSharedMesh(nullptr);
  e->RebuildMesh();
  ExpectNear(Xs(e, {8, 15}), {-100, 100});

  // Without a mesh holder nothing is built and nothing breaks.
  auto* bare = world.CreateObject("bare")->AddComponent<PlaneEditor>();
  bare->SetSize({5, 5});
  bare->SetAlpha(0.5f);
  EXPECT_EQ(bare->sharedMesh(), nullptr);
}

TEST_F(MeshEditors, VerticalChangeRebuildsAndRebuildMeshKeepsAnExistingMesh) {
  auto* e = Make<PlaneThreeEditor>();
  auto first = e->sharedMesh();
  e->RebuildMesh();
  EXPECT_EQ(e->sharedMesh(), first);
  // The editor is already horizontal, so this is the same value again, and a new mesh is still
  // built.
  e->SetVertical(false);
  EXPECT_NE(e->sharedMesh(), first) << "setting the orientation always rebuilds";
}

TEST_F(MeshEditors, TheCutPlaneRewritesItsOwnArraysInPlace) {
  auto* e = Make<MutablePlaneEditor>();
  // The first cut comes before the addresses are taken. The eleven cuts after it, from 0 to 1,
  // must keep both the mesh's array and the editor's own at the same place, that is, allocate
  // neither anew.
  e->Cut(0.5f);
  const engine::Vector3* data = e->sharedMesh()->vertices().data();
  const engine::Vector3* cached = e->vertices.data();
  for (int i = 0; i <= 10; ++i) e->Cut(static_cast<float>(i) / 10);
  EXPECT_EQ(e->sharedMesh()->vertices().data(), data);
  EXPECT_EQ(e->vertices.data(), cached);
  EXPECT_EQ(e->sharedMesh()->bounds().size().x, 64) << "bounds follow the vertices";
  EXPECT_EQ(e->ratio, 1);
}

// Adding the editor enables it, so a default mesh 64 wide exists before Init stores its values.
// They show after the next rebuild, when half of 10 gives 5.
TEST_F(MeshEditors, InitStoresTheSettingsForTheNextBuild) {
  engine::GameObject* o = world.CreateObject("image");
  o->AddComponent<engine::MeshFilter>();
  PlaneEditor* e = PlaneEditor::Init(*o, {10, 20}, {0, 0, 0.5f, 0.5f});
  EXPECT_EQ(e->size(), Vector2(10, 20));
  ExpectNear(Xs(e, {0, 2}), {-32, 32});  // the mesh built at enable is left as it is
  Rebuild(e);
  ExpectNear(Xs(e, {0, 2}), {-5, 5});
  ExpectNear(Vs(e, {0, 1}), {0.5f, 1});
}

}  // namespace
