// What the owner of a recorder client hears of its recording. Every call is
// optional; the volume call goes out only to a delegate that answers it
// (answersAudioRecorderVolume). Main thread.
#pragma once

#include <memory>

#include "platform/foundation/Result.h"

namespace kelvo {

class AudioRecorder;

class AudioRecorderDelegate {
 public:
  virtual ~AudioRecorderDelegate() = default;
  // Every metering tick while recording: the seconds recorded.
  virtual void audioRecorderDuration(const std::shared_ptr<AudioRecorder>& recorder, double duration) {
    (void)recorder;
    (void)duration;
  }
  // The recording ended at its limit or the platform ended it.
  virtual void audioRecorderFinish(const std::shared_ptr<AudioRecorder>& recorder) { (void)recorder; }
  // The platform recorder could not write the recording.
  virtual void audioRecorderError(const std::shared_ptr<AudioRecorder>& recorder, const Error& error) {
    (void)recorder;
    (void)error;
  }
  // Every metering tick while recording: the peak as a linear amplitude, 0
  // to 1.
  virtual bool answersAudioRecorderVolume() const { return false; }
  virtual void audioRecorderVolume(const std::shared_ptr<AudioRecorder>& recorder, float volume) {
    (void)recorder;
    (void)volume;
  }
};

}  // namespace kelvo
