// Shared by the capture tests: pictures made with a chosen orientation,
// recordings made as the recorder writes them (a header, then a sine wave
// as 16-bit PCM), a reader of MP3 frame headers and a decoder of whole MP3
// files, and a fixture that points the site and upload hosts at the
// loopback fixture server.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/uikit/CGImage.h"
#include "support/FixtureServer.h"

namespace kelvo {
enum class UIImageOrientation : int;
class UIImage;
}

namespace kelvo::testing {

// A 16 × 8 picture whose quarters have different colours, so a turn or a
// mirror shows in its pixels.
CGImageRef quarteredBitmap();
// quarteredBitmap() as JPEG bytes stored with `orientation` (an EXIF tag
// unless it is Up).
Bytes jpegWithOrientation(UIImageOrientation orientation);
// The pixels and EXIF orientation a JPEG decodes to; fails the test when it
// does not decode.
struct DecodedPicture {
  Bytes rgba;
  std::size_t width = 0;
  std::size_t height = 0;
  int exifOrientation = 0;
};
std::optional<DecodedPicture> decodePicture(const Bytes& jpeg);

// The image `name` of tests/fixtures/quality (made by its make-fixtures.sh),
// at `scale`; fails the test when it does not load.
std::shared_ptr<UIImage> qualityFixture(const std::string& name, double scale = 1);

// Writes a recording file at `path`: the recorder's 4096-byte header
// (zeros here), then `seconds` of a `frequency` Hz sine wave as interleaved
// 16-bit little-endian PCM in `channels` channels. Returns the frame count.
std::size_t writeRecording(const std::string& path, int sampleRate, int channels, double seconds,
                           double frequency = 440);

struct Mp3Frame {
  int sampleRate = 0;
  int bitrateKbps = 0;
  std::size_t length = 0;
};
// The MPEG audio layer III frame whose header starts at `at`; nullopt when
// the bytes there are no such header (sync bits, layer, rates).
std::optional<Mp3Frame> mp3FrameAt(const Bytes& bytes, std::size_t at);
// Every frame of `bytes`, which must be nothing but back-to-back frames;
// nullopt when a frame header is broken or the last frame is cut short.
std::optional<std::vector<Mp3Frame>> mp3Frames(const Bytes& bytes);

struct DecodedMp3 {
  int channels = 0;
  int sampleRate = 0;
  // Samples of the first channel.
  std::vector<short> left;
};
// Decodes `bytes` with LAME's decoder; nullopt when it reports an error or
// finds no frame.
std::optional<DecodedMp3> decodeMp3(const Bytes& bytes);
// The frequency of a sine wave, from its zero crossings.
double estimatedFrequency(const std::vector<short>& samples, int sampleRate);

// The voice fixtures of tests/fixtures/audio: 3.5 s of a 440 Hz tone at
// half of full scale, 8000 Hz mono, as WAV (16-bit PCM) and as MP3.
std::string toneWavPath();
std::string toneMp3Path();
// Makes the tone WAV the phone's microphone, with permission granted.
void useToneMicrophone();
// The titles of the open alerts, oldest first ("" for an alert without
// one), and their messages.
std::vector<std::string> openAlertTitles();
std::vector<std::string> openAlertMessages();
// Closes the visible alert with its button `index`; false when none is open.
bool answerAlert(std::int64_t index);
// The texts of the toasts on screen, oldest first.
std::vector<std::string> shownToastTexts();
// One channel of interleaved samples.
std::vector<short> channelOf(const std::vector<std::int16_t>& samples, int channels, int channel);

// Runs services against the loopback fixture server: the site host is its
// root and the upload host its "/upload" folder.
class CaptureOverLoopback : public ::testing::Test {
 protected:
  static constexpr double kWaitSeconds = 20;

  CaptureOverLoopback();
  ~CaptureOverLoopback() override;

  // Runs the main loop until `done` holds; false after kWaitSeconds.
  static bool runUntil(const std::function<bool()>& done);

  FixtureServer server;
  // A caller object, as a screen would be.
  std::shared_ptr<int> caller = std::make_shared<int>(0);
};

// The flat reply of the upload host.
Value uploadReply(std::int64_t code, const Value& value);
// The reply of the site.
Value siteReply(std::int64_t code, const std::string& detail);

}  // namespace kelvo::testing
