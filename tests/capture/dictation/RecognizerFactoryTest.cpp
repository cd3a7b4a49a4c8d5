/*
 * Checks that the factory configures the shared recognizer with ten parameters in a fixed order,
 * and that each language code maps to one language, accent and display name.
 */
#include "capture/dictation/RecognizerFactory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "capture/dictation/RecognizeLanguageHelper.h"
#include "platform/sdk/speech/IFlySpeechRecognizer.h"

namespace kelvo {
namespace {

TEST(RecognizerFactory, SetsTheTenParametersInTheirOrder) {
  // Code 1 is English, hence the fourth call sets en_us with an empty accent; the factory returns
  // the shared singleton, not a new recognizer.
  auto recognizer = RecognizerFactory::CreateRecognizer({}, 1);
  EXPECT_EQ(recognizer, IFlySpeechRecognizer::sharedInstance());
  using Call = std::pair<std::string, std::string>;
  EXPECT_THAT(recognizer->parameterCallsForTesting(),
              ::testing::ElementsAre(Call{"domain", "iat"}, Call{"sample_rate", "16000"}, Call{"asr_audio_path", ""},
                                     Call{"language", "en_us"}, Call{"accent", ""}, Call{"speech_timeout", "60000"},
                                     Call{"vad_bos", "6000"}, Call{"vad_eos", "9000"}, Call{"eos", "9000"},
                                     Call{"result_type", "json"}));
}

TEST(RecognizerFactory, EachLanguageCodeGivesItsParametersAndName) {
  struct Row {
    std::int64_t code;
    const char* language;
    const char* accent;
    const char* name;
  };
  // Codes outside 0 to 4, such as 5 and -1, map to empty strings for language, accent and name
  // alike.
  const Row rows[] = {
      {0, "zh_cn", "mandarin", "普通话"}, {1, "en_us", "", "英语"},      {2, "zh_cn", "cantonese", "粤语"},
      {3, "zh_cn", "henanese", "河南话"}, {4, "zh_cn", "lmz", "四川话"}, {5, "", "", ""},
      {-1, "", "", ""},
  };
  auto recognizer = IFlySpeechRecognizer::sharedInstance();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.code);
    // The same recognizer is reused across rows, so empty readings for 5 and -1 show that an
    // unknown code replaces the previous row's language and accent rather than leaving them in
    // place.
    RecognizerFactory::setSpeechRecognizer(recognizer, row.code);
    EXPECT_EQ(recognizer->parameterForKey("language"), row.language);
    EXPECT_EQ(recognizer->parameterForKey("accent"), row.accent);
    EXPECT_EQ(RecognizeLanguageHelper::getRecognizeLanguageName(row.code), row.name);
  }
}

}  // namespace
}  // namespace kelvo
