// What the speech recognizer tells its delegate, on the main thread.
// Every run that started ends in exactly one onError (code 0 for a normal
// end), unless it is cancelled: a cancelled run calls nothing more.
#pragma once

#include "platform/foundation/Value.h"

namespace kelvo {

class IFlySpeechError;

class IFlySpeechRecognizerDelegate {
 public:
  virtual ~IFlySpeechRecognizerDelegate() = default;

  // The run's end: code 0 after the last result, or the failure.
  virtual void onError(const IFlySpeechError& error) = 0;
  // One piece of the text: a list whose first entry is a dictionary with
  // one key, the piece as JSON text {"ws":[{"cw":[{"w":"..."}]}, ...]}.
  // `isLast` marks the run's last piece.
  virtual void onResults(const Value& results, bool isLast) = 0;
  // Listening ended: the silence after speech, the speech time-out or stop.
  virtual void onEndOfSpeech() {}
  virtual void onBeginOfSpeech() {}
  // The loudness of the last 100 ms, 0 (silence) to 30.
  virtual void onVolumeChanged(int volume) { (void)volume; }
  virtual void onCancel() {}
};

}  // namespace kelvo
