/*
 * Builds small WAV files in memory and checks that WavAudio::decodeMono turns each integer or
 * float PCM layout into mono samples at a requested rate. It also checks that empty, non-RIFF,
 * compressed or malformed input comes back as an error in WavAudio::kErrorDomain. wav() wraps
 * sample bytes from halfScale() in a header, so every decoded sample of a good file should equal
 * 16384.
 */
#include "platform/sdk/speech/WavAudio.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo {
namespace {

// Writes the low 16 bits of v little-endian, low byte first, which is the byte order WAV uses.
void put16(std::vector<std::uint8_t>& b, unsigned v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
// Writes a 32-bit value little-endian as two halves through put16, low half first.
void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

// A WAV header for `dataBytes` of samples, then the samples.
std::vector<std::uint8_t> wav(int format, int channels, std::uint32_t rate, int bits,
                              const std::vector<std::uint8_t>& data, std::uint32_t declaredSize = 0) {
  std::vector<std::uint8_t> b = {'R', 'I', 'F', 'F'};
  put32(b, 36 + data.size());
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'L', 'I', 'S', 'T'});
  put32(b, 2);  // a chunk to skip before "fmt "
  put16(b, 0);
  b.insert(b.end(), {'f', 'm', 't', ' '});
  put32(b, 16);
  put16(b, format);
  put16(b, channels);
  put32(b, rate);
  // Byte rate and block align follow from the layout; for example, 16000 Hz stereo 16-bit gives
  // 64000 and 4.
  put32(b, rate * channels * bits / 8);
  put16(b, channels * bits / 8);
  put16(b, bits);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  // A nonzero declaredSize replaces the true data size in the header, so a test can claim more
  // bytes than the file holds; zero means the real size.
  put32(b, declaredSize ? declaredSize : data.size());
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

// `frames` frames of every channel at half of full scale.
std::vector<std::uint8_t> halfScale(int channels, int bits, bool isFloat, std::size_t frames) {
  // Half of full scale in each layout: 8-bit is unsigned around 128, so 192; 16-bit is 0x4000
  // (16384); 24-bit is 0x400000 as three little-endian bytes; 32-bit is 0x40000000; float is 0.5
  // copied in host byte order.
  std::vector<std::uint8_t> d;
  for (std::size_t i = 0; i < frames * channels; ++i) {
    if (isFloat) {
      const float f = 0.5f;
      const auto* p = reinterpret_cast<const std::uint8_t*>(&f);
      d.insert(d.end(), p, p + 4);
    } else if (bits == 8) {
      d.push_back(192);
    } else if (bits == 16) {
      put16(d, 0x4000);
    } else if (bits == 24) {
      d.insert(d.end(), {0x00, 0x00, 0x40});
    } else {
      put32(d, 0x40000000);
    }
  }
  return d;
}

TEST(WavAudio, EveryPcmLayoutBecomesMonoAtTheAskedRate) {
  struct Row {
    const char* name;
    int format, channels;
    std::uint32_t rate;
    int bits;
    std::size_t frames;
    std::size_t expected;  // samples at 16000 Hz
  };
  // Each expected count is the duration times 16000; for example, 4410 frames at 44100 Hz are 0.1
  // s, so 1600. The 8000 Hz row expects 1599, one short of 0.1 s. Format 1 is integer PCM and
  // format 3 is IEEE float.
  const Row rows[] = {
      {"16-bit mono 22050 (espeak-ng)", 1, 1, 22050, 16, 22050, 16000},
      {"16-bit stereo 44100", 1, 2, 44100, 16, 4410, 1600},
      {"8-bit mono 8000 is stretched", 1, 1, 8000, 8, 800, 1599},
      {"24-bit mono 48000", 1, 1, 48000, 24, 480, 160},
      {"32-bit mono 16000 stays", 1, 1, 16000, 32, 160, 160},
      {"float stereo 32000", 3, 2, 32000, 32, 320, 160},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto samples = WavAudio::decodeMono(
        wav(row.format, row.channels, row.rate, row.bits, halfScale(row.channels, row.bits, row.format == 3, row.frames)),
        16000);
    ASSERT_TRUE(samples.ok()) << samples.error().description;
    EXPECT_EQ(samples->size(), row.expected);
    // Half scale in any depth maps to 16384, and channels holding equal values mix to that same
    // value.
    for (auto s : *samples) ASSERT_EQ(s, 16384);
  }
}

TEST(WavAudio, ADataSizeLargerThanTheFileReadsToTheEnd) {
  // The header claims far more than the 200 bytes present, so the decoder must stop at the file's
  // end with the 100 samples that are there.
  auto samples = WavAudio::decodeMono(wav(1, 1, 16000, 16, halfScale(1, 16, false, 100), 0xFFFFFFFF), 16000);
  ASSERT_TRUE(samples.ok());
  EXPECT_EQ(samples->size(), 100u);
}

TEST(WavAudio, FilesThatAreNoPcmWavAreErrors) {
  struct Row {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  // The 12-bit row names a depth that none of the good layouts use. The "no channels" row has no
  // samples at all.
  const Row rows[] = {
      {"empty", {}},
      {"no RIFF", std::vector<std::uint8_t>(64, 'x')},
      {"compressed (format 2)", wav(2, 1, 16000, 16, halfScale(1, 16, false, 10))},
      {"12-bit samples", wav(1, 1, 16000, 12, halfScale(1, 16, false, 10))},
      {"no channels", wav(1, 0, 16000, 16, {})},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto samples = WavAudio::decodeMono(row.bytes, 16000);
    ASSERT_FALSE(samples.ok());
    EXPECT_EQ(samples.error().domain, WavAudio::kErrorDomain);
  }
  // readMono also returns an error for a path that can't be opened.
  EXPECT_FALSE(WavAudio::readMono("/nonexistent/x.wav", 16000).ok());
}

}  // namespace
}  // namespace kelvo
