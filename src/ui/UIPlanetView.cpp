/*
 * Dresses two scene objects as a planet: SetType picks material and scales from the type table and
 * adds a random turn, Update spins the planet while the view is shown, and SetShow hides by moving
 * both objects to another layer.
 */
#include "ui/UIPlanetView.h"

#include "engine/core/random.h"
#include "engine/core/world.h"

namespace {
std::string Tag(const std::vector<std::string>& tags, int index) {
  return index >= 0 && index < static_cast<int>(tags.size()) ? tags[static_cast<size_t>(index)] : std::string();
}
}  // namespace

void UIPlanetView::SetType(int type, int size) {
  if (type < 0 || type >= static_cast<int>(types.size())) return;
  const PlanetType& t = types[static_cast<size_t>(type)];
  // Both indices are checked before anything changes, so a refused call cannot leave a new type
  // with an old size.
  if (size < 0 || size >= static_cast<int>(t.sizes.size())) return;
  type_ = type;
  size_ = size;
  if (planetRenderer && t.material) planetRenderer->SetSharedMaterial(t.material);
  const PlanetType::Size& s = t.sizes[static_cast<size_t>(size)];
  if (planet) planet->transform().SetLocalScale({s.planet, s.planet, s.planet});
  if (atmosphere) atmosphere->transform().SetLocalScale({s.atmosphere, s.atmosphere, s.atmosphere});
  // The random start turn is spread along the spin; a planet that does not spin keeps its pose.
  const float length = rotate.magnitude();
  if (planet && length > 0) {
    // Dividing by the length makes the spread come out in degrees: for a spin of 10 about y and a
    // randomization of 180, r is 9 and the turn is 1800 give or take 90 degrees.
    const float r = randomization / (2 * length);
    planet->transform().Rotate(rotate * (randomization + engine::Random::Visual().Range(-r, r)));
  }
}

std::string UIPlanetView::GetTypeTag() const { return Tag(typesTags, type_); }

std::string UIPlanetView::GetSizeTag() const { return Tag(sizeTags, size_); }

void UIPlanetView::SetShow(bool value) {
  const int layer = value ? UI_LAYER : INVISIBLE_LAYER;
  if (planet) planet->SetLayer(layer);
  if (atmosphere) atmosphere->SetLayer(layer);
  UIElement::SetShow(value);
}

void UIPlanetView::Update() {
  if (planet && show()) planet->transform().Rotate(rotate * engine::Time::deltaTime());
}
