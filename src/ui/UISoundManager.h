// Interface sounds of one scene: groups of buttons, tabs, toggles, draggable
// buttons and screens, each group with its clips, bound to the elements' events
// before the first frame, so that no screen plays a sound itself. The clips
// come from the manager's own fixed ring of sources.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"

class UIButton;
class UIController;
class UIDraggableButton;
class UIScreen;
class UITabButton;
class UIToggleButton;

class UISoundManager : public engine::Component {
 public:
  using Clip = std::shared_ptr<const engine::AudioClip>;

  struct ButtonSound {
    std::string name;  // a label only
    Clip focusSound, clickSound;
    std::vector<engine::Ref<UIButton>> buttons;
  };
  struct TabButtonSound {
    std::string name;
    Clip clickSound;
    std::vector<engine::Ref<UITabButton>> tabs;
  };
  struct ToggleButtonSound {
    std::string name;
    Clip clickSound;
    std::vector<engine::Ref<UIToggleButton>> tabs;
  };
  struct DraggableButtonSound {
    std::string name;
    Clip focusSound, clickSound;
    std::vector<engine::Ref<UIDraggableButton>> buttons;
  };
  struct ScreenSound {
    std::string name;
    Clip appearSound, disappearSound;
    std::vector<engine::Ref<UIScreen>> screens;
  };

  std::vector<engine::Ref<engine::AudioSource>> audioSources;
  std::vector<ButtonSound> buttonsSounds;
  std::vector<TabButtonSound> tabsSounds;
  std::vector<ToggleButtonSound> togglesSounds;
  std::vector<DraggableButtonSound> draggablesSounds;
  std::vector<ScreenSound> screensSounds;

  /// The next source of the ring (stopping what it played) plays the clip. Nothing without a
  /// clip, or when the ring was refused.
  void Play(const Clip& clip);

  /// The bindings made before the first frame; a clip that is not set makes none.
  int bindings() const { return bindings_; }
  /// False when the ring holds no source (or a missing one): nothing is bound or played.
  bool valid() const { return valid_; }

 protected:
  void Start() override;

 private:
  bool Validate();
  template <class E>
  void Bind(E& event, const Clip& clip);

  int audioSourceIndex = 0;
  int bindings_ = 0;
  bool valid_ = false;
};
