/*
 * Builds inputs and readers for the capture tests. It makes a four-colour test picture and JPEGs
 * of it with a chosen orientation, writes sine-wave recordings, walks MP3 frame headers, decodes
 * MP3s and estimates their pitch. It also reads the alerts and toasts on screen.
 * CaptureOverLoopback starts the fixture server in its constructor and points the shared
 * ServerConfig at it; its destructor clears those hosts again.
 */
#include "CaptureTestSupport.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXAlertViewManager.h"
#include "kit/modal/KXToastBaseView.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/AVAudioSession.h"
#include "platform/net/ServerConfig.h"
#include "platform/uikit/ImageCodec.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIWindow.h"
#include "support/TestSandbox.h"

namespace kelvo::testing {

CGImageRef quarteredBitmap() {
  constexpr std::size_t kWidth = 16, kHeight = 8;
  const CGPixel colours[4] = {{230, 20, 20, 255}, {20, 200, 20, 255}, {20, 20, 220, 255}, {240, 240, 30, 255}};
  Bytes rgba;
  for (std::size_t y = 0; y < kHeight; ++y) {
    for (std::size_t x = 0; x < kWidth; ++x) {
      // Picks the quarter by row half and column half: top-left 0, top-right 1, bottom-left 2,
      // bottom-right 3. For example, x 10 and y 5 gives 2 + 1, the yellow quarter.
      const CGPixel& p = colours[(y < kHeight / 2 ? 0 : 2) + (x < kWidth / 2 ? 0 : 1)];
      // Appends one RGBA pixel per step, row by row, so the buffer ends at 16 × 8 × 4 = 512 bytes.
      rgba.insert(rgba.end(), {p.r, p.g, p.b, p.a});
    }
  }
  return CGImage::create(kWidth, kHeight, std::move(rgba));
}

Bytes jpegWithOrientation(UIImageOrientation orientation) {
  // Wraps the bitmap at scale 1 with the given orientation, so the encoder decides how to store
  // the turn; 0.9 is the JPEG quality.
  return UIImageJPEGRepresentation(UIImage::imageWithCGImage(quarteredBitmap(), 1, orientation), 0.9);
}

std::optional<DecodedPicture> decodePicture(const Bytes& jpeg) {
  auto decoded = ImageCodec::decodeJpeg(jpeg);
  // A failed decode gives nullopt rather than an empty picture.
  if (!decoded.ok()) return std::nullopt;
  return DecodedPicture{decoded->image->bytes(), decoded->image->width(), decoded->image->height(),
                        decoded->exifOrientation};
}

std::shared_ptr<UIImage> qualityFixture(const std::string& name, double scale) {
  auto image = UIImage::imageWithContentsOfFile(fixturePath("quality/" + name));
  EXPECT_TRUE(image) << name;
  if (!image) return nullptr;
  // Rebuilds the loaded image at the requested scale and keeps its orientation, since the loaded
  // image's own scale is not the one wanted.
  return UIImage::imageWithCGImage(image->CGImage(), scale, image->imageOrientation());
}

std::size_t writeRecording(const std::string& path, int sampleRate, int channels, double seconds,
                           double frequency) {
  // Starts with 4096 zero bytes in place of the recorder's header; the samples follow it.
  Bytes bytes(4096, 0);
  // Truncates: for example, 2.0 s at 11025 Hz gives 22050 frames, and 0.5 s gives 5512.
  const auto frames = static_cast<std::size_t>(seconds * sampleRate);
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / sampleRate;
    // Peak amplitude is 8000, well inside the int16 range, so the cast never wraps.
    const auto sample = static_cast<std::int16_t>(std::lround(8000 * std::sin(2 * std::numbers::pi * frequency * t)));
    for (int c = 0; c < channels; ++c) {
      // Reinterprets the sample as unsigned, so a negative sample splits into its two's-complement
      // bytes, low byte first.
      const auto u = static_cast<std::uint16_t>(sample);
      bytes.push_back(static_cast<std::uint8_t>(u & 0xFF));
      bytes.push_back(static_cast<std::uint8_t>(u >> 8));
    }
  }
  EXPECT_TRUE(Files::writeAtomically(path, bytes).ok());
  return frames;
}

std::optional<Mp3Frame> mp3FrameAt(const Bytes& bytes, std::size_t at) {
  // Four header bytes must exist at `at`; this also makes every later index stay in bounds.
  if (at + 4 > bytes.size()) return std::nullopt;
  const std::uint8_t b1 = bytes[at + 1], b2 = bytes[at + 2];
  if (bytes[at] != 0xFF || (b1 & 0xE0) != 0xE0) return std::nullopt;  // 11 sync bits
  const int version = (b1 >> 3) & 3;                                   // 0 MPEG 2.5, 2 MPEG 2, 3 MPEG 1
  const int layer = (b1 >> 1) & 3;                                     // 1 is layer III
  // Version 1 is reserved, so rejecting it here keeps the empty row of kRates from ever being
  // read.
  if (version == 1 || layer != 1) return std::nullopt;
  const int bitrateIndex = b2 >> 4, rateIndex = (b2 >> 2) & 3, padding = (b2 >> 1) & 1;
  // Bitrate index 0 (free format) has no fixed length, and index 15 and rate index 3 are invalid,
  // so each is refused.
  if (bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return std::nullopt;
  static constexpr int kRates[4][3] = {{11025, 12000, 8000}, {}, {22050, 24000, 16000}, {44100, 48000, 32000}};
  static constexpr int kMpeg1Kbps[15] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
  static constexpr int kMpeg2Kbps[15] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
  Mp3Frame frame;
  frame.sampleRate = kRates[version][rateIndex];
  frame.bitrateKbps = version == 3 ? kMpeg1Kbps[bitrateIndex] : kMpeg2Kbps[bitrateIndex];
  const int perFrame = version == 3 ? 144 : 72;  // bytes per (kbit/s ÷ kHz)
  // Integer division, then padding: MPEG 1 at 128 kbps and 44100 Hz gives 144 × 128000 / 44100 =
  // 417, or 418 with padding.
  frame.length = static_cast<std::size_t>(perFrame * frame.bitrateKbps * 1000 / frame.sampleRate + padding);
  return frame;
}

std::optional<std::vector<Mp3Frame>> mp3Frames(const Bytes& bytes) {
  std::vector<Mp3Frame> frames;
  std::size_t at = 0;
  while (at < bytes.size()) {
    auto frame = mp3FrameAt(bytes, at);
    // Any non-frame byte, including a tag such as ID3, makes the whole parse fail. Empty input
    // returns an empty vector, not nullopt.
    if (!frame || at + frame->length > bytes.size()) return std::nullopt;
    frames.push_back(*frame);
    at += frame->length;
  }
  return frames;
}

std::optional<DecodedMp3> decodeMp3(const Bytes& bytes) {
  hip_t hip = hip_decode_init();
  if (!hip) return std::nullopt;
  DecodedMp3 decoded;
  // 4608 is room for four 1152-sample frames per channel.
  std::vector<short> left(4608), right(4608);
  mp3data_struct info{};
  // Copies the input because the decoder takes a non-const buffer.
  Bytes copy = bytes;  // the decoder takes a non-const buffer
  bool failed = false;
  constexpr std::size_t kChunk = 512;
  for (std::size_t at = 0; at < copy.size() && !failed; at += kChunk) {
    const std::size_t n = std::min(kChunk, copy.size() - at);
    // Feeds the file in 512-byte chunks, the way a stream would arrive.
    int got = hip_decode1_headers(hip, copy.data() + at, n, left.data(), right.data(), &info);
    while (got > 0) {
      decoded.left.insert(decoded.left.end(), left.begin(), left.begin() + got);
      // A zero-length call drains further frames the decoder already holds. Only the first
      // channel's output is kept.
      got = hip_decode1_headers(hip, copy.data(), 0, left.data(), right.data(), &info);
    }
    failed = got < 0;
  }
  hip_decode_exit(hip);
  // header_parsed stays false when no frame was found, which covers empty or garbage input.
  if (failed || !info.header_parsed) return std::nullopt;
  decoded.channels = info.stereo;
  decoded.sampleRate = info.samplerate;
  return decoded;
}

double estimatedFrequency(const std::vector<short>& samples, int sampleRate) {
  if (samples.size() < 2 || sampleRate <= 0) return 0;
  std::size_t crossings = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    // Counts each change of sign; zero counts as positive.
    if ((samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
  }
  const double seconds = static_cast<double>(samples.size()) / sampleRate;
  // A sine crosses zero twice per cycle: 880 crossings in 1 s of samples gives 440 Hz.
  return static_cast<double>(crossings) / 2 / seconds;
}

std::string toneWavPath() { return fixturePath("audio/tone-440hz-8000-mono.wav"); }
std::string toneMp3Path() { return fixturePath("audio/tone-440hz-8000-mono.mp3"); }

void useToneMicrophone() {
  auto session = AVAudioSession::sharedInstance();
  // The session is shared, so the tone stays the microphone after the call returns.
  session->setMicrophoneFile(toneWavPath());
  session->setRecordPermissionAnswer(true);
}

std::vector<std::string> openAlertTitles() {
  std::vector<std::string> titles;
  for (const auto& alert : KXAlertViewManager::shareManager()->alertViewsStack()) {
    // Pushes "" for an alert without a title, so the titles line up index for index with
    // openAlertMessages.
    titles.push_back(alert->titleLabel() ? alert->titleLabel()->text() : "");
  }
  return titles;
}

std::vector<std::string> openAlertMessages() {
  std::vector<std::string> messages;
  for (const auto& alert : KXAlertViewManager::shareManager()->alertViewsStack()) {
    messages.push_back(alert->messageLabel() ? alert->messageLabel()->text() : "");
  }
  return messages;
}

bool answerAlert(std::int64_t index) {
  // Only the key alert is answered; with no alert open, nothing is dismissed.
  auto alert = KXAlertViewManager::shareManager()->keyAlertView();
  if (!alert) return false;
  alert->dismissWithButtonIndex(index);
  return true;
}

std::vector<std::string> shownToastTexts() {
  std::vector<std::string> texts;
  for (const auto& window : UIApplication::sharedApplication()->windows()) {
    // Toasts are looked for only in visible windows at status-bar level.
    if (window->windowLevel() != UIWindowLevelStatusBar || window->isHidden()) continue;
    for (const auto& view : window->subviews()) {
      if (!std::dynamic_pointer_cast<KXToastBaseView>(view) || view->subviews().empty()) continue;
      // The toast's text is taken from its first subview, and only when that subview is a label.
      if (auto label = std::dynamic_pointer_cast<UILabel>(view->subviews().front())) texts.push_back(label->text());
    }
  }
  return texts;
}

std::vector<short> channelOf(const std::vector<std::int16_t>& samples, int channels, int channel) {
  std::vector<short> out;
  // Steps through the interleaved samples by `channels`, starting at `channel`: channels 2 and
  // channel 1 give indices 1, 3, 5 and so on.
  for (std::size_t i = static_cast<std::size_t>(channel); i < samples.size(); i += static_cast<std::size_t>(channels)) {
    out.push_back(samples[i]);
  }
  return out;
}

CaptureOverLoopback::CaptureOverLoopback() {
  EXPECT_TRUE(server.start().ok());
  // Site and upload URLs live in the shared ServerConfig, so every service under test reaches the
  // loopback server.
  ServerConfig::shared()->setSiteURL(server.baseUrl());
  ServerConfig::shared()->setUploadURL(server.url("/upload"));
}

CaptureOverLoopback::~CaptureOverLoopback() {
  // Clears the shared hosts so that later tests do not reach this fixture's server after it is
  // gone.
  ServerConfig::shared()->setSiteURL(std::nullopt);
  ServerConfig::shared()->setUploadURL(std::nullopt);
}

bool CaptureOverLoopback::runUntil(const std::function<bool()>& done) {
  // Returns false when `done` has not held within kWaitSeconds.
  return RunLoop::main().runUntil(done, kWaitSeconds);
}

Value uploadReply(std::int64_t code, const Value& value) {
  Value reply = {{"resultCode", {{"code", code}, {"detail", "upload"}}}};
  // A null `value` leaves the key out entirely rather than storing null.
  if (!value.is_null()) reply["value"] = value;
  return reply;
}

Value siteReply(std::int64_t code, const std::string& detail) {
  // Unlike uploadReply, the result code sits one level down, under "result".
  return {{"result", {{"resultCode", {{"code", code}, {"detail", detail}}}}}};
}

}  // namespace kelvo::testing
