/*
 * Checks the ring of audio sources once in Start, then subscribes a playback callback to the
 * events of the listed elements for which their group has a clip. A fired event reaches Play,
 * which takes the next source of the ring, cuts off what it was playing and starts the clip. A
 * refused ring leaves valid_ false, so nothing is bound and direct calls to Play stay silent too.
 */
#include "ui/UISoundManager.h"

#include "engine/core/log.h"
#include "ui/UIButton.h"
#include "ui/UIController.h"
#include "ui/UIWidgets.h"

// The ring advances modulo its size: a ring of no sources would divide by zero.
bool UISoundManager::Validate() {
  std::string why;
  if (audioSources.empty()) why = "audioSources holds no source";
  for (size_t i = 0; why.empty() && i < audioSources.size(); ++i)
    if (!audioSources[i]) why = "audioSources[" + std::to_string(i) + "] is missing";
  if (why.empty()) return true;
  engine::Log::Error("Interface sounds of \"" + gameObject().name() + "\" refused: " + why + "; they stay silent.");
  return false;
}

void UISoundManager::Play(const Clip& clip) {
  if (!valid_ || !clip) return;
  // The index advances before use: with three sources the clips go to 1, 2, 0, 1, so a new clip
  // replaces the oldest one and up to three can overlap.
  audioSourceIndex = (audioSourceIndex + 1) % static_cast<int>(audioSources.size());
  engine::AudioSource* source = audioSources[static_cast<size_t>(audioSourceIndex)].get();
  if (!source) return;
  source->Stop();
  source->SetClip(clip);
  source->Play();
}

template <class E>
void UISoundManager::Bind(E& event, const Clip& clip) {
  if (!clip) return;
  // The callback ignores the event's arguments, so one template serves events of different
  // signatures; it holds its own copy of the clip pointer.
  event.Add(this, [this, clip](auto&&...) { Play(clip); });
  ++bindings_;
}

void UISoundManager::Start() {
  valid_ = Validate();
  if (!valid_) return;
  for (ButtonSound& g : buttonsSounds)
    for (auto& b : g.buttons)
      if (UIButton* button = b.get()) {
        Bind(button->onFocused, g.focusSound);
        Bind(button->onClicked, g.clickSound);
      }
  for (TabButtonSound& g : tabsSounds)
    for (auto& t : g.tabs)
      if (UITabButton* tab = t.get()) Bind(tab->onClicked, g.clickSound);
  for (ScreenSound& g : screensSounds)
    for (auto& s : g.screens)
      if (UIScreen* screen = s.get()) {
        Bind(screen->onAppear, g.appearSound);
        Bind(screen->onDisappear, g.disappearSound);
      }
  for (ToggleButtonSound& g : togglesSounds)
    for (auto& t : g.tabs)
      if (UIToggleButton* toggle = t.get()) Bind(toggle->onClicked, g.clickSound);
  for (DraggableButtonSound& g : draggablesSounds)
    for (auto& b : g.buttons)
      if (UIDraggableButton* button = b.get()) {
        Bind(button->onFocused, g.focusSound);
        Bind(button->onClicked, g.clickSound);
      }
}
