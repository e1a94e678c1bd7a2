// Renders an interface test screen offscreen and writes it to a PNG, to look at
// the toolkit's elements on a machine without a display.
//
//   ui-probe --screen quads|controls|screens|widgets --out FILE.png [--width W] [--height H]
//            [--after SECONDS] [--safe-left PX]
//
// Screens: quads (plain quads, nine-slices of three sizes, three-slices, a
// frame, cut bars, overlapping layers and a hidden element); controls (views,
// texts in English and Russian, an indicator, bars, a border and every button
// look in each of its states, one held by an injected touch).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "content/ui/ButtonLooks.h"
#include "content/ui/InterfaceRoot.h"
#include "content/ui/ScreenBuilder.h"
#include "content/ui/BitmapFonts.h"
#include "content/ui/Widgets.h"
#include "engine/render/renderer.h"
#include "content/ui/UIFactory.h"
#include "engine/app/application.h"
#include "engine/app/input.h"
#include "engine/core/world.h"
#include "engine/gl/gl_device.h"
#include "engine/gl/gl_renderer.h"
#include "engine/render/camera.h"
#include "engine/render/render_backend.h"
#include "engine/render/text.h"
#include "game/EngineHooks.h"
#include "ui/UIElement.h"
#include "ui/UILayer.h"
#include "ui/UIManager.h"
#include "ui/UIView.h"

using engine::Color;
using engine::Vector2;
using engine::Vector3;
namespace ui = content::ui;

namespace {

// What a screen function is handed: it builds its elements under root and may leave two hooks for
// main's frame loop. An empty hook is skipped. The hooks run long after the screen function has
// returned, so they must hold their pointers by value; world is there for objects outside the
// interface, such as the minimap's test scene.
struct Probe {
  engine::World& world;
  engine::Transform* root;
  UIManager* manager;
  // Run after the first frame (injected input that needs registered listeners).
  std::function<void()> afterFirstFrame;
  // Run before every frame with the time since the first one.
  std::function<void(float)> beforeFrame;

  static constexpr Color kCaptionColor{0.75f, 0.8f, 0.88f, 1};
  /// A small caption whose lower-left corner is at pos.
  void Caption(const std::string& text, Vector3 pos) const {
    ui::AddLabel(root, "caption", pos, text, 12, engine::TextAnchor::LowerLeft, engine::TextAlignment::Left,
                 kCaptionColor);
  }
  // Gives a bare element with nothing to draw; the caller attaches the plane or slice to its
  // gameObject(). The z of pos sets the depth: 5 is the usual 500, and a smaller z is nearer and
  // covers what lies behind it.
  UIElement* Element(engine::Transform* parent, const char* name, Vector3 pos) {
    return ui::CreateElementObject(parent, name, pos)->AddComponent<UIElement>();
  }
  // Uses the engine's text component directly instead of ui::AddLabel, as Caption does, and turns
  // frustum culling off so that the text is drawn without a visibility test.
  void Label(engine::Transform* parent, const std::string& text, Vector3 pos) {
    engine::GameObject* o = ui::CreateElementObject(parent, "label", pos);
    auto* t = o->AddComponent<engine::Text>();
    t->SetCharacterSize(4.0f);
    t->SetAnchor(engine::TextAnchor::LowerLeft);
    t->SetColor({0.9f, 0.92f, 0.95f, 1});
    t->frustumCulled = false;
    t->SetText(text);
  }
};

// Everything at depth 500 unless said otherwise; the screen is 640 units high.
void QuadsScreen(Probe& p) {
  engine::Transform* r = p.root;
  const float top = 250;

  // Plain quads: tinted white, the panel image and a button face unsliced.
  p.Label(r, "quads", {-540, top + 50, 5});
  ui::AddPlane(p.Element(r, "tinted", {-500, top, 5})->gameObject(), {70, 70}, "white", {0.85f, 0.25f, 0.2f, 1});
  ui::AddPlane(p.Element(r, "panel quad", {-420, top, 5})->gameObject(), {70, 70}, "panel");
  ui::AddPlane(p.Element(r, "face quad", {-340, top, 5})->gameObject(), {70, 70}, "button_normal");

  // Nine-slices of the panel image, border 16: large, middling, and 24 x 24 (below twice the border).
  p.Label(r, "nine-slice 200x110, 110x70, 24x24 (red: its 24x24 size)", {-260, top + 50, 5});
  ui::AddNine(p.Element(r, "nine large", {-150, top - 20, 5})->gameObject(), {200, 110}, {16, 16}, "panel");
  ui::AddNine(p.Element(r, "nine middle", {20, top - 20, 5})->gameObject(), {110, 70}, {16, 16}, "panel");
  // The red plane has the size asked of the nine-slice and lies one step behind it. Two borders of
  // 16 need 32 units, more than the 24 there are, so red left showing or fully covered tells how
  // the slice handles a size too small for its borders.
  ui::AddPlane(p.Element(r, "nine small size", {130, top - 20, 6})->gameObject(), {24, 24}, "white",
               {1, 0.1f, 0.1f, 1});
  ui::AddNine(p.Element(r, "nine small", {130, top - 20, 5})->gameObject(), {24, 24}, {16, 16}, "panel");

  // The frame: nine-slice without its centre.
  p.Label(r, "frame", {250, top + 50, 5});
  // The green plane makes the missing centre visible. A frame of 180 x 110 with borders of 16 has
  // an opening of 148 x 78, so the 160 x 100 plane fills it and tucks 6 units under the sides and
  // 11 under the top and bottom.
  ui::AddPlane(p.Element(r, "under frame", {330, top - 20, 6})->gameObject(), {160, 100}, "white",
               {0.25f, 0.45f, 0.3f, 1});
  ui::AddFrame(p.Element(r, "frame", {330, top - 20, 5})->gameObject(), {180, 110}, {16, 16}, "frame");

  // Three-slices: horizontal and vertical.
  p.Label(r, "three-slice horizontal 300x48 and vertical 48x200", {-540, 120, 5});
  // The bool picks the axis and has to agree with the size: false with the wide 300 x 48, true
  // with the tall 48 x 200.
  ui::AddThree(p.Element(r, "three horizontal", {-380, 80, 5})->gameObject(), {300, 48}, 16, false,
               "button_normal");
  ui::AddThree(p.Element(r, "three vertical", {-150, 0, 5})->gameObject(), {48, 200}, 16, true, "button_selected");

  // Cut planes: the bar image at 0, 0.25 from the left, 0.25 from the right and 1, each over its full extent.
  p.Label(r, "cuts 0, 0.25 left, 0.25 right, 1", {-60, 120, 5});
  struct Cut {
    float ratio;
    MutablePlaneEditor::UVAnchor anchor;
  };
  // The two limits, where nothing and everything should show, and the same quarter measured from
  // either end, so a mistake in the anchor shows as a difference between the middle two rows.
  const Cut cuts[] = {{0, MutablePlaneEditor::UVAnchor::Left},
                      {0.25f, MutablePlaneEditor::UVAnchor::Left},
                      {0.25f, MutablePlaneEditor::UVAnchor::Right},
                      {1, MutablePlaneEditor::UVAnchor::Left}};
  for (int i = 0; i < 4; ++i) {
    // Rows at 80, 32, -16 and -64: a step of 48 leaves 12 units between bars 36 high. The dark
    // track behind each bar has the bar's full size, so the part cut away can be seen even at
    // ratio 0.
    float y = 80 - 48.0f * static_cast<float>(i);
    ui::AddPlane(p.Element(r, "cut track", {90, y, 6})->gameObject(), {300, 36}, "white", {0.12f, 0.14f, 0.18f, 1});
    ui::AddCut(p.Element(r, "cut", {90, y, 5})->gameObject(), {300, 36}, "button_normal", cuts[i].ratio,
               cuts[i].anchor);
  }

  // Overlapping layers at two depths: the nearer (orange, depth 200) covers the farther (blue, depth 300).
  p.Label(r, "layers: orange depth 200 over blue depth 300; a hidden magenta quad is absent", {-540, -150, 5});
  // The far layer is made first and the near one second, each 200 x 120. Centred at (-380, -230)
  // and (-260, -260), they share an area of 80 x 90, where the depth order shows.
  auto* farLayer = ui::CreateElementObject(r, "far layer", {-380, -230, 3})->AddComponent<UILayer>();
  farLayer->size = {200, 120};
  ui::AddNine(farLayer->gameObject(), {200, 120}, {16, 16}, "panel", {0.45f, 0.6f, 1, 1});
  auto* nearLayer = ui::CreateElementObject(r, "near layer", {-260, -260, 2})->AddComponent<UILayer>();
  nearLayer->size = {200, 120};
  ui::AddNine(nearLayer->gameObject(), {200, 120}, {16, 16}, "panel", {1, 0.6f, 0.25f, 1});
  // A child's position is relative to its layer, so -0.01 puts the face just in front of the
  // layer's own panel; at 0 the two would lie in the same plane.
  ui::AddPlane(p.Element(&nearLayer->transform(), "face on near", {0, 0, -0.01f})->gameObject(), {80, 40},
               "button_pressed");

  // At z 1 it is nearer than everything else on this screen, so it would stand out in magenta if
  // hiding it had no effect.
  UIElement* hidden = p.Element(r, "hidden", {-40, -230, 1});
  ui::AddPlane(hidden->gameObject(), {120, 120}, "white", {1, 0, 1, 1});
  hidden->SetShow(false);
}

// A small icon painted in code: a checker with a bright ring.
std::shared_ptr<engine::Texture> ProbeIcon() {
  // Distances are taken from 15.5, the middle of the pixel indices 0 to 31, which keeps the ring
  // symmetric. Integer division by 8 makes checker cells of 8 pixels. From radius 15.5 outwards
  // the pixels are clear: the corner (0, 0) is about 21.9 away, so the icon comes out round and
  // also tests transparency.
  auto t = std::make_shared<engine::Texture>(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      float dx = static_cast<float>(x) - 15.5f, dy = static_cast<float>(y) - 15.5f;
      float r = std::sqrt(dx * dx + dy * dy);
      Color c = ((x / 8 + y / 8) % 2) ? Color{0.9f, 0.5f, 0.1f, 1} : Color{0.2f, 0.3f, 0.8f, 1};
      if (r > 11 && r < 14) c = Color::white();
      if (r >= 15.5f) c = Color::clear();
      t->SetPixel(x, y, c);
    }
  // Called once, after the last SetPixel, so the texture is finished before a button or view
  // receives it.
  t->Apply();
  return t;
}

// Lays out three columns and puts each element into its state while building, without input or
// waiting. The one exception is the held button at the end, whose press has to go through the
// input system and so is left to afterFirstFrame.
void ControlsScreen(Probe& p) {
  engine::Transform* r = p.root;
  using engine::TextAlignment;
  using engine::TextAnchor;
  auto Caption = [&p](const std::string& text, Vector3 pos) { p.Caption(text, pos); };

  // The screen's border, sized to the usable area before the first frame.
  engine::GameObject* borderObj = ui::CreateElementObject(r, "border", {0, 0, 9});
  // The 100 x 100 is only a starting size, since autoResize replaces it. The border takes its
  // measure from the manager, so that pointer is set here too.
  ui::AddFrame(*borderObj, {100, 100}, {12, 12}, "frame", {0.5f, 0.6f, 0.7f, 1});
  auto* border = borderObj->AddComponent<UIBorder>();
  border->manager = p.manager;
  border->autoResize = true;

  // Left column: a panel of views, an indicator, bars.
  Caption("views: tinted, textured, half faded", {-550, 290, 5});
  UIView* panel = ui::AddPanel(r, "panel", {-390, 235, 6}, {330, 100});
  // The views are children of the panel, placed relative to its centre at -110, 0 and 110, a third
  // of its 330 width apart. Their z of -0.1 brings them in front of the panel's own image.
  engine::Transform* pt = &panel->transform();
  ui::AddView(pt, "tinted", {-110, 0, -0.1f}, {64, 64}, "white", {0.9f, 0.3f, 0.25f, 1});
  ui::AddIcon(pt, "textured", {0, 0, -0.1f}, {64, 64}, ProbeIcon());
  UIView* faded = ui::AddView(pt, "faded", {110, 0, -0.1f}, {64, 64}, "white", {0.3f, 0.9f, 0.4f, 1});
  // The colour passed above keeps alpha 1; the fading is a separate parameter, so this view tests
  // it apart from a translucent tint.
  faded->SetAlphaParam(0.5f);

  Caption("indicator, state 1 of 3", {-550, 160, 5});
  engine::GameObject* indObj = ui::CreateElementObject(r, "indicator", {-390, 135, 5});
  auto* indicator = indObj->AddComponent<UIIndicator>();
  const Color dots[] = {{0.9f, 0.2f, 0.2f, 1}, {0.2f, 0.9f, 0.3f, 1}, {0.3f, 0.4f, 1, 1}};
  // The order of the views in states is what SetState's index refers to, so all three are added
  // before a state is chosen.
  for (int i = 0; i < 3; ++i)
    indicator->states.emplace_back(ui::AddView(&indObj->transform(), "state",
                                               {-50 + 50 * static_cast<float>(i), 0, 0}, {36, 36}, "color_button",
                                               dots[i]));
  indicator->SetState(1);

  Caption("bars 0, 0.3, 1 from the left, then from the right", {-550, 90, 5});
  const float values[] = {0, 0.3f, 1};
  // One loop covers both directions: i % 3 picks the value, and i below 3 picks the left anchor.
  // For i = 4 the value is 0.3, the anchor is right and y is 65 - 120 = -55.
  for (int i = 0; i < 6; ++i) {
    float y = 65 - 30.0f * static_cast<float>(i);
    ui::AddView(r, "track", {-390, y, 6}, {300, 18}, "white", {0.1f, 0.12f, 0.16f, 1});
    ui::AddLinearBar(r, "bar", {-390, y, 5}, {300, 18}, values[i % 3],
                     i < 3 ? MutablePlaneEditor::UVAnchor::Left : MutablePlaneEditor::UVAnchor::Right,
                     {0.35f, 0.8f, 0.45f, 1});
  }

  // Texts at three sizes.
  Caption("texts at 14, 20 and 28 units", {-550, -120, 5});
  float y = -140;
  // Each size takes a Latin line and, 1.2 sizes lower, a Cyrillic one, then moves down 2.6 sizes.
  // Size 14 puts them at -140 and -156.8 and starts the next pair at -176.4. The anchor is the
  // upper left, so larger text grows downwards into its own room.
  for (float size : {14.0f, 20.0f, 28.0f}) {
    ui::AddLabel(r, "size", {-550, y, 5}, "Ironfield: hold the line", size, TextAnchor::UpperLeft,
                 TextAlignment::Left);
    ui::AddLabel(r, "size", {-550, y - size * 1.2f, 5}, "Железное поле: держать строй", size, TextAnchor::UpperLeft,
                 TextAlignment::Left, {1, 0.85f, 0.35f, 1});
    y -= size * 2.6f;
  }

  // Middle column: the nine anchors (a dot marks each anchor point) and the three alignments.
  Caption("anchors (the dot is the text's position)", {-190, 290, 5});
  // The loop below reads this array and anchorNames with the same index, three to a row, so both
  // must keep the same order.
  const TextAnchor anchors[] = {TextAnchor::UpperLeft,  TextAnchor::UpperCenter,  TextAnchor::UpperRight,
                                TextAnchor::MiddleLeft, TextAnchor::MiddleCenter, TextAnchor::MiddleRight,
                                TextAnchor::LowerLeft,  TextAnchor::LowerCenter,  TextAnchor::LowerRight};
  const char* anchorNames[] = {"Upper Left", "Верх", "Upper Right", "Middle Left", "Центр",
                               "Middle Right", "Lower Left", "Низ", "Lower Right"};
  for (int i = 0; i < 9; ++i) {
    // Column i % 3, row i / 3 in whole numbers: i = 5 gives x = 120 and y = 190. The dot takes the
    // same x and y but a z of 4, so it stays in front of the text it marks.
    Vector3 pos{-180 + 150.0f * static_cast<float>(i % 3), 245 - 55.0f * static_cast<float>(i / 3), 5};
    ui::AddView(r, "dot", {pos.x, pos.y, 4}, {5, 5}, "white", {1, 0.2f, 0.2f, 1});
    ui::AddLabel(r, "anchored", pos, anchorNames[i], 14, anchors[i], TextAlignment::Left);
  }
  Caption("alignment left, centre, right", {-190, 100, 5});
  const TextAlignment alignments[] = {TextAlignment::Left, TextAlignment::Center, TextAlignment::Right};
  // Alignment only shows between lines of different widths, hence two lines in each text. The
  // anchor stays UpperCenter for all three, so the block keeps its place and only the lines shift
  // within it.
  const char* alignmentNames[] = {"Left\nвлево, две строки", "Centre\nпо центру", "Right\nвправо, две строки"};
  for (int i = 0; i < 3; ++i) {
    Vector3 pos{-40, 75 - 40.0f * static_cast<float>(i), 5};
    ui::AddView(r, "dot", {pos.x, pos.y, 4}, {5, 5}, "white", {1, 0.2f, 0.2f, 1});
    ui::AddLabel(r, "aligned", pos, alignmentNames[i], 12, TextAnchor::UpperCenter, alignments[i]);
  }
  Caption("a background sized by the text's area", {-190, -75, 5});
  UIText* sized = ui::AddLabel(r, "sized", {-40, -115, 4}, "Приказ выполнен.", 18);
  // The area is read right after the label is made, before any frame has run, so this also checks
  // that a text can be measured at once. The panel adds 12 on each side and 6 above and below: an
  // area of 150 x 20 would give 174 x 32. Its z of 5 keeps it behind the text at 4.
  Vector2 area = sized->GetTextArea();
  ui::AddPanel(r, "sized background", {-40, -115, 5}, {area.x + 24, area.y + 12});

  // Right column: every look in each of its states.
  struct Row {
    const char* name;
    std::function<UIButton*(Vector3)> make;
    std::vector<std::function<void(UIButton*)>> states;
  };
  const Vector2 size{84, 40};
  // Sets the pressed look straight on the view, bypassing input, so any number of buttons can look
  // pressed at once; an injected touch could hold only one.
  auto press = [](UIButton* b) { b->view->Press(true); };
  auto disable = [](UIButton* b) { b->SetDisable(true); };
  auto select = [](UIButton* b) { b->SetSelected(true); };
  auto normal = [](UIButton*) {};
  auto icon = ProbeIcon();
  // These lambdas capture locals by reference, which holds because the table is used up before the
  // function returns. Do not copy one into a Probe hook. The variants marked as hiding differ from
  // the row before by their last argument, true.
  std::vector<Row> rows = {
      {"default", [&](Vector3 at) { return ui::MakeDefaultButton(r, "default", at, size); },
       {normal, press, disable, select}},
      {"text", [&](Vector3 at) { return ui::MakeTextButton(r, "text", at, size, "Build"); },
       {normal, press, disable}},
      {"text, hides", [&](Vector3 at) { return ui::MakeTextButton(r, "text", at, size, "Строить", true); },
       {normal, press, disable}},
      {"colour", [&](Vector3 at) { return ui::MakeColorButton(r, "colour", at, {40, 40}, {0.3f, 0.6f, 1, 1}); },
       {normal, press, disable}},
      {"colour, hides",
       [&](Vector3 at) { return ui::MakeColorButton(r, "colour", at, {40, 40}, {0.3f, 0.6f, 1, 1}, true); },
       {normal, press, disable}},
      {"colour icon", [&](Vector3 at) { return ui::MakeColorIconButton(r, "icon", at, {48, 48}, icon); },
       {normal, press, disable}},
      {"text tab", [&](Vector3 at) { return ui::MakeTextTab(r, "tab", at, size, "Units"); },
       {normal, select, disable}},
      {"icon tab", [&](Vector3 at) { return ui::MakeIconTab(r, "tab", at, {56, 40}, icon); },
       {normal, select, disable}},
      {"toggle", [&](Vector3 at) { return ui::MakeTextToggle(r, "toggle", at, {96, 36}, "Звук"); },
       {normal, select, disable}},
  };
  Caption("looks: normal, pressed or selected, disabled, selected", {120, 290, 5});
  // Rows go down by 50 from 255, so the nine rows end with rowY at -195, where the held button is
  // placed. Adding a row moves that button down as well. Columns start at 245 and step by 90, so a
  // fourth state is centred at 515.
  float rowY = 255;
  for (const Row& row : rows) {
    Caption(row.name, {120, rowY - 6, 5});
    for (size_t i = 0; i < row.states.size(); ++i) {
      UIButton* b = row.make({245 + 90.0f * static_cast<float>(i), rowY, 5});
      row.states[i](b);
    }
    rowY -= 50;
  }
  Caption("held by an injected touch:", {120, rowY - 6, 5});
  UIButton* held = ui::MakeTextButton(r, "held", {335, rowY, 5}, {120, 40}, "Held");
  // The button's place is turned into screen pixels through the interface camera, since input
  // works in those. The move comes before the press so that the press lands on the button. There
  // is no release, so it is still held in the captured image. Pointers are captured by value
  // because this runs after the function has returned.
  p.afterFirstFrame = [held, m = p.manager] {
    engine::Camera* cam = m->uiCamera.get();
    Vector3 screen = cam->WorldToScreenPoint(held->position());
    engine::Input::InjectMouseMove({screen.x, screen.y});
    engine::Input::InjectMouseButton(0, true);
  };
}

void ScreensScreen(Probe& p) {
  using A = RelativeLayout::Rule::Alignment;
  engine::Transform* r = p.root;
  UIStatesController* states = ui::MakeStatesController(r);

  // The main screen: a frame around the usable area, a top bar, buttons pinned to the four corners.
  UIScreen* main = ui::MakeScreen(r, "Main", {0, 0, 5});
  engine::Transform* m = &main->view->transform();
  engine::GameObject* frame = ui::CreateElementObject(m, "frame", {0, 0, 3});
  ui::AddFrame(*frame, {100, 100}, {12, 12}, "frame", {0.5f, 0.6f, 0.7f, 1});
  auto* border = frame->AddComponent<UIBorder>();
  border->manager = p.manager;
  border->autoResize = true;
  // The panel and the title sit in one group so that a single pin on the group moves them
  // together.
  UIContainer* bar = ui::AddGroup(m, "top bar", {0, 0, 2});
  ui::AddPanel(&bar->transform(), "panel", {}, {420, 56});
  ui::AddLabel(&bar->transform(), "title", {0, 0, -0.5f}, "Ironfield — Железное поле", 22);
  ui::Pin(bar->gameObject(), A::Top, 36);
  // Each button needs two pins, one for each axis, to be tied to a corner; that is why a corner is
  // a pair of alignments.
  struct Corner {
    const char* name;
    A horizontal, vertical;
  };
  for (Corner c : {Corner{"Menu", A::Left, A::Top}, Corner{"Pause", A::Right, A::Top},
                   Corner{"Build", A::Left, A::Bottom}, Corner{"Units", A::Right, A::Bottom}}) {
    UIButton* b = ui::MakeTextButton(m, c.name, {0, 0, 1}, {120, 48}, c.name);
    // The distances 76 and 40 are each 16 more than half of the 120 x 48 button, so the gap is
    // planned alike in both directions. Changing the button's size means changing these too.
    ui::Pin(b->gameObject(), c.horizontal, 76);
    ui::Pin(b->gameObject(), c.vertical, 40);
  }
  ui::AddLabel(m, "hint", {0, -200, 1}, "the dialog appears at 0.2 s", 16, engine::TextAnchor::MiddleCenter,
               engine::TextAlignment::Center, {0.75f, 0.8f, 0.88f, 1});

  // The dialog: a panel with a question and two buttons, fading and growing in over 0.5 s.
  UIScreen* dialog = ui::MakeScreen(r, "Dialog", {0, 0, 2});
  engine::Transform* d = &dialog->view->transform();
  ui::AddPanel(d, "panel", {0, 0, 1}, {380, 200});
  ui::AddLabel(d, "question", {0, 45, 0.5f}, "Surrender the battle?\nСдаться?", 20);
  ui::MakeTextButton(d, "Yes", {-90, -55, 0.5f}, {140, 48}, "Yes / Да");
  ui::MakeTextButton(d, "No", {90, -55, 0.5f}, {140, 48}, "No / Нет");
  // Lasts 0.5 s, with alpha going from 0 to 1 and scale from 0.6 to 1. The disappearance is a
  // plain fade of 0.2 s from 1 to 0.
  dialog->appearAnimation = ui::MakeFadeScale(*dialog, 0.5f, 0, 1, 0.6f, 1);
  dialog->disappearAnimation = ui::MakeFade(*dialog, 0.2f, 1, 0);
  // Comes after the panel, the question and both buttons have been made, so they exist when the
  // fades are gathered. Add new parts of the dialog above this call.
  ui::CollectFades(*dialog);
  // The dialog has to start hidden, so that showing its state is a real change.
  dialog->SetShow(false);

  ui::AddState(*states, "Main", {main});
  // A state lists every screen that is up in it. Main is named here as well so that it stays
  // visible behind the dialog.
  ui::AddState(*states, "Dialog", {main, dialog});
  ui::AddState(*states, "None", {});
  // The hook runs before every counted frame, so the shown flag, kept inside the lambda and the
  // reason it is mutable, makes the request happen once. Time comes in steps of 1/30 s; frame 6 is
  // 0.2 s, and the small tolerance keeps rounding from putting it off to frame 7.
  p.beforeFrame = [states, shown = false](float time) mutable {
    if (!shown && time >= 0.2f - 1e-4f) {
      shown = true;
      states->Show("Dialog");
    }
  };
}

// Most widgets here are filled while building. The notifications and the drag wait for the first
// frame, and the minimap's picture comes from a small scene of its own, drawn by a separate camera
// into the widget's texture.
void WidgetsScreen(Probe& p) {
  engine::Transform* r = p.root;
  using engine::TextAlignment;
  using engine::TextAnchor;
  const Color caption = Probe::kCaptionColor;
  auto Caption = [&p](const std::string& text, Vector3 pos) { p.Caption(text, pos); };

  Caption("tab panel (first selected), toggles on and off", {-550, 295, 5});
  ui::MakeTabPanel(r, "tabs", {-400, 265, 5}, {100, 36}, {"Units", "Здания", "Upgrades"});
  UIToggleButton* on = ui::MakeToggleButton(r, "toggle on", {-465, 215, 5}, {150, 36}, "Sound");
  on->SetSelected(true);
  ui::MakeToggleButton(r, "toggle off", {-305, 215, 5}, {150, 36}, "Музыка");

  Caption("a draggable button held and dragged (the dot is the finger)", {-550, 170, 5});
  UIDraggableButton* drag = ui::MakeDraggableButton(r, "order", {-490, 105, 5}, {90, 90}, "Depot");
  // Hidden until the first onDragging call places it, so a dot in the image proves that the drag
  // reached the button's listeners.
  UIView* finger = ui::AddView(r, "finger", {0, 0, 1}, {14, 14}, "color_button", {1, 0.3f, 0.3f, 1});
  finger->SetShow(false);
  UIText* dragLabel = ui::AddLabel(r, "drag state", {-420, 40, 5}, "", 12, TextAnchor::LowerLeft,
                                   TextAlignment::Left, caption);
  // The listener gets a screen point and converts it back through the interface camera. Only x and
  // y of the result are used; z is set to 1 in front of the manager's origin, which keeps the dot
  // nearer than the button at 5.
  drag->onDragging.Add([finger, dragLabel, m = p.manager](UIDraggableButton*, Vector2 screen, bool outside) {
    Vector3 at = m->uiCamera->ScreenToWorldPoint({screen.x, screen.y, 0});
    finger->SetPosition({at.x, at.y, m->transform().position().z + 1});
    finger->SetShow(true);
    dragLabel->SetText(outside ? "onDragging: outside" : "onDragging: inside");
  });

  // Middle column: a message, a list and a field.
  Caption("a message sized to its text", {-200, 295, 5});
  UIMessageView* message = ui::MakeMessageView(r, "message", {-40, 262, 5}, ui::FitText({28, 16}), 16);
  message->SetText("Order completed. Приказ выполнен.");
  Caption("a list", {-200, 215, 5});
  UIListView* list = ui::MakeListView(r, "list", {-60, 125, 5}, "Research / Исследования");
  list->SetList({"Laser weapons", "Броня II", "Supply depots"});
  Caption("a parameter field", {-200, 40, 5});
  ui::MakeParamField(r, "field", {-60, 15, 5}, 240, "Minerals / Минералы", "1500");

  // Right column: notifications with the hint, and the minimap.
  Caption("three notifications under the hint", {150, 295, 5});
  UINotificationPanel* notes = ui::MakeNotificationPanel(r, "notifications", {300, 262, 5}, 3, 30);
  notes->offset = {0, -38, 0};
  Caption("a minimap view fed by a test camera", {320, 95, 5});
  UIMiniMapView* map = ui::MakeMiniMapView(r, "minimap", {440, 5, 5}, {150, 150}, 256);

  // The test camera's little battlefield, on a layer of its own.
  constexpr int kTestLayer = 5;
  auto cube = engine::Meshes::Cube();
  auto ground = std::make_shared<engine::Material>(engine::ShaderKind::LitOpaque);
  ground->color = {0.3f, 0.5f, 0.28f, 1};
  auto box = std::make_shared<engine::Material>(engine::ShaderKind::LitOpaque);
  box->color = {0.85f, 0.45f, 0.15f, 1};
  // Sets the layer on every object it makes; one left on the default layer would be missed by the
  // test camera and fall within the main camera's mask.
  auto place = [&](Vector3 pos, Vector3 scale, std::shared_ptr<engine::Material> mat) {
    engine::GameObject* o = p.world.CreateObject("test scene");
    o->SetLayer(kTestLayer);
    o->transform().SetPosition(pos);
    o->transform().SetLocalScale(scale);
    o->AddComponent<engine::MeshFilter>()->sharedMesh = cube;
    o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(mat);
  };
  // The scene sits a thousand units down, away from the interface. The ground is 1 thick and
  // centred at -1000.5, so its top is at -1000, and the boxes, 1 high and centred at -999.5, stand
  // on it.
  place({0, -1000.5f, 0}, {10, 1, 10}, ground);
  // Odd and even boxes alternate between z 1 and -1: i = 0 stands at (-3, -1) and i = 1 at (-1.5,
  // 1). The zigzag shows whether the map is mirrored or turned.
  for (int i = 0; i < 5; ++i)
    place({-3.0f + 1.5f * static_cast<float>(i), -999.5f, static_cast<float>(i % 2) * 2 - 1}, {1, 1, 1}, box);
  engine::GameObject* sun = p.world.CreateObject("test sun");
  sun->transform().SetEulerAngles({50, -30, 0});
  sun->AddComponent<engine::Light>();
  engine::GameObject* camObj = p.world.CreateObject("test camera");
  camObj->transform().SetPosition({0, -990, 0});
  // A pitch of 90 looks straight down from 10 units above the ground.
  camObj->transform().SetEulerAngles({90, 0, 0});
  auto* cam = camObj->AddComponent<engine::Camera>();
  cam->orthographic = true;
  // Taken as half the view's height, 5.5 shows 11 units, so the 10 x 10 ground keeps a rim of
  // background half a unit wide.
  cam->orthographicSize = 5.5f;
  cam->cullingMask = 1u << kTestLayer;
  cam->backgroundColor = {0.05f, 0.07f, 0.1f, 1};
  // The camera renders directly into the texture the minimap shows, so nothing has to be copied
  // between frames.
  cam->targetTexture = map->renderTexture();

  // Bitmap-font lines beside the same lines in the engine's text.
  Caption("bitmap font (left) and the engine's text (right): left, centre, right, wrapped", {-550, -75, 5});
  const char* lines[] = {"Left: Ironfield, hold the line", "Центр: Железное поле", "Right: держать строй 123"};
  const TextParser::Alignment bitmapAlign[] = {TextParser::Alignment::Left, TextParser::Alignment::Center,
                                               TextParser::Alignment::Right};
  const TextAlignment textAlign[] = {TextAlignment::Left, TextAlignment::Center, TextAlignment::Right};
  const TextAnchor textAnchor[] = {TextAnchor::MiddleLeft, TextAnchor::MiddleCenter, TextAnchor::MiddleRight};
  // Each column is 520 wide, and each line is positioned at its own alignment point: left edge,
  // middle, right edge. For the bitmap column the middle is (-540 - 20) / 2 = -280, for the text
  // column (30 + 550) / 2 = 290.
  const float bitmapX[] = {-540, -280, -20}, textX[] = {30, 290, 550};
  const float size = 24;  // cell height; the glyphs take 40/48 of it
  for (int i = 0; i < 3; ++i) {
    float y = -105 - 34.0f * static_cast<float>(i);
    ui::AddBitmapLabel(r, "bitmap", {bitmapX[i], y, 5}, lines[i], size, TextParser::Anchor::Middle, bitmapAlign[i]);
    // Engine text is sized by its glyphs, not by the cell, so a cell of 24 is matched by 24 * 40 /
    // 48 = 20.
    ui::AddLabel(r, "text", {textX[i], y, 5}, lines[i], size * 40 / 48, textAnchor[i], textAlign[i]);
  }
  const char* paragraph =
      "Wrapped: the order is ready, drag it onto the battlefield. Приказ готов: перетащите его на поле боя.";
  // Made with an empty text on purpose: wrapping and the 510 x 100 rectangle are set first, and
  // RenderText then lays the paragraph out by them.
  UITextRenderer* wrapped = ui::AddBitmapLabel(r, "bitmap wrapped", {-540, -215, 5}, "", 20,
                                               TextParser::Anchor::Top, TextParser::Alignment::Left,
                                               {1, 0.85f, 0.35f, 1});
  wrapped->wrapWords = true;
  wrapped->rect = {510, 100};
  wrapped->RenderText(paragraph);
  // The line breaks are written by hand here, to set beside the automatic wrapping on the left.
  // The size is 800 / 48.0f, about 16.7; with a whole-number 48 the division would drop the
  // fraction and give 16.
  ui::AddLabel(r, "text wrapped", {30, -215, 5},
               "Wrapped: the order is ready, drag it onto the\nbattlefield. Приказ готов: перетащите его\nна поле боя.",
               20 * 40 / 48.0f, TextAnchor::UpperLeft, TextAlignment::Left, {1, 0.85f, 0.35f, 1});

  // Presses the centre of the draggable button and leaves it pressed; the beforeFrame hook then
  // moves the same pointer. The three notifications go in one after another within a single frame,
  // so the panel has to stack them.
  p.afterFirstFrame = [drag, notes, m = p.manager] {
    notes->ShowNotification("Depot built. Склад построен.");
    notes->ShowNotification("Mech ready");
    notes->ShowNotification("Order completed. Приказ выполнен.");
    notes->staticNotification->Show("Drag the order onto the map");
    engine::Camera* c = m->uiCamera.get();
    Vector3 at = c->WorldToScreenPoint(drag->position());
    engine::Input::InjectMouseMove({at.x, at.y});
    engine::Input::InjectMouseButton(0, true);
  };
  p.beforeFrame = [drag, m = p.manager](float time) {
    // After the press, the finger walks out of the button to the right and down.
    if (time < 0.1f) return;
    engine::Camera* c = m->uiCamera.get();
    // Runs from 0 at 0.1 s to 1 at 0.6 s and is held there by the minimum. At 0.25 s it is 0.3,
    // which is 45 units to the right: the edge of the 90-wide button, where the label should turn
    // from inside to outside.
    float k = std::min(1.0f, (time - 0.1f) / 0.5f);
    Vector3 at = c->WorldToScreenPoint(drag->position() + Vector3{150 * k, -40 * k, 0});
    engine::Input::InjectMouseMove({at.x, at.y});
  };
}

int Usage() {
  std::fprintf(stderr,
               "usage: ui-probe --screen quads|controls|screens|widgets --out FILE.png [--width W] [--height H]\n"
               "                [--after SECONDS] [--safe-left PX]   (16..8192 pixels, 0..60 seconds)\n");
  return 2;
}

}  // namespace

// Checks the arguments, opens a hidden device, builds the chosen screen, runs fixed frames and
// saves the last one. Returns 2 for bad arguments, 1 when the device cannot be made or the image
// cannot be written, and 0 otherwise.
int main(int argc, char** argv) {
  std::string out, screen;
  int width = 1280, height = 720;
  double after = 0;
  int safeLeft = 0;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--out" && i + 1 < argc)
      out = argv[++i];
    else if (a == "--screen" && i + 1 < argc)
      screen = argv[++i];
    else if (a == "--width" && i + 1 < argc)
      width = std::atoi(argv[++i]);
    else if (a == "--height" && i + 1 < argc)
      height = std::atoi(argv[++i]);
    else if (a == "--after" && i + 1 < argc)
      after = std::atof(argv[++i]);
    else if (a == "--safe-left" && i + 1 < argc)
      safeLeft = std::atoi(argv[++i]);
    else
      return Usage();
  }
  // The names accepted by --screen. A new screen needs an entry here and a word in the usage text.
  const std::map<std::string, std::function<void(Probe&)>> screens = {{"quads", QuadsScreen},
                                                                              {"controls", ControlsScreen},
                                                                              {"screens", ScreensScreen},
                                                                              {"widgets", WidgetsScreen}};
  auto chosen = screens.find(screen);
  // atoi and atof give 0 for text that is not a number, so a bad width or height is caught by the
  // minimum of 16, while a bad --after or --safe-left passes as 0. Writing the time check as a
  // negated range also turns away NaN. Keeping safeLeft below width leaves at least one usable
  // pixel column.
  if (out.empty() || chosen == screens.end() || width < 16 || height < 16 || width > 8192 || height > 8192 ||
      !(after >= 0 && after <= 60) || safeLeft < 0 || safeLeft >= width)
    return Usage();
  // The last argument, 0, keeps a driver already set in the environment. It has to come before the
  // device is created, since SDL reads the variable when its video starts.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);

  engine::GlDevice::Options options;
  options.hidden = true;
  options.width = width;
  options.height = height;
  options.vsync = false;
  auto device = engine::GlDevice::Create(options);
  if (!device) {
    std::fprintf(stderr, "ui-probe: %s\n", engine::GlDevice::error().c_str());
    return 1;
  }
  engine::Screen::SetSize(width, height);
  // The usable area loses its left strip only: at width 1280, --safe-left 100 leaves 1180 pixels
  // starting at x = 100. Both calls come before the interface is built.
  engine::Screen::SetSafeArea({static_cast<float>(safeLeft), 0, static_cast<float>(width - safeLeft),
                               static_cast<float>(height)});
  InstallEngineHooks();
  engine::GlRenderer renderer(device.get());
  // The backend is given the address of a local, so it is reset to null below, before the renderer
  // goes out of scope. The renderer in turn is declared after the device it uses and is destroyed
  // before it.
  engine::RenderBackend::SetCurrent(&renderer);
  int drawCalls = 0;
  bool written = false;
  {
    // The block ends the world and its systems while the renderer is still the current backend, so
    // whatever they release on the way out still finds it.
    engine::World world;
    engine::InputSystem input(world);
    engine::RenderSystem render;
    world.AddSystem(&input);
    world.AddSystem(&render);
    engine::GameObject* mainObj = world.CreateObject("Main Camera");
    auto* main = mainObj->AddComponent<engine::Camera>();
    main->backgroundColor = {0.07f, 0.08f, 0.1f, 1};
    main->cullingMask = 1u;  // the world layer only; probes put nothing there
    UIManager* manager = ui::BuildInterfaceRoot(world);
    Probe probe{world, &manager->transform(), manager, {}, {}};
    chosen->second(probe);
    // Fixed frames of 1/30 s; the last one drawn is the first at or after --after.
    int frames = static_cast<int>(std::ceil(after * 30 - 1e-6));
    for (int f = 0; f <= frames; ++f) {
      if (probe.beforeFrame) probe.beforeFrame(static_cast<float>(f) / 30.0f);
      world.Frame();
      // The extra frame lets the injected input and new notifications take effect even with
      // --after 0. It is not counted in f and beforeFrame is not called for it, so on screens that
      // use this hook the world runs one frame ahead of the time given to beforeFrame.
      if (f == 0 && probe.afterFirstFrame) {
        probe.afterFirstFrame();
        world.Frame();
      }
    }
    drawCalls = renderer.drawCalls();
    // Taken after the last frame and inside the block, while the world and the renderer that drew
    // it still exist.
    written = engine::RenderSystem::CaptureScreenshot(out);
  }
  engine::RenderBackend::SetCurrent(nullptr);
  if (!written) {
    std::fprintf(stderr, "ui-probe: cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("ui-probe: wrote %s (%s, %d x %d, %d draw calls)\n", out.c_str(), screen.c_str(), width, height,
              drawCalls);
  return 0;
}
