/*
 * Lays a flat, vertex-coloured grid over the fog cell under the camera's rig and tints it from the
 * controller's densities. Init comes first: it stores the controller, whose resolution sizes the
 * mesh, and subscribes to camera movement. Each move runs Snap, which shifts the grid when the rig
 * enters another cell and then raises updateFlag. LateUpdate answers that flag by recolouring, so
 * several requests between two updates cost one pass.
 */
#include "map/FogOfWarView.h"

#include <cmath>
#include <cstring>

using engine::Color;
using engine::Vector3;

void FogOfWarView::Init(FogOfWarController& c) {
  controller = &c;
  // The rig's lifetime token also marks the handler as attached, so a repeated Init rebuilds the
  // mesh without subscribing twice.
  if (dynamicCamera && subscribed_.expired()) {
    dynamicCamera->onPositionUpdated.Add(this, &FogOfWarView::OnCameraMoved);
    subscribed_ = dynamicCamera->lifetime();
  }
  GenerateMesh();
  // Forgetting the last cell keeps Snap from returning early when a repeated Init finds the camera
  // where it was.
  coordinate = {-1, -1};
  Snap();
  updateFlag = true;
}

void FogOfWarView::OnDestroy() {
  // The rig may have gone first (a scene's objects go together, tests' rigs in any order).
  if (!subscribed_.expired() && dynamicCamera) dynamicCamera->onPositionUpdated.Remove(this, &FogOfWarView::OnCameraMoved);
  subscribed_.reset();
}

void FogOfWarView::GenerateMesh() {
  // Wide enough for the farthest zoom, with a cell to spare on every side.
  const float m = (dynamicCamera ? dynamicCamera->zoomRangeMax() : 0.0f) + 1.0f;
  const float a = m * (dynamicCamera ? dynamicCamera->aspect() : 1.0f);
  auto world = [&](Vector3 local) {
    return dynamicCamera ? dynamicCamera->rigTransform().TransformPoint(local) : local;
  };
  const int r = controller->resolution;
  const float res = static_cast<float>(r);
  // Spans are rounded to whole world units, then multiplied by the resolution. With zoomRangeMax
  // 9, aspect 1.5, resolution 2 and an unrotated, unscaled rig, m is 10 and a is 15, which gives
  // 60 by 40 vertices with x running from -15 to 14.5.
  width_ = static_cast<int>(std::nearbyint(world({a, 0, m}).x - world({-a, 0, -m}).x)) * r;
  height_ = static_cast<int>(std::nearbyint(world({-a, 0, m}).z - world({a, 0, -m}).z)) * r;
  width_ = std::max(width_, 0);
  height_ = std::max(height_, 0);
  verticesCount = width_ * height_;

  std::vector<Vector3> vertices(static_cast<size_t>(verticesCount));
  std::vector<Color> colors(static_cast<size_t>(verticesCount), fogColor);
  std::vector<engine::Vector2> uv(static_cast<size_t>(verticesCount));
  // Vertices stand on fog cells, also for an odd count: half a cell off, each
  // would fall between two cells and take one or the other's density in turn.
  for (int row = 0; row < height_; ++row)
    for (int col = 0; col < width_; ++col)
      vertices[static_cast<size_t>(col + row * width_)] = {static_cast<float>(col - width_ / 2) / res, 0,
                                                           static_cast<float>(row - height_ / 2) / res};
  std::vector<uint32_t> triangles;
  // A width of 0 beside a positive height makes the product negative, and the cast to size_t would
  // turn that into a huge reservation.
  if (width_ > 1 && height_ > 1) triangles.reserve(static_cast<size_t>((width_ - 1) * (height_ - 1) * 6));
  for (int row = 0; row + 1 < height_; ++row)
    for (int col = 0; col + 1 < width_; ++col) {
      auto at = [&](int c, int rr) { return static_cast<uint32_t>(c + rr * width_); };
      triangles.insert(triangles.end(), {at(col, row), at(col, row + 1), at(col + 1, row + 1), at(col, row),
                                         at(col + 1, row + 1), at(col + 1, row)});
    }
  // A new mesh may have as many vertices as the old one, so the size test in LateUpdate would not
  // notice it without this.
  cells_.clear();
  mesh_ = std::make_shared<engine::Mesh>("FogOfWar");
  mesh_->SetVertices(std::move(vertices));
  mesh_->SetColors(std::move(colors));
  mesh_->SetUVs(std::move(uv));
  mesh_->SetTriangles(std::move(triangles));
  mesh_->RecalculateBounds();
  extents = mesh_->bounds().extents;
  if (meshFilter) meshFilter->sharedMesh = mesh_;
}

void FogOfWarView::Snap() {
  if (!controller) return;
  Vector3 at = dynamicCamera ? dynamicCamera->rigTransform().position() : position();
  Map::Point cell = controller->WorldToMapCoodinate(at);
  if (cell == coordinate) return;
  coordinate = cell;
  SetPosition(controller->MapToWorldPoint(cell));
  updateFlag = true;
}

void FogOfWarView::OnCameraMoved(Vector3) { Snap(); }

bool FogOfWarView::Contains(Vector3 worldPoint) const {
  Vector3 local = goTransform().InverseTransformPoint(worldPoint);
  return std::fabs(local.x) < extents.x && std::fabs(local.z) < extents.z;
}

void FogOfWarView::LateUpdate() {
  if (!updateFlag || !controller || !mesh_) return;
  const engine::Matrix4x4& toWorld = goTransform().localToWorldMatrix();
  const engine::Matrix4x4 map =
      controller->mapTransform ? controller->mapTransform->localToWorldMatrix() : engine::Matrix4x4::identity();
  const auto& vertices = mesh_->vertices();
  auto same = [](const engine::Matrix4x4& a, const engine::Matrix4x4& b) {
    return std::memcmp(a.m, b.m, sizeof a.m) == 0;
  };
  // Finding cells costs a transform per vertex, so it is repeated only when an input changed. The
  // matrices are compared byte by byte: the slightest move counts as a change.
  if (cells_.size() != vertices.size() || !same(toWorld, cellsView_) || !same(map, cellsMap_) ||
      cellsResolution_ != controller->resolution) {
    cells_.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i)
      cells_[i] = controller->WorldToMapCoodinate(toWorld.MultiplyPoint3x4(vertices[i]));
    cellsView_ = toWorld;
    cellsMap_ = map;
    cellsResolution_ = controller->resolution;
  }
  auto& colors = mesh_->editColors();
  for (size_t i = 0; i < vertices.size(); ++i) {
    float fog = engine::Mathf::Clamp01(controller->GetFog(cells_[i]));
    colors[i] = Color::Lerp(clearColor, fogColor, fog);
  }
  mesh_->MarkDirty(engine::Mesh::kColors);
  updateFlag = false;
}
