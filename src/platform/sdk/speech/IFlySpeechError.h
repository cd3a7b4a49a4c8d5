// How a recognition run ended, handed to the recognizer's delegate: code 0
// is a normal end (after the last result), anything else a failure.
// A value type.
#pragma once

#include <string>

namespace kelvo {

class IFlySpeechError {
 public:
  // Codes of the stand-in. The network family (20001-20003 no network or
  // time-outs, 10114 a session time-out, 10200-10299 network errors) never
  // happens here: there is no network between the client and the engine.
  static constexpr int kNoError = 0;
  // Listening before the speech utility was created.
  static constexpr int kErrorNoUtility = 30001;
  // No speech began within the front-silence time, or stop came before any.
  static constexpr int kErrorNoSpeech = 30002;
  // The language (and accent) has no model here: every "zh_cn" accent.
  static constexpr int kErrorUnsupportedLanguage = 30003;
  // The microphone's WAV file cannot be read or is no PCM WAV.
  static constexpr int kErrorMicrophone = 30004;
  // The English engine's model could not be loaded.
  static constexpr int kErrorEngine = 30005;

  IFlySpeechError() = default;
  IFlySpeechError(int code, std::string description) : errorCode_(code), errorDesc_(std::move(description)) {}

  int errorCode() const { return errorCode_; }
  const std::string& errorDesc() const { return errorDesc_; }

 private:
  int errorCode_ = kNoError;
  std::string errorDesc_;
};

}  // namespace kelvo
