// The player views of one screen's voice clips: one view per clip (so a
// reused table cell finds its clip's player again) and one playing or
// downloading view at a time, asking its own delegate first. Owned by a
// screen's audio handler (std::shared_ptr, made with std::make_shared);
// main thread.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "capture/voice/AudioPlayerActived.h"

namespace kelvo {

class AudioSource;
class AudioPlayerViewController;
class PlayAudioEnabled;

class AudioPlayerManager : public AudioPlayerActived, public std::enable_shared_from_this<AudioPlayerManager> {
 public:
  AudioPlayerManager();
  ~AudioPlayerManager() override;

  // The view kept for the clip (by its localURL, else its netURL), else a
  // new one from the interface file "AudioPlayerViewController" / `nibName`
  // with the manager as its delegate, kept for the clip. A clip with
  // neither address gets a new view each time, kept under no key (it still
  // takes part in the one-at-a-time rule while it plays).
  std::shared_ptr<AudioPlayerViewController> getAndSavePlayerWithAudio(const std::shared_ptr<AudioSource>& audio);
  std::shared_ptr<AudioPlayerViewController> getAndSavePlayerWithAudio(const std::shared_ptr<AudioSource>& audio,
                                                                       const std::string& nibName);

  // Stops the active view (its download or its play-back); none is active
  // afterwards.
  void stopPlayer();
  // Asks the delegate; a yes makes `view` the active one (stopping the one
  // before).
  bool audioPlayerViewTryPlayAudio(AudioPlayerViewController& view) override;

  std::shared_ptr<PlayAudioEnabled> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<PlayAudioEnabled> delegate) { delegate_ = std::move(delegate); }
  const std::shared_ptr<AudioPlayerViewController>& activedPlayer() const { return activedPlayer_; }

 protected:
  // For subclasses that make their own views (and make themselves each
  // view's delegate): the kept view for the clip's key, or null; keeping a
  // view under the clip's key.
  std::shared_ptr<AudioPlayerViewController> getPlayerWithAudio(const std::shared_ptr<AudioSource>& audio) const;
  void savePlayer(const std::shared_ptr<AudioPlayerViewController>& player, const std::shared_ptr<AudioSource>& audio);

 private:
  static std::string keyOf(const AudioSource& audio);

  std::weak_ptr<PlayAudioEnabled> delegate_;
  std::map<std::string, std::shared_ptr<AudioPlayerViewController>> audioPlayers_;
  std::vector<std::shared_ptr<AudioPlayerViewController>> unkeyedPlayers_;
  std::shared_ptr<AudioPlayerViewController> activedPlayer_;
};

}  // namespace kelvo
