#include "platform/sdk/speech/IFlySpeechRecognizer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/RunLoop.h"
#include "platform/sdk/IFlySpeechUtility.h"
#include "platform/sdk/speech/EnglishSpeechEngine.h"
#include "platform/sdk/speech/IFlySpeechConstant.h"
#include "platform/sdk/speech/IFlySpeechError.h"
#include "platform/sdk/speech/IFlySpeechRecognizerDelegate.h"
#include "support/SpokenAudio.h"
#include "support/TestSandbox.h"

namespace kelvo {
namespace {

constexpr const char* kHomework = "please help me with my homework";
constexpr const char* kGrammar =
    "#JSGF V1.0;\ngrammar homework;\n"
    "public <s> = please help me with my homework | please help me | with my homework;\n";

struct Event {
  enum Kind { Volume, EndOfSpeech, Result, Completion } kind;
  double at;  // seconds after listening began
  int number = 0;  // volume or error code
  std::string text;  // a result's words, joined
  bool isLast = false;
};

Event make(Event::Kind kind, int number = 0) {
  Event e{};
  e.kind = kind;
  e.number = number;
  return e;
}

class RecordingDelegate : public IFlySpeechRecognizerDelegate {
 public:
  explicit RecordingDelegate(double start) : start_(start) {}

  void onError(const IFlySpeechError& error) override { add(make(Event::Completion, error.errorCode())); }
  void onResults(const Value& results, bool isLast) override {
    Event e = make(Event::Result);
    for (const auto& [json, confidence] : results.at(0).items()) {
      auto piece = JsonText::parse(json);
      EXPECT_TRUE(piece.ok()) << json;
      if (!piece) continue;
      for (const auto& ws : piece->at("ws")) {
        for (const auto& cw : ws.at("cw")) e.text += cw.at("w").get<std::string>();
      }
    }
    e.isLast = isLast;
    add(e);
  }
  void onEndOfSpeech() override { add(make(Event::EndOfSpeech)); }
  void onVolumeChanged(int volume) override { add(make(Event::Volume, volume)); }

  std::vector<Event> events;
  bool completed() const { return !events.empty() && events.back().kind == Event::Completion; }
  std::vector<Event> of(Event::Kind kind) const {
    std::vector<Event> out;
    for (const auto& e : events) {
      if (e.kind == kind) out.push_back(e);
    }
    return out;
  }

 private:
  void add(Event e) {
    e.at = systemClock().now() - start_;
    events.push_back(e);
  }
  double start_;
};

class RecognizerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installManualClock();
    IFlySpeechUtility::createUtility("appid=test,timeout=20000");
    recognizer_ = IFlySpeechRecognizer::sharedInstance();
    recognizer_->setParameter("16000", IFlySpeechConstant::kSampleRate);
    recognizer_->setParameter(IFlySpeechConstant::kLanguageEnglish, IFlySpeechConstant::kLanguage);
    recognizer_->setParameter("", IFlySpeechConstant::kAccent);
    recognizer_->setParameter("60000", IFlySpeechConstant::kSpeechTimeout);
    recognizer_->setParameter("6000", IFlySpeechConstant::kFrontSilence);
    recognizer_->setParameter("9000", IFlySpeechConstant::kEndSilence);
    recognizer_->setParameter("9000", "eos");
    IFlySpeechRecognizer::setEnglishGrammar(kGrammar);
  }

  std::shared_ptr<RecordingDelegate> listen(const std::string& wav) {
    IFlySpeechRecognizer::setMicrophoneFile(wav);
    auto delegate = std::make_shared<RecordingDelegate>(systemClock().now());
    recognizer_->setDelegate(delegate);
    EXPECT_TRUE(recognizer_->startListening());
    return delegate;
  }

  // Lets the microphone run `seconds`, then waits (in real time) for the
  // decoding to come back.
  static void runFor(double seconds, const std::shared_ptr<RecordingDelegate>& d) {
    RunLoop::main().advance(seconds);
    RunLoop::main().runUntil([&] { return d->completed(); }, 60);
  }

  std::shared_ptr<IFlySpeechRecognizer> recognizer_;
};

TEST_F(RecognizerTest, GrammarHearsTheSentenceAndEndsNineSecondsAfterTheSpeech) {
  const std::string wav = testing::speakToWav(kHomework, "homework.wav");
  const double length = testing::wavSeconds(wav);
  auto d = listen(wav);
  runFor(length + 10, d);

  auto results = d->of(Event::Result);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].text, kHomework);
  EXPECT_TRUE(results[0].isLast);
  ASSERT_TRUE(d->completed());
  EXPECT_EQ(d->events.back().number, IFlySpeechError::kNoError);

  // espeak-ng ends its file with a little silence of its own.
  auto end = d->of(Event::EndOfSpeech);
  ASSERT_EQ(end.size(), 1u);
  EXPECT_GE(end[0].at, length + 8.5);
  EXPECT_LE(end[0].at, length + 9.15);

  int loudest = 0;
  for (const auto& v : d->of(Event::Volume)) {
    EXPECT_THAT(v.number, ::testing::AllOf(::testing::Ge(0), ::testing::Le(30)));
    if (v.at < length) loudest = std::max(loudest, v.number);
    if (v.at > length + 0.15) {
      EXPECT_EQ(v.number, 0) << "at " << v.at;
    }
  }
  EXPECT_GT(loudest, 10);
}

TEST_F(RecognizerTest, FullModelGivesEnglishWords) {
  IFlySpeechRecognizer::setEnglishGrammar("");
  const std::string wav = testing::speakToWav("the weather is nice today", "weather.wav");
  auto d = listen(wav);
  runFor(testing::wavSeconds(wav) + 10, d);
  auto results = d->of(Event::Result);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_THAT(results[0].text, ::testing::MatchesRegex("[a-z']+( [a-z']+)*"));
  EXPECT_EQ(d->events.back().number, IFlySpeechError::kNoError);
}

TEST_F(RecognizerTest, StretchesOfSpeechArePiecesJoinedWithABlankAndOnlyTheLastFlagged) {
  const std::string wav =
      testing::speakToWav("<speak>please help me<break time=\"1500ms\"/>with my homework</speak>", "two.wav");
  auto d = listen(wav);
  runFor(testing::wavSeconds(wav) + 10, d);
  auto results = d->of(Event::Result);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].text, "please help me");
  EXPECT_FALSE(results[0].isLast);
  EXPECT_EQ(results[1].text, " with my homework");
  EXPECT_TRUE(results[1].isLast);
  EXPECT_EQ(d->events.back().number, IFlySpeechError::kNoError);
}

TEST_F(RecognizerTest, StopEndsTheSpeechAtOnceAndStillGivesTheText) {
  const std::string wav = testing::speakToWav(kHomework, "homework.wav");
  auto d = listen(wav);
  RunLoop::main().advance(testing::wavSeconds(wav) + 0.5);
  recognizer_->stopListening();
  auto end = d->of(Event::EndOfSpeech);
  ASSERT_EQ(end.size(), 1u);
  EXPECT_NEAR(end[0].at, testing::wavSeconds(wav) + 0.5, 1e-6);
  RunLoop::main().runUntil([&] { return d->completed(); }, 60);
  auto results = d->of(Event::Result);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].text, kHomework);
  EXPECT_EQ(d->events.back().number, IFlySpeechError::kNoError);
}

TEST_F(RecognizerTest, TheSpeechTimeOutEndsTheSpeechWhileItGoesOn) {
  recognizer_->setParameter("1500", IFlySpeechConstant::kSpeechTimeout);
  const std::string wav = testing::speakToWav(kHomework, "homework.wav");
  auto d = listen(wav);
  runFor(3, d);
  auto end = d->of(Event::EndOfSpeech);
  ASSERT_EQ(end.size(), 1u);
  EXPECT_NEAR(end[0].at, 1.5, 1e-6);
  auto results = d->of(Event::Result);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0].isLast);
  EXPECT_EQ(d->events.back().number, IFlySpeechError::kNoError);
}

TEST_F(RecognizerTest, CancelCallsNothingMoreAndTheNextRunStartsClean) {
  const std::string wav = testing::speakToWav(kHomework, "homework.wav");
  auto d = listen(wav);
  RunLoop::main().advance(1.0);
  recognizer_->cancel();
  const std::size_t before = d->events.size();
  EXPECT_FALSE(recognizer_->isListening());
  RunLoop::main().advance(20);
  // What the decoder still held of the cancelled run has come back once a
  // block queued on it after the cancel has.
  auto decoderDone = std::make_shared<bool>(false);
  EnglishSpeechEngine::shared()->after([decoderDone] { dispatchMainAsync([decoderDone] { *decoderDone = true; }); });
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return *decoderDone; }, 60));
  EXPECT_EQ(d->events.size(), before);

  auto again = listen(wav);
  runFor(testing::wavSeconds(wav) + 10, again);
  auto results = again->of(Event::Result);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].text, kHomework);
}

TEST_F(RecognizerTest, RunsThatEndWithACode) {
  struct Row {
    const char* name;
    const char* language;
    bool speech;
    std::optional<int> forced;
    int code;
    double at;  // -1: after the speech's end of speech
  };
  const Row rows[] = {
      {"Chinese has no model", "zh_cn", true, std::nullopt, IFlySpeechError::kErrorUnsupportedLanguage, -1},
      {"nothing said by the front silence", "en_us", false, std::nullopt, IFlySpeechError::kErrorNoSpeech, 6.0},
      {"a failure asked for", "en_us", true, 10150, 10150, -1},
  };
  const std::string wav = testing::speakToWav(kHomework, "homework.wav");
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    recognizer_->setParameter(row.language, IFlySpeechConstant::kLanguage);
    IFlySpeechRecognizer::setFailureCodeForTesting(row.forced);
    auto d = listen(row.speech ? wav : "");
    runFor(testing::wavSeconds(wav) + 10, d);
    ASSERT_TRUE(d->completed());
    EXPECT_EQ(d->events.back().number, row.code);
    EXPECT_TRUE(d->of(Event::Result).empty());
    if (row.at < 0) {
      ASSERT_EQ(d->of(Event::EndOfSpeech).size(), 1u);
      EXPECT_GT(d->events.back().at, testing::wavSeconds(wav) + 8.5);
    } else {
      EXPECT_TRUE(d->of(Event::EndOfSpeech).empty());
      EXPECT_NEAR(d->events.back().at, row.at, 1e-6);
    }
  }
}

TEST(RecognizerWithoutUtility, ListeningFailsWithTheStandInsCode) {
  installManualClock();
  auto recognizer = IFlySpeechRecognizer::sharedInstance();
  auto d = std::make_shared<RecordingDelegate>(systemClock().now());
  recognizer->setDelegate(d);
  EXPECT_FALSE(recognizer->startListening());
  RunLoop::main().drain();
  ASSERT_TRUE(d->completed());
  EXPECT_EQ(d->events.back().number, IFlySpeechError::kErrorNoUtility);
}

TEST_F(RecognizerTest, AMicrophoneFileThatIsNoWavEndsTheRunWithItsCode) {
  const std::string path = testing::sandboxRoot() + "/not.wav";
  ASSERT_TRUE(Files::writeAtomically(path, std::string("RIFF....WAVEjunk")).ok());
  auto d = listen(path);
  RunLoop::main().drain();
  ASSERT_TRUE(d->completed());
  EXPECT_EQ(d->events.back().number, IFlySpeechError::kErrorMicrophone);
  EXPECT_FALSE(recognizer_->isListening());
}

}  // namespace
}  // namespace kelvo
