/*
 * Drives one platform recorder through idle, recording and paused to finished or failed, keeping
 * the AudioRecorder clip handed to callers in step with it. A start asks for permission, prepares
 * the play-and-record session, creates the platform recorder with recordSettings at recordingPath,
 * and builds the clip only once recording has begun. A repeating timer calls tick, which copies
 * the recorder's time into the clip, commits at the clip's maxDuration, and reports time and
 * loudness to the delegate. The timer and the platform reach the client through weak pointers, and
 * tick and the callbacks call shared_from_this, so the client must be owned by a std::shared_ptr.
 */
#include "capture/audio/AudioRecorderClient.h"

#include <cmath>
#include <filesystem>
#include <utility>

#include "capture/audio/AudioRecorderDelegate.h"
#include "capture/model/AudioRecorder.h"
#include "kit/modal/KXAlertView.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Timer.h"
#include "platform/media/AVAudioSession.h"

namespace kelvo {

// Read at construction so avaliable() answers before any start; prepareAudioSession refreshes it.
AudioRecorderClient::AudioRecorderClient() : avaliable_(AVAudioSession::sharedInstance()->isInputAvailable()) {}

AudioRecorderClient::~AudioRecorderClient() {
  stopTimer();
  if (audioRecorder_) {
    audioRecorder_->setDelegate({});
    audioRecorder_->stop();
  }
}

Value AudioRecorderClient::recordSettings() {
  return Value{{AVFormatIDKey, kAudioFormatLinearPCM},
               {AVSampleRateKey, static_cast<double>(kSampleRate)},
               {AVNumberOfChannelsKey, kChannels},
               {AVEncoderAudioQualityKey, static_cast<std::int64_t>(AVAudioQualityLow)}};
}

std::string AudioRecorderClient::recordingPath(const std::string& name) {
  // "greeting" gives tmpPath + "/greeting.caf"; every unnamed recording shares the one path
  // "kx_default_recorder.caf".
  return Sandbox::tmpPath() + "/" + (name.empty() ? std::string(kDefaultName) : name) + ".caf";
}

bool AudioRecorderClient::prepareAudioSession() {
  auto session = AVAudioSession::sharedInstance();
  avaliable_ = session->isInputAvailable();
  // The session is changed only when it is not already play-and-record; with no input it is left
  // alone, and the false stops start and resume.
  if (avaliable_ && session->category() != AVAudioSessionCategoryPlayAndRecord) {
    session->setCategory(AVAudioSessionCategoryPlayAndRecord);
    session->setActive(true);
    session->setOverrideCategoryDefaultToSpeaker(1);
  }
  return avaliable_;
}

void AudioRecorderClient::start(const std::string& name, double duration, StartBlock block) {
  std::weak_ptr<AudioRecorderClient> weak = weak_from_this();
  // The weak capture keeps the client from being held alive by a pending permission question.
  AVAudioSession::sharedInstance()->requestRecordPermission(
      [weak, name, duration, block = std::move(block)](bool granted) {
        // The platform may answer on any thread.
        dispatchMainAsync([weak, name, duration, granted, block] {
          auto me = weak.lock();
          if (!me) return;
          auto recorder = granted ? me->start(name, duration) : nullptr;
          if (block) block(recorder);
        });
      });
}

std::shared_ptr<AudioRecorder> AudioRecorderClient::start(const std::string& name, double duration) {
  // Checked before the session is touched, so a second start during a recording changes nothing.
  if (status_ != kIdle) return nullptr;
  if (!prepareAudioSession()) return nullptr;
  const std::string path = recordingPath(name);
  auto made = AVAudioRecorder::create(path, recordSettings());
  if (!made.ok()) {
    KXAlertView::initWithTitle(kFailureTitle, made.error().description, "好的")->show();
    return nullptr;
  }
  auto platform = std::move(*made);
  // Set before recording so finish and error notices are heard from the first moment, and cleared
  // again when recording does not start.
  platform->setDelegate(weak_from_this());
  platform->setMeteringEnabled(true);
  platform->prepareToRecord();
  if (!platform->recordForDuration(duration)) {
    platform->setDelegate({});
    return nullptr;
  }
  // Status, timer and clip are set only after recording began, so every failure above leaves the
  // client idle with no recorder.
  audioRecorder_ = std::move(platform);
  status_ = kRecording;
  scheduleTimer();
  auto recorder = std::make_shared<AudioRecorder>();
  recorder->setLocalURL(path);
  recorder->setSampleRate(kSampleRate);
  recorder->setNumberOfChannels(kChannels);
  recorder->setMaxDuration(duration);
  recorder_ = recorder;
  return recorder;
}

bool AudioRecorderClient::pause() {
  if (status_ != kRecording) return false;
  // The time is taken at the pause because ticks do nothing while paused.
  takeRecordedTime();
  audioRecorder_->pause();
  status_ = kPaused;
  return true;
}

bool AudioRecorderClient::resume() {
  if (status_ != kPaused) return false;
  if (!prepareAudioSession()) return false;
  audioRecorder_->record();
  status_ = kRecording;
  scheduleTimer();
  return true;
}

bool AudioRecorderClient::commit() {
  if (status_ != kRecording && status_ != kPaused) return false;
  // The clip's length is read before the platform recorder is stopped.
  takeRecordedTime();
  audioRecorder_->stop();
  finish();
  return true;
}

bool AudioRecorderClient::cancel() {
  if (audioRecorder_) {
    // Stopped first, then its file deleted; reset then drops delegate, clip and timer.
    audioRecorder_->stop();
    audioRecorder_->deleteRecording();
  }
  return reset();
}

bool AudioRecorderClient::reset() {
  recorder_ = nullptr;
  // The delegate is cleared before the stop, so any finish notice from this stop does not reach
  // the client.
  if (auto platform = std::exchange(audioRecorder_, nullptr)) {
    platform->setDelegate({});
    platform->stop();
  }
  stopTimer();
  status_ = kIdle;
  return true;
}

// The last tick may be up to one interval old: a recording finished at
// 3.0 s would keep 2.95 s, and go out as 2 whole seconds.
void AudioRecorderClient::takeRecordedTime() {
  if (recorder_ && audioRecorder_) recorder_->setDuration(audioRecorder_->currentTime());
}

bool AudioRecorderClient::isMetering() const { return timer_ && timer_->isValid(); }

void AudioRecorderClient::scheduleTimer() {
  stopTimer();
  std::weak_ptr<AudioRecorderClient> weak = weak_from_this();
  timer_ = Timer::scheduledTimer(kMeteringInterval, true, [weak](Timer&) {
    if (auto me = weak.lock()) me->tick();
  });
}

void AudioRecorderClient::stopTimer() {
  if (auto timer = std::exchange(timer_, nullptr)) timer->invalidate();
}

void AudioRecorderClient::finish() {
  status_ = kFinished;
  stopTimer();
}

void AudioRecorderClient::tick() {
  if (status_ != kRecording || !recorder_ || !audioRecorder_) return;
  // self keeps the client alive through commit and the delegate calls; the copied clip is still
  // reported if a delegate resets the client.
  auto self = shared_from_this();
  auto recorder = recorder_;
  recorder->setDuration(audioRecorder_->currentTime());
  // With maxDuration 60, a tick reading 60.02 s commits; the delegate then sees a finished status.
  if (recorder->duration() >= recorder->maxDuration()) {
    commit();
    if (auto delegate = delegate_.lock()) delegate->audioRecorderFinish(recorder);
    return;
  }
  auto delegate = delegate_.lock();
  if (!delegate) return;
  delegate->audioRecorderDuration(recorder, recorder->duration());
  // audioRecorder_ is checked again because the duration call may have reset the client.
  if (delegate->answersAudioRecorderVolume() && audioRecorder_) {
    audioRecorder_->updateMeters();
    const float peak = audioRecorder_->peakPowerForChannel(0);
    // The peak comes in decibels and becomes 10^(dB/20): 0 dB gives 1, -20 dB gives 0.1, -6 dB
    // about 0.5.
    delegate->audioRecorderVolume(recorder, static_cast<float>(std::pow(10.0, 0.05 * peak)));
  }
}

void AudioRecorderClient::audioRecorderDidFinishRecording(AVAudioRecorder& recorder, bool) {
  // Idle means reset or cancel already dropped the recording, so the notice is ignored.
  if (status_ == kIdle) return;
  auto self = shared_from_this();
  // Ended by the platform (its limit) between two ticks: the clip's length
  // is what the file holds, not the last tick's time, so a recording
  // stopped at 180 s is 3:00 long, not 2:59.
  if ((status_ == kRecording || status_ == kPaused) && recorder_) {
    std::error_code error;
    const auto size = std::filesystem::file_size(recorder.url(), error);
    if (!error && size >= static_cast<std::uintmax_t>(AVAudioRecorder::kDataOffset)) {
      // Two bytes per sample per channel: at 11025 Hz stereo, 7,938,000 bytes after the header are
      // 1,984,500 frames, 180 s. If the size cannot be read, the last tick's time stays.
      const auto frames = static_cast<double>(size - AVAudioRecorder::kDataOffset) /
                          (2.0 * static_cast<double>(recorder.numberOfChannels()));
      recorder_->setDuration(frames / recorder.sampleRate());
    }
  }
  // Runs in every status but idle, including after commit.
  finish();
  if (auto delegate = delegate_.lock()) delegate->audioRecorderFinish(recorder_);
}

void AudioRecorderClient::audioRecorderEncodeErrorDidOccur(AVAudioRecorder&, const Error& error) {
  auto self = shared_from_this();
  // Failed is left only by cancel or reset; every transition refuses it.
  status_ = kFailed;
  stopTimer();
  if (auto delegate = delegate_.lock()) delegate->audioRecorderError(recorder_, error);
}

}  // namespace kelvo
