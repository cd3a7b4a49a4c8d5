/*
 * Drives one platform audio player through a status machine: idle to playing through
 * startWithSource, playing and paused back and forth, then stopped (by stop, by the end of the
 * clip or by a stalled position) or failed on a decode error. A repeating timer, held only while
 * playing, calls tick, which compares the player's position with the last one reported in
 * duration_ and tells the delegate of progress or of the end. The timer and the player reach the
 * client through weak pointers, and tick and the callbacks call shared_from_this, so the client
 * must be owned by a std::shared_ptr.
 */
#include "capture/audio/AudioPlayerClient.h"

#include <utility>

#include "capture/audio/AudioPlayerDelegate.h"
#include "capture/model/AudioSource.h"
#include "kit/modal/KXAlertView.h"
#include "platform/foundation/Timer.h"
#include "platform/media/AVAudioSession.h"

namespace kelvo {

AudioPlayerClient::AudioPlayerClient() = default;

// The delegate is cleared before the stop, so a stopping player keeps no route back into an object
// being destroyed.
AudioPlayerClient::~AudioPlayerClient() {
  stopTimer();
  if (audioPlayer_) {
    audioPlayer_->setDelegate({});
    audioPlayer_->stop();
  }
}

void AudioPlayerClient::usePlaybackCategory() {
  auto session = AVAudioSession::sharedInstance();
  if (session->category() != AVAudioSessionCategoryPlayback) session->setCategory(AVAudioSessionCategoryPlayback);
}

std::shared_ptr<AudioSource> AudioPlayerClient::startWithSource(const std::shared_ptr<AudioSource>& audio) {
  if (status_ != kIdle || !audio) return nullptr;
  Result<std::shared_ptr<AVAudioPlayer>> opened = Error{};
  // Bytes win over the file when a clip has both.
  if (audio->data()) {
    opened = AVAudioPlayer::initWithData(*audio->data());
  } else if (audio->localURL()) {
    opened = AVAudioPlayer::initWithContentsOfURL(*audio->localURL());
  } else {
    return nullptr;
  }
  if (!opened.ok()) {
    KXAlertView::initWithTitle(kOpenFailureTitle, opened.error().description, "好的")->show();
    return nullptr;
  }
  audioPlayer_ = std::move(*opened);
  if (!start()) return nullptr;
  // The clip and its measured length are kept only once play has begun; skip reads the clip's
  // length as its bound.
  source_ = audio;
  audio->setDuration(audioPlayer_->duration());
  return audio;
}

bool AudioPlayerClient::start() {
  // From idle this needs a player, which only startWithSource supplies; from stopped it replays
  // the same player from the position stop left at 0.
  if (!audioPlayer_ || (status_ != kIdle && status_ != kStopped)) return false;
  usePlaybackCategory();
  // Set on every start, since reset and the destructor clear it.
  audioPlayer_->setDelegate(weak_from_this());
  audioPlayer_->prepareToPlay();
  if (!audioPlayer_->play()) return false;
  scheduleTimer();
  status_ = kPlaying;
  return true;
}

bool AudioPlayerClient::pause() {
  if (status_ != kPlaying) return false;
  stopTimer();
  audioPlayer_->pause();
  status_ = kPaused;
  return true;
}

bool AudioPlayerClient::resume() {
  if (status_ != kPaused) return false;
  usePlaybackCategory();
  audioPlayer_->play();
  scheduleTimer();
  status_ = kPlaying;
  return true;
}

bool AudioPlayerClient::stop() {
  if (status_ != kPlaying && status_ != kPaused) return false;
  // The rewind plus finish's zeroing of duration_ let a later start begin at 0 and compare its
  // first tick against 0.
  audioPlayer_->setCurrentTime(0);
  audioPlayer_->stop();
  finish();
  return true;
}

bool AudioPlayerClient::reset() {
  status_ = kIdle;
  // The member is nulled before the old player is stopped, so nothing reached from stop can see
  // it.
  if (auto player = std::exchange(audioPlayer_, nullptr)) {
    player->setDelegate({});
    player->stop();
  }
  source_ = nullptr;
  duration_ = 0;
  stopTimer();
  return true;
}

bool AudioPlayerClient::skip(double seconds) {
  if (!source_ || !audioPlayer_ || seconds > source_->duration()) return false;
  // Setting duration_ as well keeps tick from reading a backward seek as a stall: at 5.0 s,
  // skip(2.0) stores 2.0, and a next tick near 2.1 s counts as progress.
  duration_ = seconds;
  audioPlayer_->setCurrentTime(seconds);
  return true;
}

AudioPlayerClient::PlayResult AudioPlayerClient::play(const std::shared_ptr<AudioSource>& audio) {
  switch (status_) {
    case kPaused:
      return {resume(), false};
    case kStopped:
      return {start(), false};
    case kIdle:
      return {startWithSource(audio) != nullptr, true};
    default:
      // Playing or failed: {false, false}, nothing changed.
      return {};
  }
}

bool AudioPlayerClient::isTicking() const { return timer_ && timer_->isValid(); }

void AudioPlayerClient::scheduleTimer() {
  stopTimer();
  std::weak_ptr<AudioPlayerClient> weak = weak_from_this();
  // The weak capture keeps the repeating timer from holding the client alive; once it is gone the
  // ticks do nothing.
  timer_ = Timer::scheduledTimer(kPositionInterval, true, [weak](Timer&) {
    if (auto me = weak.lock()) me->tick();
  });
}

void AudioPlayerClient::stopTimer() {
  if (auto timer = std::exchange(timer_, nullptr)) timer->invalidate();
}

void AudioPlayerClient::finish() {
  status_ = kStopped;
  duration_ = 0;
  stopTimer();
}

void AudioPlayerClient::tick() {
  if (status_ != kPlaying || !audioPlayer_) return;
  // self keeps the client alive through the delegate call, and the copied clip is still passed if
  // the delegate resets the client.
  auto self = shared_from_this();
  const double position = audioPlayer_->currentTime();
  auto source = source_;
  // Not moving on: the player went back to the start at its end, or
  // stalled.
  if (position <= duration_) {
    // A 3 s clip ticked last at 2.95 s; if the player has rewound, the next tick reads 0, 0 ≤
    // 2.95, and play-back ends here.
    audioPlayer_->stop();
    finish();
    if (auto delegate = delegate_.lock()) delegate->audioPlayerFinish(source);
    return;
  }
  duration_ = position;
  if (auto delegate = delegate_.lock()) delegate->audioPlayerDuration(source, position);
}

void AudioPlayerClient::audioPlayerDidFinishPlaying(AVAudioPlayer&, bool) {
  auto self = shared_from_this();
  // Stopped, not idle: a later play restarts the same player.
  finish();
  if (auto delegate = delegate_.lock()) delegate->audioPlayerFinish(source_);
}

void AudioPlayerClient::audioPlayerDecodeErrorDidOccur(AVAudioPlayer&, const Error& error) {
  auto self = shared_from_this();
  // Failed is left only by reset; play and every transition refuse it.
  status_ = kFailed;
  stopTimer();
  if (auto delegate = delegate_.lock()) delegate->audioPlayerError(source_, error);
}

}  // namespace kelvo
