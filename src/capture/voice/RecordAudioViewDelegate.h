// Told by the recording panel before it records or plays back, so that the
// screen's other voice players stop. Main thread.
#pragma once

namespace kelvo {

class RecordAudioViewController;

class RecordAudioViewDelegate {
 public:
  virtual ~RecordAudioViewDelegate() = default;
  // Before a new recording starts.
  virtual void recordAudioViewWillStartRecordAudio(RecordAudioViewController& view) = 0;
  // Before play-back starts or resumes.
  virtual void recordAudioViewWillStartPlayRecorder(RecordAudioViewController& view) = 0;
};

}  // namespace kelvo
