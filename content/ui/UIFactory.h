// Small helpers that assemble interface elements from the atlas: an element's
// object on the interface layer, and the flat images (plane, nine-slice,
// three-slice, frame, cut bar) with the shared atlas material. Screens and
// widgets are built from these.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "ui/MeshEditor.h"

namespace content::ui {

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

}  // namespace content::ui
