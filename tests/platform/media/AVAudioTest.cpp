// The audio stand-ins: the recorder records the session's microphone file
// into a CAF file on the run loop's clock, the player plays MP3 into the
// session's output (MP3, and the recorder's own CAF).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/media/AVAudioPlayer.h"
#include "platform/media/AVAudioRecorder.h"
#include "platform/media/AVAudioSession.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/PcmFile.h"
#include "support/TestSandbox.h"
#include "support/SettleMainQueue.h"

namespace kelvo {
namespace {

const std::string kToneWav = "audio/tone-440hz-8000-mono.wav";
const std::string kToneMp3 = "audio/tone-440hz-8000-mono.mp3";

Value settings(double rate = 11025, int channels = 2) {
  return Value{{AVFormatIDKey, kAudioFormatLinearPCM},
               {AVSampleRateKey, rate},
               {AVNumberOfChannelsKey, channels},
               {AVEncoderAudioQualityKey, static_cast<std::int64_t>(AVAudioQualityLow)}};
}

// One channel of interleaved samples.
std::vector<std::int16_t> channelOf(const std::vector<std::int16_t>& samples, int channels, int channel) {
  std::vector<std::int16_t> out;
  for (std::size_t i = static_cast<std::size_t>(channel); i < samples.size(); i += static_cast<std::size_t>(channels)) {
    out.push_back(samples[i]);
  }
  return out;
}

// A sine's frequency from its upward zero crossings.
double frequencyOf(const std::vector<std::int16_t>& samples, int rate) {
  int crossings = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) crossings += samples[i - 1] < 0 && samples[i] >= 0;
  return samples.empty() ? 0 : crossings * static_cast<double>(rate) / static_cast<double>(samples.size());
}

int peakOf(const std::vector<std::int16_t>& samples) {
  int peak = 0;
  for (auto s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

struct Caf {
  double sampleRate = 0;
  std::uint32_t channels = 0;
  std::uint64_t dataChunkSize = 0;
  std::vector<std::int16_t> samples;  // from byte 4096
};

std::uint64_t big(const Bytes& b, std::size_t at, int width) {
  std::uint64_t v = 0;
  for (int i = 0; i < width; ++i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
  return v;
}

Caf readCaf(const std::string& path) {
  auto bytes = Files::read(path);
  EXPECT_TRUE(bytes.ok());
  Caf caf;
  if (!bytes.ok() || bytes->size() < 4096) return caf;
  const Bytes& b = *bytes;
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "caff");
  EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 12), "desc");
  const std::uint64_t rateBits = big(b, 20, 8);
  std::memcpy(&caf.sampleRate, &rateBits, sizeof caf.sampleRate);
  EXPECT_EQ(std::string(b.begin() + 28, b.begin() + 32), "lpcm");
  caf.channels = static_cast<std::uint32_t>(big(b, 44, 4));
  EXPECT_EQ(big(b, 48, 4), 16u);  // bits per channel
  EXPECT_EQ(std::string(b.begin() + 4080, b.begin() + 4084), "data");
  caf.dataChunkSize = big(b, 4084, 8);
  for (std::size_t i = 4096; i + 1 < b.size(); i += 2) {
    caf.samples.push_back(static_cast<std::int16_t>(b[i] | (b[i + 1] << 8)));
  }
  return caf;
}

struct RecorderEvents : AVAudioRecorderDelegate {
  int finished = 0;
  int errors = 0;
  void audioRecorderDidFinishRecording(AVAudioRecorder&, bool) override { ++finished; }
  void audioRecorderEncodeErrorDidOccur(AVAudioRecorder&, const Error&) override { ++errors; }
};

class AVAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    installManualClock();
    AVAudioSession::sharedInstance()->setMicrophoneFile(testing::fixturePath(kToneWav));
  }
  // A recorder's end, told on a later turn, is heard with the test.
  void TearDown() override { testing::settleMainQueue(0); }
  static void advance(double seconds) { RunLoop::main().advance(seconds); }
  std::string path = Sandbox::tmpPath() + "/rec.caf";
};

TEST_F(AVAudio, RecorderWritesTheMicrophoneAsCafAtItsSettingsWithPausesLeftOut) {
  auto made = AVAudioRecorder::create(path, settings());
  ASSERT_TRUE(made.ok());
  auto recorder = *made;
  auto events = std::make_shared<RecorderEvents>();
  recorder->setDelegate(events);
  ASSERT_TRUE(recorder->record());
  advance(1);
  recorder->pause();
  advance(5);  // not recorded
  EXPECT_DOUBLE_EQ(recorder->currentTime(), 1);
  ASSERT_TRUE(recorder->record());
  advance(2);
  EXPECT_DOUBLE_EQ(recorder->currentTime(), 3);
  recorder->stop();
  EXPECT_EQ(recorder->currentTime(), 0);
  EXPECT_EQ(events->finished, 0) << "the finish notice comes on a later turn";
  advance(0);
  EXPECT_EQ(events->finished, 1);

  const Caf caf = readCaf(path);
  EXPECT_EQ(caf.sampleRate, 11025);
  EXPECT_EQ(caf.channels, 2u);
  ASSERT_EQ(caf.samples.size(), 3u * 11025 * 2);
  EXPECT_EQ(caf.dataChunkSize, 4 + caf.samples.size() * 2);
  // The mono microphone feeds both channels, resampled from 8000 Hz.
  for (int channel : {0, 1}) {
    const auto samples = channelOf(caf.samples, 2, channel);
    EXPECT_NEAR(frequencyOf(samples, 11025), 440, 2);
    EXPECT_NEAR(peakOf(samples), 16384, 200);
  }
}

TEST_F(AVAudio, RecorderStopsAtItsLimitAndRecordsSilenceAfterTheMicrophoneEnds) {
  auto recorder = *AVAudioRecorder::create(path, settings());
  auto events = std::make_shared<RecorderEvents>();
  recorder->setDelegate(events);
  ASSERT_TRUE(recorder->recordForDuration(4));
  advance(10);
  EXPECT_FALSE(recorder->isRecording());
  EXPECT_EQ(events->finished, 1);
  const Caf caf = readCaf(path);
  ASSERT_EQ(caf.samples.size(), 4u * 11025 * 2);
  // The fixture lasts 3.5 s.
  const auto left = channelOf(caf.samples, 2, 0);
  EXPECT_GT(peakOf(std::vector<std::int16_t>(left.begin(), left.begin() + 3 * 11025)), 16000);
  EXPECT_EQ(peakOf(std::vector<std::int16_t>(left.begin() + 3 * 11025 + 11025 / 2 + 2, left.end())), 0);
}

TEST_F(AVAudio, RecorderMetersThePeakOfChannelZeroSinceTheLastUpdate) {
  auto recorder = *AVAudioRecorder::create(path, settings());
  recorder->setMeteringEnabled(true);
  ASSERT_TRUE(recorder->recordForDuration(5));
  advance(0.05);
  recorder->updateMeters();
  // Half of full scale: 20 log10(0.5).
  EXPECT_NEAR(recorder->peakPowerForChannel(0), -6.02, 0.1);
  advance(3.6);
  recorder->updateMeters();  // the tone's last half second and silence
  advance(0.2);
  recorder->updateMeters();
  EXPECT_EQ(recorder->peakPowerForChannel(0), AVAudioRecorder::kSilencePower);
}

TEST_F(AVAudio, RecorderRefusesWhatItCannotRecord) {
  EXPECT_FALSE(AVAudioRecorder::create(path, Value{{AVFormatIDKey, 0x2E6D7033}, {AVSampleRateKey, 11025.0},
                                                   {AVNumberOfChannelsKey, 2}})
                   .ok());
  EXPECT_FALSE(AVAudioRecorder::create(Sandbox::tmpPath() + "/missing/rec.caf", settings()).ok());

  AVAudioSession::sharedInstance()->setMicrophoneFile(std::nullopt);
  EXPECT_FALSE(AVAudioSession::sharedInstance()->isInputAvailable());
  auto recorder = *AVAudioRecorder::create(path, settings());
  EXPECT_FALSE(recorder->prepareToRecord());
  EXPECT_FALSE(recorder->record());

  // A microphone that is no WAV of 16-bit PCM.
  AVAudioSession::sharedInstance()->setMicrophoneFile(testing::fixturePath(kToneMp3));
  EXPECT_FALSE(recorder->record());
}

struct PlayerEvents : AVAudioPlayerDelegate {
  int finished = 0;
  void audioPlayerDidFinishPlaying(AVAudioPlayer&, bool) override { ++finished; }
};

TEST_F(AVAudio, PlayerPlaysMp3IntoTheOutputOnTheClockAndGoesBackToTheStartAtTheEnd) {
  auto output = AVAudioSession::sharedInstance()->output();
  output->clear();
  auto bytes = Files::read(testing::fixturePath(kToneMp3));
  ASSERT_TRUE(bytes.ok());
  auto made = AVAudioPlayer::initWithData(*bytes);
  ASSERT_TRUE(made.ok()) << made.error().description;
  auto player = *made;
  auto events = std::make_shared<PlayerEvents>();
  player->setDelegate(events);
  EXPECT_NEAR(player->duration(), 3.5, 0.01);

  ASSERT_TRUE(player->play());
  advance(1);
  EXPECT_DOUBLE_EQ(player->currentTime(), 1);
  EXPECT_EQ(output->frames(), 8000u);
  player->pause();
  advance(3);
  EXPECT_DOUBLE_EQ(player->currentTime(), 1);
  player->play();
  advance(2.5);
  EXPECT_EQ(player->currentTime(), 0);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(events->finished, 1);
  EXPECT_EQ(output->sampleRate(), 8000);
  EXPECT_EQ(output->frames(), 28000u);
  EXPECT_NEAR(frequencyOf(channelOf(output->samples(), output->channels(), 0), 8000), 440, 2);
}

TEST_F(AVAudio, PlayerPlaysTheRecordersCafFinishedOrStillBeingWritten) {
  auto recorder = *AVAudioRecorder::create(path, settings());
  ASSERT_TRUE(recorder->record());
  advance(1.5);
  recorder->pause();  // the data chunk's size is still open
  auto open = AVAudioPlayer::initWithContentsOfURL(path);
  ASSERT_TRUE(open.ok());
  EXPECT_NEAR((*open)->duration(), 1.5, 1e-3);
  recorder->stop();
  auto finished = AVAudioPlayer::initWithContentsOfURL(path);
  ASSERT_TRUE(finished.ok());
  EXPECT_EQ((*finished)->sampleRate(), 11025);
  EXPECT_EQ((*finished)->numberOfChannels(), 2);
  EXPECT_NEAR((*finished)->duration(), 1.5, 1e-3);
}

// A recorder's CAF file naming `rate`, with a few samples.
Bytes cafWithRate(double rate) {
  Bytes caf = cafPcmHeader(rate, 1);
  caf.insert(caf.end(), 64, 0);
  return caf;
}

TEST_F(AVAudio, PlayerRefusesWhatIsNotMp3) {
  struct Row {
    const char* name;
    Bytes data;
  };
  auto wav = Files::read(testing::fixturePath(kToneWav));
  ASSERT_TRUE(wav.ok());
  const std::vector<Row> rows = {
      {"a WAV file", *wav},
      {"text", Bytes{'n', 'o', 't', ' ', 'a', 'u', 'd', 'i', 'o'}},
      {"nothing", Bytes{}},
      {"a frame header and nothing after it", Bytes{0xFF, 0xFB, 0x90, 0x64}},
      {"a CAF header without samples", Bytes{'c', 'a', 'f', 'f', 0, 1, 0, 0}},
      // The rate is a real in the file's bytes: none of these is cast.
      {"a CAF rate that is no number", cafWithRate(std::nan(""))},
      {"an infinite CAF rate", cafWithRate(HUGE_VAL)},
      {"a CAF rate past any integer", cafWithRate(1e300)},
      {"a CAF rate past any sound card", cafWithRate(1e7)},
      {"a CAF rate below one", cafWithRate(0.5)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto made = AVAudioPlayer::initWithData(row.data);
    ASSERT_FALSE(made.ok());
    EXPECT_FALSE(made.error().description.empty());
  }
  EXPECT_FALSE(AVAudioPlayer::initWithContentsOfURL(Sandbox::tmpPath() + "/none.mp3").ok());
  EXPECT_TRUE(AVAudioPlayer::initWithContentsOfURL("file://" + testing::fixturePath(kToneMp3)).ok());
}

}  // namespace
}  // namespace kelvo
