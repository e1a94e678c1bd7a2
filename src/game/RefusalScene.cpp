/*
 * Builds a camera and a wrapped message, then sizes the view from the text's measured bounds and
 * the window's shape at the time of the call.
 */
#include "game/RefusalScene.h"

#include <algorithm>

#include "engine/app/application.h"
#include "engine/render/camera.h"
#include "engine/render/text.h"
#include "ui/UIView.h"

void BuildRefusalScene(engine::World& world, const std::string& message) {
  engine::GameObject* cameraObject = world.CreateObject("Main Camera");
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->orthographic = true;
  camera->backgroundColor = {0.08f, 0.08f, 0.1f, 1};

  engine::GameObject* textObject = world.CreateObject("Message");
  textObject->transform().SetPosition({0, 0, 10});
  auto* text = textObject->AddComponent<engine::Text>();
  text->SetAnchor(engine::TextAnchor::MiddleCenter);
  text->SetAlignment(engine::TextAlignment::Center);
  text->SetColor({1, 0.85f, 0.6f, 1});
  text->SetText(WrapText(message, 48));

  // The camera frames the whole text with a margin, whatever the window's shape.
  const engine::Bounds box = text->textBounds();
  const engine::Vector3 half = box.extents;
  cameraObject->transform().SetPosition({box.center.x, box.center.y, 0});
  // A window without height would divide by zero, so 16:9 stands in.
  const float aspect = engine::Screen::height() > 0
                           ? static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height())
                           : 16.0f / 9.0f;
  // Half extents of 12 by 2 at 16:9 need 2.8 for the height and about 7.8 for the width, so 7.8 is
  // used; the floor of 1 covers an empty message.
  camera->orthographicSize = std::max({half.y * 1.4f, half.x * 1.15f / aspect, 1.0f});
}
