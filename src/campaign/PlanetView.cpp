/*
 * Draws a planet in two independent components: the view spins the sphere and keeps its shell
 * facing the camera, the marker colours and scales the disc and turns the selection ring. Init
 * stores the requested values even when a look or drawing part is absent, and each drawing step
 * skips parts that are null.
 */
#include "campaign/PlanetView.h"

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "ui/UIWorldMarkers.h"

engine::Vector3 PlanetView::Vector3Range::random() const {
  // One draw serves the three axes: from (0, 10, 0) to (0, 20, 4), a draw of 0.5 gives (0, 15, 2).
  return min + (max - min) * engine::Random::Visual().value();
}

bool PlanetView::HasLook(int type_, int size_) const {
  if (type_ < 0 || type_ >= static_cast<int>(types.size())) return false;
  return size_ >= 0 && size_ < static_cast<int>(types[static_cast<size_t>(type_)].sizes.size());
}

void PlanetView::Init(int type_, int size_) {
  type = type_;
  size = size_;
  if (!HasLook(type_, size_)) return;
  const PlanetType& t = types[static_cast<size_t>(type_)];
  SetMaterial(t.material);
  const PlanetType::Size& s = t.sizes[static_cast<size_t>(size_)];
  SetSize(s.planet, s.atmosphere);
}

void PlanetView::SetMaterial(const std::shared_ptr<engine::Material>& material) {
  if (planetRenderer && material) planetRenderer->SetSharedMaterial(material);
}

void PlanetView::SetSize(float planetSize, float atmosphereSize) {
  if (planet) planet->SetLocalScale({planetSize, planetSize, planetSize});
  if (atmosphere) atmosphere->SetLocalScale({atmosphereSize, atmosphereSize, atmosphereSize});
}

void PlanetView::FaceCamera() {
  // The camera is orthographic: facing it is taking its turn.
  if (atmosphere && cameraTransform_) atmosphere->SetRotation(cameraTransform_->rotation());
}

void PlanetView::Start() {
  // The camera is looked up once here, and FaceCamera reuses its transform each frame.
  if (engine::Camera* camera = engine::Camera::main()) cameraTransform_ = &camera->transform();
  FaceCamera();
  rotate_ = rotation.random();
  // The random start turn is spread along the spin; a planet that does not spin (a range
  // across zero may draw none) keeps its pose rather than divide by nothing.
  const float length = rotate_.magnitude();
  if (planet && length > 0) {
    // Dividing by the length makes the spread independent of speed. With randomization 180 and a
    // spin of length 10, r is 9, the factor runs from 171 to 189 and the turn from 1710 to 1890
    // degrees, a spread of 180.
    const float r = randomization / (2 * length);
    planet->Rotate(rotate_ * (randomization + engine::Random::Visual().Range(-r, r)));
  }
}

void PlanetView::Update() {
  // Scaling by the frame time keeps the spin in degrees per second at any frame rate.
  if (planet) planet->Rotate(rotate_ * engine::Time::deltaTime());
  FaceCamera();
}

engine::Color PlanetMarker::ColorOf(int faction) const {
  if (faction < 0 || faction >= static_cast<int>(colors.size())) return defaultColor;
  return colors[static_cast<size_t>(faction)];
}

void PlanetMarker::Init(int color_, int size_) {
  // Clears a selection left from the marker's earlier use.
  SetSelect(false, -1);
  color = color_;
  SetColor(ColorOf(color_));
  SetSize(size_);
}

void PlanetMarker::SetSelect(bool value, int colorIndex) {
  selected = value;
  selectColor = value ? colorIndex : -1;
  if (!cursor) return;
  if (value) {
    cursor->SetColor(ColorOf(colorIndex));
    cursor->SetVisible(true);
  } else {
    cursor->SetVisible(false);
    // The next selection then starts from the same ring pose.
    cursor->SetLocalRotation(engine::Quaternion::identity());
  }
}

void PlanetMarker::SetColor(engine::Color value) {
  if (background) background->SetColor(value);
}

void PlanetMarker::SetSize(int index) {
  size = index;
  // An index without an entry leaves the disc's scale as it was.
  if (background && index >= 0 && index < static_cast<int>(sizes.size()))
    background->SetLocalScale(sizes[static_cast<size_t>(index)]);
}

void PlanetMarker::Update() {
  if (selected && cursor) cursor->Rotate(animationRotation * engine::Time::deltaTime());
}
