// The dictation languages: codes 0 Mandarin, 1 English, 2 Cantonese,
// 3 Henanese, 4 Sichuanese, with their display names and the recognizer's
// language and accent parameters. Class operations; no state.
#pragma once

#include <cstdint>
#include <string>

namespace kelvo {

class RecognizeLanguageHelper {
 public:
  static constexpr std::int64_t kMandarin = 0;
  static constexpr std::int64_t kEnglish = 1;
  static constexpr std::int64_t kCantonese = 2;
  static constexpr std::int64_t kHenanese = 3;
  static constexpr std::int64_t kSichuanese = 4;

  // "" for a code outside 0..4.
  static std::string getRecognizeLanguageName(std::int64_t code);
  // The recognizer's language and accent for the code; both "" outside 0..4.
  static std::string recognizerLanguage(std::int64_t code);
  static std::string recognizerAccent(std::int64_t code);
};

}  // namespace kelvo
