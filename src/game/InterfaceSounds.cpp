/*
 * Looks up the mixer group, makes a small ring of audio sources that share it, then pairs the
 * interface's elements, gathered by type, with their clips. The gathering happens once, inside
 * Build, so elements added under the root afterwards are in none of the groups.
 */
#include "game/InterfaceSounds.h"

#include "content/audio/SoundContent.h"
#include "engine/core/world.h"
#include "game/services/SoundManager.h"
#include "ui/UIButton.h"
#include "ui/UIController.h"
#include "ui/UISoundManager.h"
#include "ui/UIWidgets.h"

namespace InterfaceSounds {
namespace {

// Takes the front clip of the named set; an empty set gives null, which is then bound in place of
// a clip.
UISoundManager::Clip Clip(const char* set) {
  const auto& clips = content::audio::ClipSet(set);
  return clips.empty() ? nullptr : clips.front();
}

template <class T>
std::vector<engine::Ref<T>> All(engine::Transform& root) {
  std::vector<engine::Ref<T>> out;
  // Passing true takes in inactive objects too, so screens that are hidden while the scene is
  // being built are still bound.
  for (T* t : root.gameObject().GetComponentsInChildren<T>(true)) out.emplace_back(t);
  return out;
}

}  // namespace

UISoundManager* Build(engine::Transform& interfaceRoot) {
  engine::GameObject* o = engine::World::current().CreateObject("UISoundManager");
  auto* m = o->AddComponent<UISoundManager>();
  // The interface's sounds share the sound service's mix (its plain ring's group).
  engine::AudioMixerGroup* group = nullptr;
  // With no service, or no usable first source, group stays null and the new sources are left
  // without a mixer group.
  if (SoundManager* service = SoundManager::Find())
    if (!service->audioSources.empty() && service->audioSources.front())
      group = service->audioSources.front()->outputAudioMixerGroup;
  for (int i = 0; i < kSources; ++i) {
    auto* source = engine::GameObject::Create("Interface Sound " + std::to_string(i), &o->transform())
                       ->AddComponent<engine::AudioSource>();
    source->outputAudioMixerGroup = group;
    m->audioSources.emplace_back(source);
  }
  const UISoundManager::Clip focus = Clip("interfaceFocus"), click = Clip("interfaceClick");
  m->buttonsSounds = {{"Buttons", focus, click, All<UIButton>(interfaceRoot)}};
  m->tabsSounds = {{"Tabs", Clip("interfaceTab"), All<UITabButton>(interfaceRoot)}};
  m->togglesSounds = {{"Toggles", Clip("interfaceToggle"), All<UIToggleButton>(interfaceRoot)}};
  m->draggablesSounds = {{"Draggable buttons", Clip("interfaceDrag"), click, All<UIDraggableButton>(interfaceRoot)}};
  m->screensSounds = {
      {"Screens", Clip("screenAppear"), Clip("screenDisappear"), All<UIScreen>(interfaceRoot)}};
  return m;
}

}  // namespace InterfaceSounds
