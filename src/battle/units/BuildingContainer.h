// The construction crate: it falls onto the building's cells, lands and opens.
// At the opening the building underneath becomes a unit of its faction; when
// the opening has played the crate goes back to the pool.
//
// The opening is the "ContainerOpen" clip with its OnOpenAnimation and
// OnFinishAnimation events, played on the crate's clip player (the lid and the
// walls) and advanced by the crate's own clock. A crate without a model has no
// clip player: ContainerAnimation then plays the clip as a timeline of its two
// events, so the battle keeps the same order and timing with or without the
// looks. Dust and sound at the landing are looks too (Landing).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/animation.h"
#include "engine/core/curve.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "foundation/AObject.h"

/// Base of the units' animations.
class UnitAnimation : public engine::Component {
 public:
  bool isPlaying() const { return isPlaying_; }
  virtual void Play() { isPlaying_ = true; }
  virtual void Stop() { isPlaying_ = false; }

 private:
  bool isPlaying_ = false;
};

class ContainerAnimation : public UnitAnimation {
 public:
  static constexpr const char* CLIP = "ContainerOpen";

  /// The crate's clip player; null without a model. The crate's clock advances it.
  engine::Animator* viewAnimation = nullptr;
  /// Moments of the clip's events, seconds from its start (the timeline without a clip player).
  float openEventTime = 0.5f;
  float finishEventTime = 1.0f;

  using UnitAnimation::Play;
  /// Plays the opening; each callback runs once, at its event.
  void Play(std::function<void()> openCallback, std::function<void()> finishCallback);
  /// The clip's events.
  void OnOpenAnimation();
  void OnFinishAnimation();

 protected:
  void Update() override;

 private:
  void OnClipEvent(const std::string& name);

  std::function<void()> openCallback;
  std::function<void()> finishCallback;
  float timer = 0;
  int64_t startFrame = -1;
  bool clipPlaying = false;
  bool listening = false;
};

class BuildingContainer : public AObject {
 public:
  /// The landing's looks: dust where the crate lands and its sound.
  class Landing {
   public:
    virtual ~Landing() = default;
    virtual void Land(engine::Vector3 dustPoint, float dustSize) = 0;
  };

  std::vector<engine::Renderer*> schemesRenderers;
  std::vector<std::shared_ptr<engine::Material>> colorSchemes;
  /// Height of the crate over the normalised fall time.
  engine::AnimationCurve fallAnimationCurve = engine::AnimationCurve::Linear(0, 20, 1, 0);
  float fallAnimationTime = 1.5f;
  ContainerAnimation* view = nullptr;
  /// The falling part and its shadow; either may be missing.
  engine::Transform* viewTransform = nullptr;
  engine::Transform* shadowTransform = nullptr;
  engine::AnimationCurve scaleAnimationCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  engine::Vector3 shadowAnimationScale{0.2f, 1, 0.2f};
  engine::Vector3 dustOffset;
  float dustSize = 3;
  /// Null without looks.
  Landing* landing = nullptr;

  /// An active crate from the pool at that pose.
  static BuildingContainer* Instantiate(const engine::Template& crate, engine::Vector3 position,
                                        engine::Quaternion rotation);

  /// Starts the fall; openCallback is the building's initialisation.
  void Init(int colorScheme, std::function<void()> openCallback);
  void Remove();

  /// Fall time still to go.
  float remaining() const { return timer; }

 protected:
  void Update() override;

 private:
  std::function<void()> openCallback;
  float timer = 0;
  bool falling = false;
};
