// Small helpers that assemble interface elements from the atlas: an element's
// object on the interface layer, and the flat images (plane, nine-slice,
// three-slice, frame, cut bar) with the shared atlas material. Screens and
// widgets are built from these.
#pragma once

#include <string>

#include <memory>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/text.h"
#include "ui/MeshEditor.h"
#include "ui/UIView.h"

class UILayer;

namespace content::ui {

/// The interface's plain text, and the dimmer text of the battle's secondary lines.
inline constexpr engine::Color kText{0.92f, 0.95f, 1, 1};
inline constexpr engine::Color kDim{0.72f, 0.78f, 0.86f, 1};

/// A new object under parent on the shown interface layer, at that local position.
engine::GameObject* CreateElementObject(engine::Transform* parent, const std::string& name,
                                        engine::Vector3 localPosition = {});

/// Gives the object a mesh holder and a renderer with the atlas material, never frustum-culled.
engine::MeshRenderer* AddImageRenderer(engine::GameObject& object);

PlaneEditor* AddPlane(engine::GameObject& object, engine::Vector2 size, const std::string& image,
                      engine::Color color = engine::Color::white());
PlaneNineEditor* AddNine(engine::GameObject& object, engine::Vector2 size, engine::Vector2 border,
                         const std::string& image, engine::Color color = engine::Color::white());
PlaneThreeEditor* AddThree(engine::GameObject& object, engine::Vector2 size, float border, bool vertical,
                           const std::string& image, engine::Color color = engine::Color::white());
PlaneBorderEditor* AddFrame(engine::GameObject& object, engine::Vector2 size, engine::Vector2 border,
                            const std::string& image, engine::Color color = engine::Color::white());
MutablePlaneEditor* AddCut(engine::GameObject& object, engine::Vector2 size, const std::string& image, float ratio,
                           MutablePlaneEditor::UVAnchor anchor = MutablePlaneEditor::UVAnchor::Left,
                           engine::Color color = engine::Color::white());

/// The interface's font: DejaVu Sans rasterised at kFontPixels, Latin and
/// Cyrillic ready. Glyph pixels match screen pixels for an em of about 28
/// interface units on a 1080-pixel-high window, so the sizes screens use
/// (14 to 32 units) are drawn from glyphs at least as large as on screen.
inline constexpr int kFontPixels = 48;
const std::shared_ptr<engine::Font>& InterfaceFont();

/// A container: an element whose show reaches the elements of its children.
/// Group whatever a screen shows and hides together under one.
UIContainer* AddGroup(engine::Transform* parent, const std::string& name, engine::Vector3 localPosition = {});

/// A touch source of that size on the object for the buttons under it (buttons take their touches
/// from the layer right above them): a clear layer lets the touches none of them takes pass on
/// behind it, one that is not clear keeps every touch in its rectangle.
UILayer* AddLayer(engine::GameObject& object, engine::Vector2 size, bool clear);

/// A view: an element with a plane image.
UIView* AddView(engine::Transform* parent, const std::string& name, engine::Vector3 localPosition,
                engine::Vector2 size, const std::string& image, engine::Color color = engine::Color::white());
/// A view showing a whole texture of its own (an icon); it draws with its own
/// material copy, so it does not batch with the atlas images.
UIView* AddIcon(engine::Transform* parent, const std::string& name, engine::Vector3 localPosition,
                engine::Vector2 size, std::shared_ptr<engine::Texture> texture,
                engine::Color color = engine::Color::white());
/// A view with a nine-slice image (border 16).
UIView* AddPanel(engine::Transform* parent, const std::string& name, engine::Vector3 localPosition,
                 engine::Vector2 size, const std::string& image = "panel",
                 engine::Color color = engine::Color::white());
/// A label in the interface font; emSize is the font's size in interface units.
UIText* AddLabel(engine::Transform* parent, const std::string& name, engine::Vector3 localPosition,
                 const std::string& text, float emSize, engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter,
                 engine::TextAlignment alignment = engine::TextAlignment::Center,
                 engine::Color color = engine::Color::white());
/// A linear bar: a cut plane of the bar image, cut to progress.
UILinearProgressBar* AddLinearBar(engine::Transform* parent, const std::string& name, engine::Vector3 localPosition,
                                  engine::Vector2 size, float progress,
                                  MutablePlaneEditor::UVAnchor anchor = MutablePlaneEditor::UVAnchor::Left,
                                  engine::Color color = engine::Color::white());

}  // namespace content::ui
