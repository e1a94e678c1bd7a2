// Views, texts, indicators, bars, borders and mesh elements, and what each does
// with the fade hook.
#include <gtest/gtest.h>

#include "content/ui/UIAtlas.h"
#include "content/ui/UIFactory.h"
#include "engine/core/log.h"
#include "ui/UIView.h"
#include "ui_fixture.h"

namespace ui = content::ui;
using engine::Color;

namespace {

// Each test sets a fade, colour, size or state and then compares what the element reports with
// what reached its mesh, material or visibility. The two may differ by design: a bar reports the
// value it was given but draws a clamped one.
class Views : public uitest::UiWorld {};

// The state is an index into the list and is stored as given. It is applied again on showing, so
// one set while hidden takes effect at the next SetShow(true).
TEST_F(Views, AnIndicatorShowsOnlyItsStateWhileShown) {
  auto* ind = Make<UIIndicator>(root, {}, "indicator");
  std::vector<UIElement*> states;
  for (int i = 0; i < 3; ++i) {
    states.push_back(Make<UIElement>(&ind->transform(), {}, "state"));
    ind->states.emplace_back(states.back());
  }
  // The list is now first, null, second, third: index 2 shows the second element and index 3 the
  // third, while 9 is past the end and shows none.
  ind->states.insert(ind->states.begin() + 1, nullptr);  // a missing entry is skipped
  auto shown = [&] {
    std::string s;
    for (UIElement* e : states) s += e->show() ? "1" : "0";
    return s;
  };
  ind->SetState(2);
  EXPECT_EQ(shown(), "010");
  ind->SetShow(false);
  EXPECT_EQ(shown(), "000");
  ind->SetState(0);
  EXPECT_EQ(shown(), "000") << "nothing shows while the indicator is hidden";
  ind->SetShow(true);
  EXPECT_EQ(shown(), "100") << "showing again shows the stored state";
  ind->SetState(9);
  EXPECT_EQ(shown(), "000");
  EXPECT_EQ(ind->state, 9);
  ind->SetState(3);
  EXPECT_EQ(shown(), "001");
}

// The bar is 200 wide about its centre, so the fill ends at -100 + 200 * value with the value
// clamped to [0, 1]: 1.4 ends at 100, -0.2 at -100 and 0.3 at -40. progress() gives back the
// unclamped number.
TEST_F(Views, ALinearBarDrawsClampedAndReportsWhatItWasGiven) {
  UILinearProgressBar* bar = ui::AddLinearBar(root, "bar", {}, {200, 20}, 0.5f);
  MutablePlaneEditor* plane = bar->meshEditor();
  ASSERT_NE(plane, nullptr);
  struct Case {
    float value, drawnRight;
  };
  for (Case c : {Case{1.4f, 100}, Case{-0.2f, -100}, Case{0.3f, -40}}) {
    bar->SetProgress(c.value);
    EXPECT_EQ(bar->progress(), c.value);
    EXPECT_NEAR(plane->sharedMesh()->vertices()[2].x, c.drawnRight, 1e-4f) << c.value;
  }
  bar->SetAlphaParam(0.25f);
  EXPECT_EQ(bar->alpha(), 0.25f);
  for (const Color& col : plane->sharedMesh()->colors()) EXPECT_EQ(col.a, 0.25f);
  bar->SetColor(Color::green());
  EXPECT_EQ(bar->color(), Color::green());

  UIProgressBar plainBar;  // values only
  plainBar.SetProgress(2);
  plainBar.SetAlphaParam(0.5f);
  EXPECT_EQ(plainBar.progress(), 2);
  EXPECT_EQ(plainBar.alpha(), 0.5f);
}

// The fade is written into vertex colours, so ownership matters. A mesh held by this filter alone
// is changed in place; for one that another filter shows too, a faded copy takes its place here.
TEST_F(Views, AMeshElementFadesWhiteColoursFirstAndFollowsANewMesh) {
  engine::GameObject* o = ui::CreateElementObject(root, "mesh");
  auto* filter = o->AddComponent<engine::MeshFilter>();
  filter->sharedMesh = std::make_shared<engine::Mesh>(*MeshBuilder::CreatePlane());
  filter->sharedMesh->SetColors({});
  // A raw pointer, which unlike a shared handle does not count as a second owner of the mesh.
  engine::Mesh* bare = filter->sharedMesh.get();
  auto* e = o->AddComponent<UIMeshElement>();
  e->SetAlphaParam(0.5f);
  ASSERT_EQ(filter->sharedMesh.get(), bare) << "a mesh of its own is faded in place";
  ASSERT_EQ(bare->colors().size(), 4u);
  for (const Color& c : bare->colors()) EXPECT_EQ(c, (Color{1, 1, 1, 0.5f}));
  // Keeps the first mesh alive once the filter lets go of it; without this, bare would dangle when
  // its alpha is read again below.
  std::shared_ptr<engine::Mesh> keep = filter->sharedMesh;

  // The holder gets a new mesh (an editor makes one at every enable): the fade follows it.
  auto fresh = MeshBuilder::CreatePlane();
  filter->sharedMesh = fresh;
  fresh.reset();
  e->SetAlphaParam(0.2f);
  for (const Color& c : filter->sharedMesh->colors()) EXPECT_EQ(c.a, 0.2f);
  EXPECT_EQ(bare->colors()[0].a, 0.5f);

  // A mesh that another object shows too is copied before the fade.
  auto shared = MeshBuilder::CreatePlane();
  engine::GameObject* other = ui::CreateElementObject(root, "other");
  other->AddComponent<engine::MeshFilter>()->sharedMesh = shared;
  filter->sharedMesh = shared;
  e->SetAlphaParam(0.1f);
  EXPECT_NE(filter->sharedMesh, shared);
  for (const Color& c : shared->colors()) EXPECT_EQ(c.a, 1.0f) << "the other object keeps its look";
  for (const Color& c : filter->sharedMesh->colors()) EXPECT_EQ(c.a, 0.1f);
}

TEST_F(Views, TextsFadeKeepingTheirColourAndMeasureAtOnce) {
  UIText* t = ui::AddLabel(root, "label", {}, "Hi", 20, engine::TextAnchor::MiddleCenter,
                           engine::TextAlignment::Center, Color{0.2f, 0.4f, 0.6f, 1});
  // The fade replaces the alpha and leaves red, green and blue alone, in the label's colour and in
  // its glyph mesh alike.
  t->SetAlphaParam(0.3f);
  EXPECT_EQ(t->color(), (Color{0.2f, 0.4f, 0.6f, 0.3f}));
  EXPECT_EQ(t->alpha(), 0.3f);
  for (const Color& c : t->textMesh()->mesh().colors()) EXPECT_EQ(c, (Color{0.2f, 0.4f, 0.6f, 0.3f}));

  engine::Vector2 small = t->GetTextArea();
  // Thirteen characters against two, in two scripts. No frame runs before the measuring, so the
  // size can't come from a later update.
  t->SetText("Hello, Привет");
  engine::Vector2 wide = t->GetTextArea();
  EXPECT_GT(wide.x, small.x * 3) << "measured the moment the text is set";
  EXPECT_NEAR(wide.y, small.y, 1e-3f);
  t->SetScale({2, 2, 1});
  EXPECT_NEAR(t->GetTextArea().x, wide.x * 2, 1e-2f) << "world-space size";
  EXPECT_GT(small.y, 20) << "an em of 20 gives lines a little over 20 units high";
  EXPECT_LT(small.y, 30);
}

// Both views start on the atlas's shared material, so a change to one must not write to it. The
// fade goes to the vertex colours as (1, 0, 0, 0.5) while color() still reports plain red; a new
// texture moves the view to a material of its own.
TEST_F(Views, AViewFadesThroughItsEditorAndATextureMakesItsOwnMaterial) {
  UIView* v = ui::AddView(root, "icon", {}, {32, 32}, "white", Color::red());
  UIView* w = ui::AddView(root, "other", {}, {32, 32}, "white");
  auto* r = v->GetComponent<engine::Renderer>();
  const auto atlas = content::UIAtlas::Shared().material();
  EXPECT_EQ(r->sharedMaterial(), atlas);
  EXPECT_EQ(v->texture(), content::UIAtlas::Shared().texture());
  v->SetAlphaParam(0.5f);
  EXPECT_EQ(v->alpha(), 0.5f);
  EXPECT_EQ(v->color(), Color::red());
  for (const Color& c : v->meshEditor()->sharedMesh()->colors()) EXPECT_EQ(c, (Color{1, 0, 0, 0.5f}));

  auto icon = std::make_shared<engine::Texture>(4, 4);
  v->SetTexture(icon);
  EXPECT_EQ(v->texture(), icon);
  EXPECT_NE(r->sharedMaterial(), atlas) << "an icon draws with its own material";
  EXPECT_EQ(w->GetComponent<engine::Renderer>()->sharedMaterial(), atlas);
  EXPECT_EQ(atlas->mainTexture(), content::UIAtlas::Shared().texture()) << "the shared material is untouched";

  // Made without a renderer or a mesh editor, so the icon has no material to go to and texture()
  // stays null.
  UIView* bare = Make<UIView>(root, {});
  bare->SetTexture(icon);
  EXPECT_EQ(bare->texture(), nullptr);
  bare->SetAlphaParam(0.5f);  // no editor: nothing happens
}

// With autoResize the border takes the safe area's 560 x 640 within one frame; without it, the 100
// x 100 it was built with stays.
TEST_F(Views, ABorderCoversTheUsableAreaBeforeItsFirstFrame) {
  engine::Screen::SetSafeArea({40, 0, 560, 640});
  for (bool autoResize : {true, false}) {
    engine::GameObject* o = ui::CreateElementObject(root, "border");
    ui::AddNine(*o, {100, 100}, {16, 16}, "frame");
    auto* border = o->AddComponent<UIBorder>();
    border->manager = manager;
    border->autoResize = autoResize;
    border->SetAlphaParam(0);  // borders ignore fades
    world.Frame();
    auto* editor = o->GetComponent<MeshEditor>();
    EXPECT_EQ(editor->size(), autoResize ? engine::Vector2(560, 640) : engine::Vector2(100, 100));
    EXPECT_EQ(editor->alpha(), 1);
  }
}

}  // namespace

namespace {

TEST(InterfaceFont, HoldsLatinAndCyrillicAtItsPixelSizeInOneAtlas) {
  std::string logged;
  auto previous = engine::Log::SetSink([&](engine::Log::Level, const std::string& m) { logged += m + "\n"; });
  auto font = engine::Font::Load(engine::Font::kDefaultPath, content::ui::kFontPixels);
  // Restored before the first ASSERT, which leaves the test on failure and would otherwise strand
  // a sink that refers to a local string.
  engine::Log::SetSink(previous);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(logged, "") << "every glyph rasterised up front fits the atlas";
  EXPECT_EQ(content::ui::InterfaceFont()->pixelSize(), content::ui::kFontPixels);
  for (uint32_t c : {uint32_t('W'), uint32_t(0x0416), uint32_t(0x044F)}) EXPECT_GT(font->GetGlyph(c).width, 0) << c;
}

}  // namespace
