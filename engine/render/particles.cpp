/*
 * Emits, moves and draws particles kept in one array. Update calls Simulate, which ages and moves
 * the live ones, removes the expired, then emits new ones from the rate and the bursts through
 * Emit and Spawn. Stopping ends only this emission; live particles go on until their time is up.
 * DrawMesh turns the array into one quad per particle for a given camera, in a mesh reused from
 * call to call.
 */
#include "engine/render/particles.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace engine {

// Keys must be in ascending order; t outside them takes the nearest end's colour. With keys at 0
// and 0.5, t 0.25 mixes the two in equal parts.
Color ColorGradient::Evaluate(float t) const {
  if (keys.empty()) return Color::white();
  if (t <= keys.front().first) return keys.front().second;
  for (size_t i = 1; i < keys.size(); ++i)
    if (t <= keys[i].first) {
      float span = keys[i].first - keys[i - 1].first;
      return Color::Lerp(keys[i - 1].second, keys[i].second, span > 0 ? (t - keys[i - 1].first) / span : 1.0f);
    }
  return keys.back().second;
}

void ParticleSystem::Play() {
  if (!playing_) {
    time_ = 0;
    emitDebt_ = 0;
  }
  playing_ = true;
}

void ParticleSystem::Stop() { playing_ = false; }
void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Spawn(const Particle& p) {
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
  RandomGenerator& rng = Random::Visual();
  const Transform& t = transform();
  for (int i = 0; i < count; ++i) {
    Vector3 local, dir = Vector3::forward();
    switch (shape) {
      case ParticleShape::Point: break;
      case ParticleShape::Sphere:
        dir = rng.onUnitSphere();
        local = dir * (shapeRadius * rng.value());
        break;
      case ParticleShape::Hemisphere:
        dir = rng.onUnitSphere();
        if (dir.z < 0) dir.z = -dir.z;
        local = dir * (shapeRadius * rng.value());
        break;
      case ParticleShape::Cone: {
        Vector2 disc = rng.insideUnitCircle();
        local = Vector3(disc.x, disc.y, 0) * shapeRadius;
        // One disc point sets both the start and the lean, so particles fan out from the axis: at
        // 45 degrees tan is 1 and one at the rim leans 45 degrees. The clamp stays clear of 90,
        // where tan has no bound.
        float spread = std::tan(Mathf::Clamp(shapeAngle, 0.0f, 89.0f) * Mathf::Deg2Rad);
        dir = (Vector3::forward() + Vector3(disc.x, disc.y, 0) * spread).normalized();
        break;
      }
    }
    Particle p;
    p.position = t.TransformPoint(local);
    p.velocity = t.TransformDirection(dir) * startSpeed;
    p.size = startSize;
    p.startLifetime = p.remainingLifetime = startLifetime;
    p.color = startColor;
    Spawn(p);
  }
}

void ParticleSystem::Emit(const EmitParams& e, int count) {
  for (int i = 0; i < count; ++i) {
    Particle p;
    p.position = e.position;
    p.velocity = e.velocity;
    p.size = e.startSize;
    p.startLifetime = p.remainingLifetime = e.startLifetime;
    p.color = e.startColor;
    Spawn(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  Vector3 gravity = Vector3(0, -9.81f, 0) * gravityModifier * dt;
  for (Particle& p : particles_) {
    p.remainingLifetime -= dt;
    p.velocity += gravity;
    p.position += p.velocity * dt;
  }
  // Removed before emission, so the expired leave room under maxParticles, and new particles are
  // not aged in the step that makes them.
  std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });
  if (!playing_) return;
  float start = time_;
  time_ += dt;
  emitDebt_ += rateOverTime * dt;
  // The fraction carries over, so slow rates still emit: 10 per second at dt 0.25 owes 2.5, emits
  // 2 and keeps 0.5, and the next step emits 3.
  int n = static_cast<int>(emitDebt_);
  emitDebt_ -= static_cast<float>(n);
  for (const Burst& b : bursts)
    if (b.time >= start && b.time < time_) n += b.count;
  if (n > 0) Emit(n);
  if (time_ >= duration) {
    if (loop) {
      time_ -= duration;
      for (const Burst& b : bursts)  // bursts early in the next cycle
        if (b.time < time_) Emit(b.count);
    } else {
      playing_ = false;
    }
  }
}

void ParticleSystem::OnEnable() {
  Renderer::OnEnable();
  // Activation restarts the effect, as pooled effects expect.
  Clear();
  // Play resets the clock only when not playing, so the flag must drop first.
  playing_ = false;
  if (playOnAwake) Play();
}

void ParticleSystem::Update() { Simulate(gameObject().world().deltaTime()); }

Bounds ParticleSystem::bounds() const {
  if (particles_.empty()) return Bounds(transform().position(), Vector3::zero());
  Vector3 lo = particles_[0].position, hi = lo;
  float grow = 0;
  // A stretched quad trails its full length behind the position, so the margin is the whole
  // length, not half; the minimum of 1 keeps the width covered when lengthScale is small.
  const float length = std::max(1.0f, lengthScale);
  for (const Particle& p : particles_) {
    lo = Vector3::Min(lo, p.position);
    hi = Vector3::Max(hi, p.position);
    // Most emitters stretch nothing by speed: the square root is left out then.
    grow = std::max(grow, velocityScale != 0 ? p.size * length + p.velocity.magnitude() * velocityScale
                                             : p.size * length);
  }
  Bounds b;
  b.SetMinMax(lo - Vector3::one() * grow, hi + Vector3::one() * grow);
  return b;
}

// The next call overwrites the returned mesh, so it must be used before another camera asks for
// its own.
const Mesh* ParticleSystem::DrawMesh(const Camera& camera) {
  // The arrays are kept and rewritten in place; texture coordinates and indices
  // change only with the number of particles.
  const size_t quads = particles_.size();
  std::vector<Vector3>& pos = mesh_.editVertices();
  std::vector<Color>& col = mesh_.editColors();
  // Must be read before the resize below, which would hide the change.
  const bool resized = pos.size() != quads * 4;
  pos.resize(quads * 4);
  col.resize(quads * 4);
  Vector3 right = camera.transform().right(), up = camera.transform().up(), view = camera.transform().forward();
  const bool sizeCurve = sizeOverLifetime.length() > 0;
  const bool colorCurve = !colorOverLifetime.keys.empty();
  for (size_t q = 0; q < quads; ++q) {
    const Particle& p = particles_[q];
    // Fraction of life spent: 0.5 left of 2 gives 0.75. A particle without a lifetime counts as at
    // its end.
    float life = p.startLifetime > 0 ? 1.0f - p.remainingLifetime / p.startLifetime : 1.0f;
    float size = p.size * (sizeCurve ? sizeOverLifetime.Evaluate(life) : 1.0f);
    Color c = colorCurve ? p.color * colorOverLifetime.Evaluate(life) : p.color;
    float h = size * 0.5f;
    Vector3 a, b, center = p.position;  // a: quad's x half-axis, b: its y half-axis
    switch (renderMode) {
      case ParticleRenderMode::Billboard:
        a = right * h;
        b = up * h;
        break;
      case ParticleRenderMode::HorizontalBillboard:
        a = Vector3::right() * h;
        b = Vector3::forward() * h;
        break;
      case ParticleRenderMode::Stretch: {
        Vector3 dir = p.velocity.normalized();
        // A particle at rest has no direction, and one moving along the view gives a zero cross
        // product below; both fall back on the camera's axes.
        if (dir == Vector3::zero()) dir = up;
        float length = size * lengthScale + p.velocity.magnitude() * velocityScale;
        Vector3 side = Vector3::Cross(view, dir).normalized();
        if (side == Vector3::zero()) side = right;
        a = side * h;
        b = dir * (length * 0.5f);
        center = p.position - dir * (length * 0.5f);  // the head leads, the tail trails
        break;
      }
    }
    Vector3* v = &pos[q * 4];
    v[0] = center - a - b;
    v[1] = center - a + b;
    v[2] = center + a + b;
    v[3] = center + a - b;
    Color* k = &col[q * 4];
    k[0] = k[1] = k[2] = k[3] = c;
  }
  mesh_.MarkDirty(Mesh::kPositions | Mesh::kColors);
  if (resized) {
    // Every quad has the same corners and the same indices after its base, so
    // the arrays are cut or grown at the end.
    std::vector<Vector2>& uv = mesh_.editUVs();
    std::vector<uint32_t>& idx = mesh_.editTriangles();
    // Quads complete in both arrays are kept: going from 10 to 12 adds two, from 12 to 5 cuts
    // seven.
    const size_t had = std::min(uv.size() / 4, idx.size() / 6);
    uv.resize(std::min(had, quads) * 4);
    idx.resize(std::min(had, quads) * 6);
    uv.reserve(quads * 4);
    idx.reserve(quads * 6);
    for (size_t q = uv.size() / 4; q < quads; ++q) {
      const auto base = static_cast<uint32_t>(q * 4);
      uv.insert(uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
      idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    mesh_.MarkDirty(Mesh::kUv | Mesh::kIndices);
  }
  return &mesh_;
}

}  // namespace engine
