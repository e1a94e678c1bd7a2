// Particle emitters simulated in world space on scaled time. Randomness comes
// from Random::Visual(), so drawing effects never changes a battle.
#pragma once

#include <vector>

#include "engine/core/curve.h"
#include "engine/render/renderer.h"

namespace engine {

enum class ParticleRenderMode { Billboard, Stretch, HorizontalBillboard };
enum class ParticleShape { Point, Sphere, Hemisphere, Cone };

/// Colour keys over a particle's life (0 at birth, 1 at death), linear between keys.
struct ColorGradient {
  std::vector<std::pair<float, Color>> keys;
  Color Evaluate(float t) const;
};

class ParticleSystem : public Renderer {
 public:
  struct Particle {
    Vector3 position, velocity;
    float size = 1;
    float startLifetime = 1, remainingLifetime = 1;
    Color color = Color::white();
  };
  /// Per-particle settings for Emit; every particle emitted gets them as they are.
  struct EmitParams {
    Vector3 position;
    Vector3 velocity;
    float startSize = 1;
    float startLifetime = 1;
    Color startColor = Color::white();
  };
  struct Burst {
    float time = 0;
    int count = 0;
  };

  // --- start values and modules ---
  float duration = 5;
  bool loop = true;
  bool playOnAwake = true;
  float startLifetime = 5;
  float startSpeed = 5;
  float startSize = 1;
  Color startColor = Color::white();
  /// Multiplies the world's gravity, 9.81 down.
  float gravityModifier = 0;
  int maxParticles = 1000;
  float rateOverTime = 10;
  std::vector<Burst> bursts;
  ParticleShape shape = ParticleShape::Cone;
  float shapeRadius = 1;
  float shapeAngle = 25;  // cone half-angle, degrees
  /// Size factor over life; no keys means 1.
  AnimationCurve sizeOverLifetime;
  /// Colour factor over life; no keys means white.
  ColorGradient colorOverLifetime;
  ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
  /// Stretched billboards: length = size x lengthScale + speed x velocityScale.
  float lengthScale = 2;
  float velocityScale = 0;

  // --- control ---
  /// Starts emitting from the start of the duration; live particles stay.
  void Play();
  /// Stops emitting; live particles run out their lives.
  void Stop();
  /// Removes every live particle.
  void Clear();
  bool isPlaying() const { return playing_; }
  /// Playing or with live particles.
  bool isAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  /// count particles from the emitter's shape and start values.
  void Emit(int count);
  /// count particles with the given settings, at a world position.
  void Emit(const EmitParams& params, int count);
  /// Advances by dt seconds (the loop calls it with the scaled frame step).
  void Simulate(float dt);

  Bounds bounds() const override;
  const Mesh* DrawMesh(const Camera& camera) override;
  bool worldSpaceMesh() const override { return true; }

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void Spawn(const Particle& p);
  std::vector<Particle> particles_;
  bool playing_ = false;
  float time_ = 0;
  float emitDebt_ = 0;
  Mesh mesh_;
};

}  // namespace engine
