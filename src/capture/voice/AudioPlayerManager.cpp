#include "capture/voice/AudioPlayerManager.h"

#include <utility>

#include "capture/model/AudioSource.h"
#include "capture/voice/AudioPlayerViewController.h"
#include "capture/voice/PlayAudioEnabled.h"

namespace kelvo {

AudioPlayerManager::AudioPlayerManager() = default;

AudioPlayerManager::~AudioPlayerManager() {
  delegate_.reset();
  stopPlayer();
}

std::string AudioPlayerManager::keyOf(const AudioSource& audio) {
  if (audio.localURL() && !audio.localURL()->empty()) return *audio.localURL();
  return audio.netURL().value_or("");
}

std::shared_ptr<AudioPlayerViewController> AudioPlayerManager::getAndSavePlayerWithAudio(
    const std::shared_ptr<AudioSource>& audio) {
  return getAndSavePlayerWithAudio(audio, AudioPlayerViewController::kNibName);
}

std::shared_ptr<AudioPlayerViewController> AudioPlayerManager::getAndSavePlayerWithAudio(
    const std::shared_ptr<AudioSource>& audio, const std::string& nibName) {
  if (auto kept = getPlayerWithAudio(audio)) return kept;
  auto player = std::make_shared<AudioPlayerViewController>(nibName, audio);
  player->setDelegate(weak_from_this());
  savePlayer(player, audio);
  return player;
}

std::shared_ptr<AudioPlayerViewController> AudioPlayerManager::getPlayerWithAudio(
    const std::shared_ptr<AudioSource>& audio) const {
  if (!audio) return nullptr;
  const std::string key = keyOf(*audio);
  if (key.empty()) return nullptr;
  auto it = audioPlayers_.find(key);
  return it == audioPlayers_.end() ? nullptr : it->second;
}

void AudioPlayerManager::savePlayer(const std::shared_ptr<AudioPlayerViewController>& player,
                                    const std::shared_ptr<AudioSource>& audio) {
  const std::string key = audio ? keyOf(*audio) : std::string();
  // Without an address there is no key that could find the view again;
  // keeping it under "" would hand one clip's view to another clip.
  if (key.empty()) {
    unkeyedPlayers_.push_back(player);
    return;
  }
  audioPlayers_[key] = player;
}

bool AudioPlayerManager::audioPlayerViewTryPlayAudio(AudioPlayerViewController& view) {
  if (auto delegate = delegate_.lock(); delegate && !delegate->audioPlayerManagerTryPlayAudio(*this)) return false;
  if (activedPlayer_.get() != &view) {
    stopPlayer();
    activedPlayer_ = std::static_pointer_cast<AudioPlayerViewController>(view.shared_from_this());
  }
  return true;
}

void AudioPlayerManager::stopPlayer() {
  auto active = std::exchange(activedPlayer_, nullptr);
  if (!active) return;
  if (active->isLoading()) {
    active->stopLoad();
  } else if (active->isPlaying()) {
    active->stopPlay();
  }
}

}  // namespace kelvo
