/*
 * Tests AudioConverter::convertToMp3 end to end on recordings written by the shared test support.
 * The convert helper starts a conversion, checks that it did not answer during the call, and runs
 * the main loop until the answer arrives. Each MP3 is then checked three ways: by mpg123 with
 * gapless trimming, by LAME's decoder, and by walking its frame headers. Further cases cover
 * refused inputs that must fail at once, failures that answer with no clip, and recordings too
 * short to hold a frame.
 */
#include "capture/audio/AudioConverter.h"

#include <gtest/gtest.h>
#include <mpg123.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "capture/model/AudioSource.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "CaptureTestSupport.h"

namespace kelvo {
namespace {

// Upper bound on how long the main loop is spun while waiting for an answer.
constexpr double kWaitSeconds = 20;

// Sets only the local path and format, as a freshly recorded clip would have; duration is copied
// through by the converter.
std::shared_ptr<AudioSource> recordingAt(const std::string& path, float sampleRate, std::uint64_t channels,
                                         double duration) {
  auto recording = std::make_shared<AudioSource>();
  recording->setLocalURL(path);
  recording->setSampleRate(sampleRate);
  recording->setNumberOfChannels(channels);
  recording->setDuration(duration);
  return recording;
}

struct Answer {
  bool called = false;
  bool onMainThread = false;
  std::shared_ptr<AudioSource> mp3;
};

// Converts and waits for the answer.
Answer convert(const std::shared_ptr<AudioSource>& recording, const std::string& target) {
  Answer answer;
  // The callback writes into the local `answer`, so the wait below must see it called before
  // convert returns.
  const bool started = AudioConverter::convertToMp3(recording, target, [&](const std::shared_ptr<AudioSource>& mp3) {
    answer.called = true;
    answer.onMainThread = isMainThread();
    answer.mp3 = mp3;
  });
  EXPECT_TRUE(started);
  // The answer must come later through the run loop, never from inside convertToMp3 itself.
  EXPECT_FALSE(answer.called) << "answered inside the call";
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return answer.called; }, kWaitSeconds));
  return answer;
}

// The file at `path` as a player decodes it with mpg123, its gapless handling
// on (the encoder's delay and padding, as the file's tag gives them, taken
// off); nullopt when it cannot open or decode the file as 16-bit samples.
std::optional<testing::DecodedMp3> decodeWithMpg123(const std::string& path) {
  int error = MPG123_OK;
  // The deleter frees the handle on every early return as well.
  std::unique_ptr<mpg123_handle, void (*)(mpg123_handle*)> handle(mpg123_new(nullptr, &error), mpg123_delete);
  if (!handle) return std::nullopt;
  // MPG123_GAPLESS trims encoder delay and padding using the file's tag frame; MPG123_QUIET keeps
  // mpg123 from printing.
  mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0);
  if (mpg123_open(handle.get(), path.c_str()) != MPG123_OK) return std::nullopt;
  long rate = 0;
  int channels = 0;
  int encoding = 0;
  // Only signed 16-bit output is accepted, because the read buffer is an array of shorts.
  if (mpg123_getformat(handle.get(), &rate, &channels, &encoding) != MPG123_OK || channels < 1 ||
      encoding != MPG123_ENC_SIGNED_16) {
    return std::nullopt;
  }
  testing::DecodedMp3 decoded;
  decoded.channels = channels;
  decoded.sampleRate = static_cast<int>(rate);
  std::vector<short> buffer(32 * 1024);
  for (;;) {
    std::size_t done = 0;
    error = mpg123_read(handle.get(), buffer.data(), buffer.size() * sizeof(short), &done);
    const std::size_t samples = done / sizeof(short);
    // Keeps the first channel by stepping over interleaved samples by the channel count.
    for (std::size_t i = 0; i < samples; i += static_cast<std::size_t>(channels)) decoded.left.push_back(buffer[i]);
    // MPG123_DONE can come with a final batch of samples, so those are stored before the loop
    // stops.
    if (error == MPG123_DONE) break;
    // A format change is tolerated; any other status fails the decode.
    if (error != MPG123_OK && error != MPG123_NEW_FORMAT) return std::nullopt;
  }
  mpg123_close(handle.get());
  return decoded;
}

TEST(AudioConverter, EncodesARecordingToAnMp3ThatDecodesToTheSameSound) {
  struct Row {
    const char* name;
    int sampleRate;
    int channels;
  };
  const std::vector<Row> rows = {
      {"stereo at 11025 Hz, as the recorder records", 11025, 2},
      {"mono at 8000 Hz", 8000, 1},
      {"mono at 16000 Hz", 16000, 1},
      {"stereo at 22050 Hz", 22050, 2},
      {"stereo at 44100 Hz", 44100, 2},
      {"mono at 48000 Hz", 48000, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Every row reuses the same names, so each row overwrites the previous row's files.
    const std::string recordingPath = Sandbox::tmpPath() + "/ABCDEFGH_1400000000.caf";
    const std::string target = Sandbox::tmpPath() + "/ABCDEFGH_1400000000.mp3";
    // The frame count becomes the exact sample count a gapless player must give back, for example
    // 22050 frames at 11025 Hz.
    const std::size_t frames = testing::writeRecording(recordingPath, row.sampleRate, row.channels, 2.0);
    auto recording = recordingAt(recordingPath, static_cast<float>(row.sampleRate), row.channels, 2.0);

    const Answer answer = convert(recording, target);
    EXPECT_TRUE(answer.onMainThread);
    ASSERT_NE(answer.mp3, nullptr);
    EXPECT_EQ(answer.mp3->localURL(), target);
    EXPECT_EQ(answer.mp3->sampleRate(), static_cast<float>(row.sampleRate));
    EXPECT_EQ(answer.mp3->numberOfChannels(), static_cast<std::uint64_t>(row.channels));
    EXPECT_EQ(answer.mp3->duration(), 2.0);
    // The answer is a new clip, not the recording passed in.
    EXPECT_NE(answer.mp3, recording);

    auto bytes = Files::read(target);
    ASSERT_TRUE(bytes.ok());
    // The file starts with the encoder's tag frame, so a player takes off
    // the encoder's delay and padding and plays exactly the recording.
    const auto played = decodeWithMpg123(target);
    ASSERT_TRUE(played.has_value());
    EXPECT_EQ(played->channels, row.channels);
    EXPECT_EQ(played->sampleRate, row.sampleRate);
    // Equality holds only if the delay and padding were trimmed exactly.
    EXPECT_EQ(played->left.size(), frames);
    EXPECT_NEAR(testing::estimatedFrequency(played->left, played->sampleRate), 440, 20);

    // Nothing but whole layer III frames at the recording's rate.
    auto mp3Frames = testing::mp3Frames(*bytes);
    ASSERT_TRUE(mp3Frames.has_value());
    // More than ten frames rules out a file made of only the tag frame and a flush.
    ASSERT_GT(mp3Frames->size(), 10u);
    // Every frame, the tag frame included, must carry the recording's own rate, so no resampling
    // happened.
    for (const auto& frame : *mp3Frames) EXPECT_EQ(frame.sampleRate, row.sampleRate);

    auto decoded = testing::decodeMp3(*bytes);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->channels, row.channels);
    EXPECT_EQ(decoded->sampleRate, row.sampleRate);
    // LAME's own decoder keeps the delay and the padding: never less sound,
    // at most a few frames more.
    EXPECT_GE(decoded->left.size(), frames);
    // The slack is four frames of 1152 samples: the encoder's delay plus padding must stay within
    // it.
    EXPECT_LE(decoded->left.size(), frames + 4 * 1152);
    // The recording itself is left in place.
    EXPECT_TRUE(Files::exists(recordingPath));
  }
}

TEST(AudioConverter, RefusesAtOnceAClipWithoutARecordingFileOrATarget) {
  const std::string recordingPath = Sandbox::tmpPath() + "/clip.caf";
  // One real recording file serves the rows whose only fault is their format or target.
  testing::writeRecording(recordingPath, 11025, 2, 0.5);
  // A clip with a network URL but no local file gives the converter nothing to read.
  auto onlyAddress = std::make_shared<AudioSource>();
  onlyAddress->setNetURL("http://files.example/a.mp3");
  struct Row {
    const char* name;
    std::shared_ptr<AudioSource> source;
    std::string target;
  };
  const std::vector<Row> rows = {
      {"no clip", nullptr, Sandbox::tmpPath() + "/a.mp3"},
      {"a clip with only a server address", onlyAddress, Sandbox::tmpPath() + "/b.mp3"},
      {"no target", recordingAt(recordingPath, 11025, 2, 0.5), ""},
      // Rates and channels no encoder takes are refused, never cast.
      {"a rate that is no number", recordingAt(recordingPath, std::nanf(""), 2, 0.5), Sandbox::tmpPath() + "/d.mp3"},
      {"an infinite rate", recordingAt(recordingPath, HUGE_VALF, 2, 0.5), Sandbox::tmpPath() + "/e.mp3"},
      {"a rate past any integer", recordingAt(recordingPath, 1e20f, 2, 0.5), Sandbox::tmpPath() + "/f.mp3"},
      {"a rate of nothing", recordingAt(recordingPath, 0.5f, 2, 0.5), Sandbox::tmpPath() + "/g.mp3"},
      {"three channels", recordingAt(recordingPath, 11025, 3, 0.5), Sandbox::tmpPath() + "/h.mp3"},
      // A clip built from a reply carries no format to encode.
      {"no format", recordingAt(recordingPath, 0, 0, 0.5), Sandbox::tmpPath() + "/nochannels.mp3"},
  };
  bool answered = false;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each refusal returns false synchronously.
    EXPECT_FALSE(AudioConverter::convertToMp3(row.source, row.target,
                                              [&](const std::shared_ptr<AudioSource>&) { answered = true; }));
    if (!row.target.empty()) {
      // A refused call must not create even an empty target.
      EXPECT_FALSE(Files::exists(row.target));
    }
  }
  // A conversion started now answers after anything the refused calls could
  // have queued.
  const std::string target = Sandbox::tmpPath() + "/c.mp3";
  // Waits for a good conversion started after all the refusals, so any callback they queued would
  // have run by now.
  ASSERT_NE(convert(recordingAt(recordingPath, 11025, 2, 0.5), target).mp3, nullptr);
  EXPECT_FALSE(answered);
}

TEST(AudioConverter, AFailedConversionAnswersNothingAndLeavesNoFile) {
  const std::string good = Sandbox::tmpPath() + "/good.caf";
  testing::writeRecording(good, 11025, 2, 0.5);
  struct Row {
    const char* name;
    std::shared_ptr<AudioSource> source;
    std::string target;
  };
  const std::vector<Row> rows = {
      {"no file at the recording's path", recordingAt(Sandbox::tmpPath() + "/gone.caf", 11025, 2, 3),
       Sandbox::tmpPath() + "/gone.mp3"},
      {"a target in a missing folder", recordingAt(good, 11025, 2, 0.5), Sandbox::tmpPath() + "/none/good.mp3"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Answer answer = convert(row.source, row.target);
    // Unlike a refusal, a failure after starting still answers, with a null clip.
    EXPECT_TRUE(answer.called);
    EXPECT_EQ(answer.mp3, nullptr);
    EXPECT_FALSE(Files::exists(row.target));
  }
  // A folder where the MP3 should go: nothing, and the folder untouched.
  const std::string folder = Sandbox::tmpPath() + "/taken.mp3";
  // A directory takes the target's name, so the encoder's output cannot be written there.
  ASSERT_TRUE(Files::createDirectory(folder).ok());
  const Answer answer = convert(recordingAt(good, 11025, 2, 0.5), folder);
  EXPECT_TRUE(answer.called);
  EXPECT_EQ(answer.mp3, nullptr);
  // The failed conversion must not replace or delete the directory.
  EXPECT_TRUE(Files::isDirectory(folder));
}

TEST(AudioConverter, ARecordingOfNoOrOneSampleStillConverts) {
  struct Row {
    const char* name;
    Bytes recording;
    std::size_t playedFrames;
  };
  // A zero header, then four bytes: one stereo frame of two 16-bit samples.
  Bytes oneSample(AudioConverter::kRecordingHeaderBytes, 0);
  for (unsigned char b : {0x00, 0x40, 0x00, 0x40}) oneSample.push_back(b);
  const std::vector<Row> rows = {
      // The recorder stopped before its first buffer: not even a header.
      {"no bytes", Bytes{}, 0},
      {"part of a header", Bytes(1000, 0), 0},
      {"a header and no sample", Bytes(AudioConverter::kRecordingHeaderBytes, 0), 0},
      {"one sample", oneSample, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string path = Sandbox::tmpPath() + "/short.caf";
    ASSERT_TRUE(Files::writeAtomically(path, row.recording).ok());
    const std::string target = Sandbox::tmpPath() + "/short.mp3";
    // Duration 0 here; the clip is stereo at 11025 Hz, matching the single frame above.
    const Answer answer = convert(recordingAt(path, 11025, 2, 0), target);
    ASSERT_NE(answer.mp3, nullptr);
    EXPECT_EQ(answer.mp3->localURL(), target);
    auto bytes = Files::read(target);
    ASSERT_TRUE(bytes.ok());
    // Only the tag frame and what the encoder's flush gives.
    auto frames = testing::mp3Frames(*bytes);
    ASSERT_TRUE(frames.has_value());
    // A short recording yields at most the tag frame plus what the encoder flushes.
    EXPECT_LE(frames->size(), 4u);
    const auto played = decodeWithMpg123(target);
    // With no samples, mpg123 may fail to open or decode the file, so only a decode that succeeds
    // is checked, and it must be empty.
    if (row.playedFrames > 0) {
      ASSERT_TRUE(played.has_value());
      EXPECT_EQ(played->left.size(), row.playedFrames);
    } else if (played) {
      EXPECT_TRUE(played->left.empty());
    }
  }
}

}  // namespace
}  // namespace kelvo
