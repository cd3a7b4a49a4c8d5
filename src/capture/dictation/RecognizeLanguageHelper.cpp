/*
 * Maps a language code to its display name and its recognizer parameters through one table indexed
 * by code.
 */
#include "capture/dictation/RecognizeLanguageHelper.h"

#include <array>

namespace kelvo {
namespace {

struct Language {
  const char* name;
  const char* language;
  const char* accent;
};

// Row order is the code, so index 0 is code 0. The English row has an empty accent.
constexpr std::array<Language, 5> kLanguages = {{
    {"普通话", "zh_cn", "mandarin"},
    {"英语", "en_us", ""},
    {"粤语", "zh_cn", "cantonese"},
    {"河南话", "zh_cn", "henanese"},
    {"四川话", "zh_cn", "lmz"},
}};

// Bounds check before indexing. A negative or too-large code gives null, which each lookup turns
// into the empty string.
const Language* find(std::int64_t code) {
  return code >= 0 && code < static_cast<std::int64_t>(kLanguages.size()) ? &kLanguages[code] : nullptr;
}

}  // namespace

std::string RecognizeLanguageHelper::getRecognizeLanguageName(std::int64_t code) {
  const auto* l = find(code);
  return l ? l->name : "";
}

std::string RecognizeLanguageHelper::recognizerLanguage(std::int64_t code) {
  const auto* l = find(code);
  return l ? l->language : "";
}

std::string RecognizeLanguageHelper::recognizerAccent(std::int64_t code) {
  const auto* l = find(code);
  return l ? l->accent : "";
}

}  // namespace kelvo
