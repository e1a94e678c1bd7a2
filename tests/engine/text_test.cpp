// Text layout from the glyph atlas: bounds ready as soon as the text is set,
// anchors, alignment, Cyrillic, and a glyph that reaches the screen.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/text.h"
#include "gl_fixture.h"

using namespace engine;

namespace {

// Sets strings on text components and checks the mesh and bounds that come back without a frame
// being run, then renders one glyph and compares the pixels with those bounds. Between the two,
// the font's glyph lookup and the UTF-8 decoder are checked directly. The tests need the default
// font and are skipped without it. Layout tests use a plain world, while the pixel test takes its
// world, renderer and frame size from the GL fixture.
class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Font::Default()) GTEST_SKIP() << "DejaVu Sans is not installed at " << Font::kDefaultPath;
  }
  World world;
};

TEST_F(TextTest, BoundsFollowTheTextAtOnceWithLinesAnchorsAndSpacing) {
  auto* t = world.CreateObject("label")->AddComponent<Text>();
  t->SetText("Hello");
  Bounds one = t->textBounds();
  EXPECT_GT(one.size().x, 0);
  EXPECT_NEAR(one.max().y, 0, 1e-5f) << "upper left: the top edge sits on the origin";
  EXPECT_NEAR(one.min().x, 0, 1e-5f);
  t->SetText("Hello\nHello");
  Bounds two = t->textBounds();
  EXPECT_FLOAT_EQ(two.size().x, one.size().x);
  // The second line adds one line advance to the height. There is a single gap between two lines,
  // so a line spacing of 2 must add exactly twice this step.
  float step = two.size().y - one.size().y;
  EXPECT_GT(step, 0);
  t->SetLineSpacing(2);
  EXPECT_NEAR(t->textBounds().size().y - one.size().y, 2 * step, 1e-4f);
  t->SetAnchor(TextAnchor::MiddleCenter);
  EXPECT_NEAR(t->textBounds().center.x, 0, 1e-4f);
  EXPECT_NEAR(t->textBounds().center.y, 0, 1e-4f);
  t->SetAnchor(TextAnchor::LowerRight);
  EXPECT_NEAR(t->textBounds().max().x, 0, 1e-4f);
  EXPECT_NEAR(t->textBounds().min().y, 0, 1e-4f);
  // Doubling the character size doubles everything.
  float w = t->textBounds().size().x;
  t->SetCharacterSize(2);
  EXPECT_NEAR(t->textBounds().size().x, 2 * w, 1e-3f);
  // Alignment moves the shorter line inside the block.
  t->SetText("Hello wide world\nHi");
  // The last line is "Hi", two glyphs of four vertices, so the final eight vertices are that line.
  // The caller must keep at least two glyphs in the last line, or the index would reach into the
  // line above.
  auto lastLineRight = [&] {
    float r = -1e9f;
    for (size_t i = t->mesh().vertices().size() - 8; i < t->mesh().vertices().size(); ++i)
      r = std::max(r, t->mesh().vertices()[i].x);
    return r;
  };
  t->SetAlignment(TextAlignment::Left);
  float block = t->textBounds().size().x;
  EXPECT_LT(lastLineRight() - t->textBounds().min().x, block * 0.3f);
  t->SetAlignment(TextAlignment::Right);
  EXPECT_GT(lastLineRight() - t->textBounds().min().x, block * 0.9f) << "right-aligned lines end at the block's edge";
  t->SetText("");
  EXPECT_TRUE(t->mesh().triangles().empty());
}

TEST_F(TextTest, CyrillicHasItsOwnGlyphsAndBadBytesDoNotBreakTheLayout) {
  Font& f = *Font::Default();
  const Font::Glyph& zhe = f.GetGlyph(0x416);  // Ж
  const Font::Glyph& missing = f.GetGlyph(0xE000);
  EXPECT_GT(zhe.width, 0);
  // U+E000 is a private-use code point and stands for a glyph the font lacks. A different place in
  // the atlas shows that the Cyrillic letter is not drawn with the fallback.
  EXPECT_NE(zhe.uv, missing.uv);
  EXPECT_EQ(DecodeUtf8("Жa"), (std::vector<uint32_t>{0x416, 'a'}));
  // Malformed input gives one U+FFFD per bad byte, so two bytes give two marks here and in the cut
  // sequence below.
  EXPECT_EQ(DecodeUtf8("\xC0\xAF"), (std::vector<uint32_t>{0xFFFD, 0xFFFD})) << "overlong forms are refused";
  EXPECT_EQ(DecodeUtf8("\xE2\x82"), (std::vector<uint32_t>{0xFFFD, 0xFFFD})) << "a cut sequence";
  auto* t = world.CreateObject("label")->AddComponent<Text>();
  t->SetText("Привет");
  // Six letters take twelve bytes in UTF-8. Four vertices per letter give 24, where a layout that
  // went by bytes would give 48.
  EXPECT_EQ(t->mesh().vertexCount(), 6 * 4);
  t->SetText("ok\xFF");
  EXPECT_GT(t->textBounds().size().x, 0);
}

class TextPixelTest : public enginetest::GlFrameTest {};

TEST_F(TextPixelTest, GlyphIsDrawnInsideTheTextBounds) {
  if (!Font::Default()) GTEST_SKIP() << "DejaVu Sans is not installed";
  GameObject* camObj = world.CreateObject("Interface Camera");
  camObj->transform().SetPosition({0, 0, -10});
  auto* cam = camObj->AddComponent<Camera>();
  cam->orthographic = true;
  // The orthographic size is half the view's height, so one world unit covers one pixel and the
  // origin falls in the middle of the frame.
  cam->orthographicSize = kSize / 2.0f;
  cam->backgroundColor = Color::black();
  auto* t = world.CreateObject("label")->AddComponent<Text>();
  t->SetCharacterSize(10.0f * 40.0f / 32.0f);  // a 40-pixel line
  t->SetAnchor(TextAnchor::MiddleCenter);
  t->SetColor(Color::yellow());
  t->SetText("Ж");
  Frame();
  Texture shot;
  renderer_->ReadScreen(shot);
  Bounds b = t->textBounds();
  int inside = 0, outside = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      Color c = shot.GetPixel(x, y);
      // The text is yellow on black. Dim pixels at the edges of the strokes fail the 0.5 limits
      // and count on neither side.
      bool lit = c.r > 0.5f && c.g > 0.5f && c.b < 0.2f;
      // This is the pixel's centre in world units: half a pixel in, then shifted by half the
      // frame. It lies at z 0, the plane of the label, so Contains can test it against the text
      // bounds.
      Vector3 p(float(x) + 0.5f - kSize / 2.0f, float(y) + 0.5f - kSize / 2.0f, 0);
      (b.Contains(p) ? inside : outside) += lit ? 1 : 0;
    }
  EXPECT_GT(inside, 60) << "the glyph's strokes are on screen, in its colour";
  EXPECT_EQ(outside, 0);
}

}  // namespace
