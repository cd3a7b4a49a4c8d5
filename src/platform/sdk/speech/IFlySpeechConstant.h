// The parameter keys and values of the speech recognizer stand-in
// (IFlySpeechRecognizer setParameter). Every value is text; times are in
// milliseconds.
#pragma once

namespace kelvo {

struct IFlySpeechConstant {
  static constexpr const char* kDomain = "domain";                // "iat": dictation
  static constexpr const char* kSampleRate = "sample_rate";       // "16000" when unset
  static constexpr const char* kAudioSavePath = "asr_audio_path";  // kept, never written to
  static constexpr const char* kLanguage = "language";            // "en_us", "zh_cn"
  static constexpr const char* kAccent = "accent";                // "mandarin", "" ...
  static constexpr const char* kSpeechTimeout = "speech_timeout";  // the longest run; 60000 when unset
  static constexpr const char* kFrontSilence = "vad_bos";         // no speech by then: an error; 5000 when unset
  static constexpr const char* kEndSilence = "vad_eos";           // silence after speech that ends it; 1800 when unset
  static constexpr const char* kResultType = "result_type";       // "json"

  static constexpr const char* kLanguageEnglish = "en_us";
  static constexpr const char* kLanguageChinese = "zh_cn";
};

}  // namespace kelvo
