// Configures the shared speech recognizer for dictation. Class operations.
// Main thread.
#pragma once

#include <cstdint>
#include <memory>

namespace kelvo {

class IFlySpeechRecognizer;
class IFlySpeechRecognizerDelegate;

class RecognizerFactory {
 public:
  // The shared recognizer, given `delegate` and then, in this order: domain
  // "iat", sample rate "16000", no audio save path, the language and accent
  // of `recognizeLanguage`, speech time-out "60000", front silence "6000",
  // end silence "9000", "eos" "9000", result type "json".
  static std::shared_ptr<IFlySpeechRecognizer> CreateRecognizer(
      const std::weak_ptr<IFlySpeechRecognizerDelegate>& delegate, std::int64_t recognizeLanguage);
  // Sets the language and accent parameters of the code (both empty outside
  // 0..4).
  static void setSpeechRecognizer(const std::shared_ptr<IFlySpeechRecognizer>& recognizer, std::int64_t language);
};

}  // namespace kelvo
