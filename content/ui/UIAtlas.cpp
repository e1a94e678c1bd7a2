#include "content/ui/UIAtlas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"

namespace content {
namespace {

using engine::Color;

struct Canvas {
  engine::Texture& t;
  // x, y in pixels from the top-left corner.
  void Put(int x, int y, Color c) { t.SetPixel(x, UIAtlas::kSize - 1 - y, c); }
};

// Signed distance from a point to a rounded rectangle of the given pixel box.
float RoundedDistance(float px, float py, float x, float y, float w, float h, float radius) {
  float cx = x + w / 2, cy = y + h / 2;
  float qx = std::abs(px - cx) - (w / 2 - radius), qy = std::abs(py - cy) - (h / 2 - radius);
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

struct BoxStyle {
  float radius = 6;
  float edge = 2;          // width of the outline, pixels
  Color top, bottom;       // fill gradient
  Color edgeColor;
  bool hollow = false;     // only the outline (frames)
};

// Paints a rounded box filling the cell (x, y, w, h), anti-aliased on its outer edge.
void PaintBox(Canvas& c, int x, int y, int w, int h, const BoxStyle& s) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      float px = static_cast<float>(x + i) + 0.5f, py = static_cast<float>(y + j) + 0.5f;
      float d = RoundedDistance(px, py, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f,
                                static_cast<float>(w) - 1, static_cast<float>(h) - 1, s.radius);
      float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
      if (cover <= 0) {
        c.Put(x + i, y + j, Color::clear());
        continue;
      }
      Color fill = Color::Lerp(s.top, s.bottom, static_cast<float>(j) / static_cast<float>(std::max(1, h - 1)));
      if (s.hollow) fill.a = 0;
      float edgeMix = std::clamp(d + s.edge + 0.5f, 0.0f, 1.0f);  // 1 on the outline, 0 inside
      Color out = Color::Lerp(fill, s.edgeColor, edgeMix);
      out.a *= cover;
      c.Put(x + i, y + j, out);
    }
}

void PaintSolid(Canvas& c, int x, int y, int w, int h, Color color) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) c.Put(x + i, y + j, color);
}

// Distance from a point to the segment a-b.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
  float dx = bx - ax, dy = by - ay;
  float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  float ex = px - (ax + t * dx), ey = py - (ay + t * dy);
  return std::sqrt(ex * ex + ey * ey);
}

// Six pictograms of 32 x 32 from (x, y): buildings (a house), constructor (a spanner),
// upgrades (an arrow up), menu (three bars), rally point (a flag), units (a mech's head).
void PaintPictograms(Canvas& c, int x, int y) {
  using Shape = float (*)(float, float);
  static const Shape shapes[6] = {
      [](float px, float py) {  // house: a roof and a body with a door
        float roof = std::min(SegmentDistance(px, py, 5, 16, 16, 6), SegmentDistance(px, py, 16, 6, 27, 16)) - 2.2f;
        float body = RoundedDistance(px, py, 8, 15, 16, 12, 1);
        float door = -RoundedDistance(px, py, 14, 20, 4, 7, 0.5f);
        return std::min(roof, std::max(body, door));
      },
      [](float px, float py) {  // spanner: a shaft and an open ring
        float shaft = SegmentDistance(px, py, 9, 24, 19, 14) - 2.5f;
        float ring = std::abs(std::sqrt((px - 21) * (px - 21) + (py - 11) * (py - 11)) - 5.5f) - 2.2f;
        float mouth = -(SegmentDistance(px, py, 21, 11, 28, 4) - 2.5f);
        return std::min(shaft, std::max(ring, mouth));
      },
      [](float px, float py) {  // arrow up
        float head = std::min(SegmentDistance(px, py, 8, 15, 16, 6), SegmentDistance(px, py, 16, 6, 24, 15)) - 2.5f;
        return std::min(head, SegmentDistance(px, py, 16, 8, 16, 26) - 2.5f);
      },
      [](float px, float py) {  // menu: three bars
        float d = 1e9f;
        for (float row : {9.0f, 16.0f, 23.0f}) d = std::min(d, SegmentDistance(px, py, 7, row, 25, row) - 2.0f);
        return d;
      },
      [](float px, float py) {  // flag on a pole over a base
        float pole = SegmentDistance(px, py, 10, 5, 10, 26) - 1.6f;
        float cloth = RoundedDistance(px, py, 11, 6, 14, 9, 1);
        float base = SegmentDistance(px, py, 6, 27, 14, 27) - 1.6f;
        return std::min({pole, cloth, base});
      },
      [](float px, float py) {  // mech: a body on two legs with a visor
        float body = RoundedDistance(px, py, 8, 7, 16, 11, 3);
        float visor = -RoundedDistance(px, py, 11, 10, 10, 3, 1);
        float legs = std::min(SegmentDistance(px, py, 12, 18, 10, 26), SegmentDistance(px, py, 20, 18, 22, 26)) - 2;
        return std::min(std::max(body, visor), legs);
      }};
  for (int k = 0; k < 6; ++k)
    for (int j = 0; j < 32; ++j)
      for (int i = 0; i < 32; ++i) {
        float d = shapes[k](static_cast<float>(i) + 0.5f, static_cast<float>(j) + 0.5f);
        float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
        c.Put(x + 32 * k + i, y + j, Color{1, 1, 1, cover});
      }
}

}  // namespace

const UIAtlas& UIAtlas::Shared() {
  static const UIAtlas atlas;
  return atlas;
}

UIAtlas::UIAtlas() {
  texture_ = std::make_shared<engine::Texture>(kSize, kSize);
  texture_->name = "UIAtlas";
  texture_->Fill(Color::clear());
  Canvas c{*texture_};
  auto name = [&](const std::string& n, int x, int y, int w, int h) {
    const float s = static_cast<float>(kSize);
    rects_[n] = engine::Rect(static_cast<float>(x) / s, static_cast<float>(y) / s, static_cast<float>(w) / s,
                             static_cast<float>(h) / s);
  };

  // Plain white, for tinted quads; sampled well inside so filtering never reaches its edge.
  PaintSolid(c, 0, 0, 8, 8, Color::white());
  name("white", 2, 2, 4, 4);

  // 48 x 48 cells: with the default third of the rectangle per border, each border is 16 pixels.
  BoxStyle panel{6, 2, {0.16f, 0.19f, 0.24f, 0.92f}, {0.10f, 0.12f, 0.16f, 0.92f}, {0.55f, 0.62f, 0.70f, 1}, false};
  PaintBox(c, 8, 0, 48, 48, panel);
  name("panel", 8, 0, 48, 48);

  BoxStyle frame{6, 3, {1, 1, 1, 0}, {1, 1, 1, 0}, {0.85f, 0.88f, 0.92f, 1}, true};
  PaintBox(c, 56, 0, 48, 48, frame);
  name("frame", 56, 0, 48, 48);

  // The bar fill: a bright band that a cut plane shows a share of.
  for (int j = 0; j < 16; ++j)
    for (int i = 0; i < 64; ++i) {
      float t = static_cast<float>(j) / 15.0f;
      float shade = 1.0f - 0.35f * t;
      c.Put(104 + i, j, Color{shade, shade, shade, 1});
    }
  name("bar_fill", 105, 1, 62, 14);

  // Button faces.
  BoxStyle normal{8, 2, {0.30f, 0.42f, 0.58f, 1}, {0.18f, 0.27f, 0.40f, 1}, {0.70f, 0.80f, 0.92f, 1}, false};
  BoxStyle pressed{8, 2, {0.14f, 0.22f, 0.33f, 1}, {0.22f, 0.33f, 0.48f, 1}, {0.95f, 0.85f, 0.45f, 1}, false};
  BoxStyle disabled{8, 2, {0.28f, 0.28f, 0.30f, 1}, {0.20f, 0.20f, 0.22f, 1}, {0.42f, 0.42f, 0.45f, 1}, false};
  BoxStyle selected{8, 2, {0.36f, 0.56f, 0.34f, 1}, {0.22f, 0.38f, 0.22f, 1}, {0.80f, 0.95f, 0.70f, 1}, false};
  PaintBox(c, 0, 48, 48, 48, normal);
  name("button_normal", 0, 48, 48, 48);
  PaintBox(c, 48, 48, 48, 48, pressed);
  name("button_pressed", 48, 48, 48, 48);
  PaintBox(c, 96, 48, 48, 48, disabled);
  name("button_disabled", 96, 48, 48, 48);
  PaintBox(c, 144, 48, 48, 48, selected);
  name("button_selected", 144, 48, 48, 48);

  // Tab frames: a quiet normal frame, a bright selected one with an accent edge, a dim disabled one.
  BoxStyle tabNormal{8, 2, {0.20f, 0.24f, 0.30f, 1}, {0.15f, 0.18f, 0.23f, 1}, {0.45f, 0.52f, 0.60f, 1}, false};
  BoxStyle tabSelected{8, 3, {0.34f, 0.46f, 0.62f, 1}, {0.26f, 0.36f, 0.50f, 1}, {0.98f, 0.80f, 0.30f, 1}, false};
  BoxStyle tabDisabled{8, 2, {0.18f, 0.18f, 0.19f, 0.85f}, {0.14f, 0.14f, 0.15f, 0.85f}, {0.30f, 0.30f, 0.32f, 1},
                       false};
  PaintBox(c, 0, 96, 48, 48, tabNormal);
  name("tab_normal", 0, 96, 48, 48);
  PaintBox(c, 48, 96, 48, 48, tabSelected);
  name("tab_selected", 48, 96, 48, 48);
  PaintBox(c, 96, 96, 48, 48, tabDisabled);
  name("tab_disabled", 96, 96, 48, 48);

  // The toggle's box: empty when off, filled with a check mark when on.
  BoxStyle toggleOff{7, 3, {0.10f, 0.12f, 0.15f, 1}, {0.10f, 0.12f, 0.15f, 1}, {0.70f, 0.76f, 0.84f, 1}, false};
  BoxStyle toggleOn{7, 3, {0.28f, 0.62f, 0.34f, 1}, {0.20f, 0.48f, 0.26f, 1}, {0.80f, 0.95f, 0.75f, 1}, false};
  PaintBox(c, 144, 96, 48, 48, toggleOff);
  name("toggle_off", 144, 96, 48, 48);
  PaintBox(c, 192, 96, 48, 48, toggleOn);
  // The check: two strokes, anti-aliased by their distance.
  auto stroke = [&](float ax, float ay, float bx, float by, float px, float py) {
    float dx = bx - ax, dy = by - ay;
    float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    float ex = px - (ax + t * dx), ey = py - (ay + t * dy);
    return std::sqrt(ex * ex + ey * ey);
  };
  for (int j = 0; j < 48; ++j)
    for (int i = 0; i < 48; ++i) {
      float px = static_cast<float>(i) + 0.5f, py = static_cast<float>(j) + 0.5f;
      float d = std::min(stroke(12, 25, 20, 33, px, py), stroke(20, 33, 36, 15, px, py));
      float cover = std::clamp(3.5f - d, 0.0f, 1.0f);
      if (cover <= 0) continue;
      Color under = texture_->GetPixel(192 + i, kSize - 1 - (96 + j));
      Color out = Color::Lerp(under, Color::white(), cover);
      out.a = std::max(under.a, cover);
      c.Put(192 + i, 96 + j, out);
    }
  name("toggle_on", 192, 96, 48, 48);

  // The colour button: white, so that its vertex colour is its colour.
  BoxStyle colorFace{8, 2, {1, 1, 1, 1}, {0.86f, 0.86f, 0.86f, 1}, {0.62f, 0.62f, 0.62f, 1}, false};
  PaintBox(c, 0, 144, 48, 48, colorFace);
  name("color_button", 0, 144, 48, 48);

  // Notifications: a dark translucent box with a warm edge; the hint a cooler one.
  BoxStyle notification{8, 2, {0.08f, 0.09f, 0.11f, 0.86f}, {0.06f, 0.07f, 0.09f, 0.86f}, {0.95f, 0.75f, 0.30f, 1},
                        false};
  BoxStyle hint{8, 2, {0.08f, 0.12f, 0.16f, 0.86f}, {0.06f, 0.09f, 0.12f, 0.86f}, {0.45f, 0.75f, 0.95f, 1}, false};
  PaintBox(c, 48, 144, 48, 48, notification);
  name("notification", 48, 144, 48, 48);
  PaintBox(c, 96, 144, 48, 48, hint);
  name("hint", 96, 144, 48, 48);
  // The order button's face: a square with a bright inner ring.
  BoxStyle order{10, 3, {0.22f, 0.30f, 0.40f, 1}, {0.14f, 0.20f, 0.28f, 1}, {0.60f, 0.90f, 0.70f, 1}, false};
  PaintBox(c, 144, 144, 48, 48, order);
  name("order_button", 144, 144, 48, 48);
  // The world cursor's top-left bracket: white, so that its vertex colour is its colour; a
  // dark rim keeps it readable over bright ground.
  for (int j = 0; j < 16; ++j)
    for (int i = 0; i < 16; ++i) {
      const bool arm = (j < 4 && i < 14) || (i < 4 && j < 14);
      const bool rim = !arm && ((j < 5 && i < 15) || (i < 5 && j < 15));
      if (arm) c.Put(176 + i, j, Color::white());
      if (rim) c.Put(176 + i, j, Color{0, 0, 0, 0.6f});
    }
  name("cursor_corner", 176, 0, 16, 16);
  // The drag line: a white band with rounded ends and a dark rim, its middle third stretched.
  for (int j = 0; j < 16; ++j)
    for (int i = 0; i < 64; ++i) {
      const float px = static_cast<float>(i) + 0.5f, py = static_cast<float>(j) + 0.5f;
      const float d = SegmentDistance(px, py, 8, 8, 56, 8);
      const float core = std::clamp(5.0f - d, 0.0f, 1.0f);
      const float rim = std::clamp(7.0f - d, 0.0f, 1.0f);
      if (rim <= 0) continue;
      Color out = Color::Lerp(Color{0, 0, 0, 0.6f * rim}, Color::white(), core);
      c.Put(192 + i, j, out);
    }
  name("cursor_line", 192, 0, 64, 16);

  // The HUD's pictograms, white on clear (their vertex colour tints them), 32 x 32 each in one row.
  PaintPictograms(c, 0, 192);
  const char* pictograms[] = {"icon_buildings", "icon_constructor", "icon_upgrades", "icon_menu", "icon_rally", "icon_units"};
  for (int k = 0; k < 6; ++k) name(pictograms[k], 32 * k, 192, 32, 32);
  texture_->Apply();

  material_ = std::make_shared<engine::Material>(engine::ShaderKind::AlphaBlended);
  material_->name = "UIAtlas";
  material_->SetMainTexture(texture_);
}

std::shared_ptr<engine::Texture> UIAtlas::Copy(const std::string& n) const {
  const engine::Rect r = Get(n);
  const int x0 = static_cast<int>(std::lround(r.x * kSize)), y0 = static_cast<int>(std::lround(r.y * kSize));
  const int w = static_cast<int>(std::lround(r.width * kSize)), h = static_cast<int>(std::lround(r.height * kSize));
  auto copy = std::make_shared<engine::Texture>(w, h);
  copy->name = n;
  // Rows from the top in the rectangle, from the bottom in textures.
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) copy->SetPixel(i, h - 1 - j, texture_->GetPixel(x0 + i, kSize - 1 - (y0 + j)));
  copy->Apply();
  return copy;
}

engine::Rect UIAtlas::Get(const std::string& n) const {
  auto it = rects_.find(n);
  if (it != rects_.end()) return it->second;
  engine::Log::Error("interface atlas: no image \"" + n + "\"");
  return rects_.at("white");
}

const std::shared_ptr<engine::Material>& OverFogAtlasMaterial() {
  static const std::shared_ptr<engine::Material> m = [] {
    auto material = std::make_shared<engine::Material>(*UIAtlas::Shared().material());
    material->name = "OverFogAtlas";
    material->depthTest = false;
    material->renderQueueOffset = 1100;  // after the fog of war (1000)
    return material;
  }();
  return m;
}

engine::MeshRenderer* AddOverFogAtlasRenderer(engine::GameObject& o) {
  o.AddComponent<engine::MeshFilter>();
  auto* r = o.AddComponent<engine::MeshRenderer>();
  r->SetSharedMaterial(OverFogAtlasMaterial());
  r->frustumCulled = false;
  return r;
}

}  // namespace content
