/*
 * Turns the registered renderers into draw lists for a camera and plans the calls they take.
 * BuildDrawList culls, splits items into opaque and blended, and sorts small keys that point at
 * the items. PlanDrawCalls then cuts a sorted list into consecutive batches without changing its
 * order. NullRenderer runs both to count calls, while RenderSystem::Render drives the current
 * backend, raising the frame number before any camera marks renderers visible.
 */
#include "engine/render/render_backend.h"

#include <algorithm>

#include "engine/app/application.h"

namespace engine {
namespace {
NullRenderer gNull;
RenderBackend* gCurrent = nullptr;

// Collects sibling indices from the item up to its root, then writes them root first: for child 2
// of the root's child 5, rev holds {2, 5} and path becomes {5, 2}. The non-null root it sets tells
// the sort that the item is filled.
void FillHierarchy(DrawItem& item) {
  std::array<uint16_t, 32> rev{};
  int n = 0;
  const Transform* t = &item.renderer->transform();
  while (t->parent()) {
    if (n < 32) rev[static_cast<size_t>(n++)] = static_cast<uint16_t>(t->GetSiblingIndex());
    t = t->parent();
  }
  item.root = t;
  const Renderer* rootRenderer = t->gameObject().GetComponent<Renderer>();
  item.rootSerial = rootRenderer ? rootRenderer->serial() : item.renderer->serial();
  int keep = std::min(n, static_cast<int>(item.path.size()));
  for (int i = 0; i < keep; ++i) item.path[static_cast<size_t>(i)] = rev[static_cast<size_t>(n - 1 - i)];
  item.pathLength = static_cast<uint8_t>(keep);
}

// Depth-first order: a parent before its children, siblings in order.
bool HierarchyBefore(const DrawItem& a, const DrawItem& b) {
  if (a.root != b.root) return a.rootSerial < b.rootSerial;
  // A path that is a prefix of another compares as less, so a parent {5} comes before its child
  // {5, 2}.
  return std::lexicographical_compare(a.path.begin(), a.path.begin() + a.pathLength, b.path.begin(),
                                      b.path.begin() + b.pathLength);
}

uint64_t TextureSerial(const Material& m) {
  const Texture* t = m.mainTexture().get();
  return t ? t->serial() : 0;
}

// An int as an unsigned key that sorts alike.
uint64_t Ordinal(int v) { return static_cast<uint64_t>(static_cast<int64_t>(v) - INT32_MIN); }

// Puts items in the order of the sorted keys.
void Reorder(std::vector<DrawItem>& items, const std::vector<DrawList::SortKey>& keys, std::vector<DrawItem>& scratch) {
  scratch.clear();
  scratch.reserve(items.size());
  for (const DrawList::SortKey& k : keys) scratch.push_back(items[k.index]);
  items.swap(scratch);
}

int PassOrder(const Material& m) {
  // Decals lie on the ground under everything else that blends.
  return (m.shader == ShaderKind::GroundDecal ? -1000 : 0) + m.renderQueueOffset;
}
}  // namespace

// Each plane is the matrix's w row plus or minus an axis row: p = 3 gives axis 1 and s = -1, the
// top plane w - y >= 0. r is the box's reach along the plane normal, so dist + r belongs to its
// innermost corner. False does not prove overlap, since a box past a frustum corner may be outside
// no single plane.
bool OutsideFrustum(const Matrix4x4& vp, const Bounds& b) {
  // Planes from the rows of the clip matrix (left, right, bottom, top, near, far).
  for (int p = 0; p < 6; ++p) {
    int axis = p / 2;
    float s = (p % 2 == 0) ? 1.0f : -1.0f;
    float a = vp(3, 0) + s * vp(axis, 0);
    float bb = vp(3, 1) + s * vp(axis, 1);
    float c = vp(3, 2) + s * vp(axis, 2);
    float d = vp(3, 3) + s * vp(axis, 3);
    float r = std::fabs(a) * b.extents.x + std::fabs(bb) * b.extents.y + std::fabs(c) * b.extents.z;
    float dist = a * b.center.x + bb * b.center.y + c * b.center.z + d;
    if (dist + r < 0) return true;
  }
  return false;
}

void BuildDrawList(Camera& camera, DrawList& out) {
  out.opaque.clear();
  out.blended.clear();
  Matrix4x4 view = camera.worldToCameraMatrix();
  Matrix4x4 vp = camera.projectionMatrix() * view;
  uint64_t frame = RenderRegistry::frame();
  World* world = &camera.gameObject().world();
  for (Renderer* r : RenderRegistry::renderers()) {
    if (!r->isActiveAndEnabled() || &r->gameObject().world() != world) continue;
    int layer = r->gameObject().layer();
    // Layers outside 0 to 31 must go before the shift below, which is undefined for them.
    if (layer == kHiddenLayer || layer < 0 || layer > 31) continue;
    if (!(camera.cullingMask & (1u << layer))) continue;
    // The box is asked for once: the blended items' depth reads it too.
    Bounds box;
    bool boxKnown = false;
    auto bounds = [&]() -> const Bounds& {
      if (!boxKnown) box = r->bounds();
      boxKnown = true;
      return box;
    };
    if (r->frustumCulled && OutsideFrustum(vp, bounds())) continue;
    const Mesh* mesh = r->DrawMesh(camera);
    if (!mesh || mesh->triangles().empty()) continue;
    r->MarkVisible(frame);
    for (const auto& mat : r->sharedMaterials()) {
      if (!mat) continue;
      DrawItem item;
      item.renderer = r;
      item.mesh = mesh;
      item.material = mat.get();
      if (!r->worldSpaceMesh()) item.model = r->transform().localToWorldMatrix();
      if (mat->blended()) {
        item.depth = view.MultiplyPoint3x4(bounds().center).z;
        out.blended.push_back(item);
      } else {
        out.opaque.push_back(item);
      }
    }
  }
  // Keyed by the assets' serials, never their addresses: the calls and their
  // order then depend on what was made in which order, not on the heap.
  auto& keys = out.keys;
  keys.resize(out.opaque.size());
  for (size_t i = 0; i < out.opaque.size(); ++i) {
    const DrawItem& d = out.opaque[i];
    // Shader comes first, then texture, mesh and material, so items that can share a call end up
    // adjacent. Full ties keep the registry's order through the stable sort.
    keys[i] = {Ordinal(static_cast<int>(d.material->shader)), TextureSerial(*d.material), d.mesh->serial(),
               d.material->serial(), 0, static_cast<uint32_t>(i)};
  }
  std::stable_sort(keys.begin(), keys.end(), [&](const DrawList::SortKey& a, const DrawList::SortKey& b) {
    if (a.a != b.a) return a.a < b.a;
    if (a.b != b.b) return a.b < b.b;
    if (a.c != b.c) return a.c < b.c;
    return a.d < b.d;
  });
  Reorder(out.opaque, keys, out.sorted);
  keys.resize(out.blended.size());
  for (size_t i = 0; i < out.blended.size(); ++i) {
    const DrawItem& d = out.blended[i];
    keys[i] = {Ordinal(PassOrder(*d.material)), 0, 0, 0, d.depth, static_cast<uint32_t>(i)};
  }
  std::stable_sort(keys.begin(), keys.end(), [&](const DrawList::SortKey& a, const DrawList::SortKey& b) {
    if (a.a != b.a) return a.a < b.a;
    // A larger camera-space z is farther away, so z 20 is drawn before z 5 within one pass order.
    if (a.depth != b.depth) return a.depth > b.depth;
    // Sorting moves keys, not items, so these references stay valid while hierarchy data is filled
    // in. Parents are walked just for equal depths.
    DrawItem& x = out.blended[a.index];
    DrawItem& y = out.blended[b.index];
    if (!x.root) FillHierarchy(x);
    if (!y.root) FillHierarchy(y);
    return HierarchyBefore(x, y);
  });
  Reorder(out.blended, keys, out.sorted);
}

bool SameDrawState(const Material& a, const Material& b) {
  if (&a == &b) return true;
  // Offset and scale count too, so materials showing different parts of one texture stay in
  // separate calls.
  return a.shader == b.shader && a.mainTexture() == b.mainTexture() &&
         a.GetTexture("_MaskTex") == b.GetTexture("_MaskTex") && a.mainTextureOffset == b.mainTextureOffset &&
         a.mainTextureScale == b.mainTextureScale;
}

// With small meshes A B C C in matching materials, the run from A stops at the first C because C
// repeats. That gives {0, 2, merged} and then {2, 4, instanced}, two calls. Batches are contiguous
// and cover each item once, which keeps the back-to-front order of blended lists.
void PlanDrawCalls(const std::vector<DrawItem>& items, int batchVertexLimit, std::vector<DrawBatch>& out) {
  out.clear();
  const size_t n = items.size();
  auto small = [&](size_t k) { return items[k].mesh->vertexCount() <= batchVertexLimit; };
  auto together = [&](size_t a, size_t b) { return SameDrawState(*items[a].material, *items[b].material); };
  // A mesh that repeats is drawn instanced; a run of small meshes that each
  // appear once is merged.
  auto repeats = [&](size_t k) { return k + 1 < n && items[k + 1].mesh == items[k].mesh && together(k, k + 1); };
  size_t k = 0;
  while (k < n) {
    if (!repeats(k) && small(k) && k + 1 < n && small(k + 1) && together(k, k + 1)) {
      size_t b = k + 1;
      while (b < n && small(b) && together(k, b) && !repeats(b)) ++b;
      // b stays at k + 1 when the next item starts a repeated mesh; item k then gets a batch of
      // its own below.
      if (b - k > 1) {
        out.push_back({k, b, true});
        k = b;
        continue;
      }
    }
    size_t e = k + 1;
    while (e < n && items[e].mesh == items[k].mesh && together(k, e)) ++e;
    out.push_back({k, e, false});
    k = e;
  }
}

RenderBackend& RenderBackend::Current() { return gCurrent ? *gCurrent : gNull; }
// Stores the bare pointer, so a backend must be replaced or reset to null before it is destroyed.
void RenderBackend::SetCurrent(RenderBackend* b) { gCurrent = b; }

void NullRenderer::RenderCamera(Camera& camera) {
  // Built even for a viewport that rounds to zero pixels, so renderers are still marked visible
  // there; just the counting is skipped.
  BuildDrawList(camera, list_);
  Rect r = camera.pixelRect();
  if (Mathf::RoundToInt(r.width) <= 0 || Mathf::RoundToInt(r.height) <= 0) return;
  PlanDrawCalls(list_.opaque, batchVertexLimit, batches_);
  drawCalls_ += static_cast<int>(batches_.size());
  PlanDrawCalls(list_.blended, batchVertexLimit, batches_);
  drawCalls_ += static_cast<int>(batches_.size());
}

void RenderSystem::Render() {
  RenderRegistry::NextFrame();
  RenderBackend& b = RenderBackend::Current();
  b.BeginFrame();
  // Cameras with a target texture first, so the screen cameras can show their images.
  auto cams = Camera::allCameras();
  for (Camera* c : cams)
    if (c->targetTexture) b.RenderCamera(*c);
  for (Camera* c : cams)
    if (!c->targetTexture) b.RenderCamera(*c);
  b.EndFrame();
}

bool RenderSystem::CaptureScreenshot(const std::string& path) {
  Texture t(Screen::width(), Screen::height());
  if (!RenderBackend::Current().ReadScreen(t)) return false;
  return t.WritePNG(path);
}

}  // namespace engine
