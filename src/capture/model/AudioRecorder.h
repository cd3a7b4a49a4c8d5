// A recording in progress or finished: the clip the recorder client makes
// for each recording it starts (a "caf" file of 11025 Hz stereo PCM), with
// the length limit it was started with. Held by the recorder client and
// whoever takes the clip; main thread.
#pragma once

#include "capture/model/AudioSource.h"

namespace kelvo {

class AudioRecorder : public AudioSource {
 public:
  // The length limit in seconds; 0 when started without one.
  double maxDuration() const { return maxDuration_; }
  void setMaxDuration(double maxDuration) { maxDuration_ = maxDuration; }

 private:
  double maxDuration_ = 0;
};

}  // namespace kelvo
