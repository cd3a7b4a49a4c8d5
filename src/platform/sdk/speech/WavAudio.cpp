/*
 * Decodes a RIFF WAVE file into 16-bit mono at a requested rate. decodeMono walks the chunks for
 * the first "fmt " and the first "data", checks the format, averages each frame's channels into a
 * real in -1..1, then resamples by linear interpolation and scales back to 16 bits. readMono reads
 * the file first, failing with code 2 when it cannot; every format problem is code 1.
 */
#include "platform/sdk/speech/WavAudio.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/foundation/Files.h"

namespace kelvo {
namespace {

// The top byte is widened before the 24-bit shift so it cannot overflow int.
std::uint32_t le32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

Error badFile(const std::string& why) { return makeError(WavAudio::kErrorDomain, 1, "not a PCM WAV file: " + why); }

// One sample as a real in -1..1.
double sampleAt(const std::uint8_t* p, int bits, bool isFloat) {
  if (isFloat) {
    float f;
    std::memcpy(&f, p, 4);
    return std::isfinite(f) ? std::clamp(static_cast<double>(f), -1.0, 1.0) : 0.0;
  }
  switch (bits) {
    // 8-bit samples are unsigned around 128; 16, 24 and 32 bits are signed.
    case 8: return (p[0] - 128) / 128.0;
    case 16: return static_cast<std::int16_t>(le16(p)) / 32768.0;
    case 24: {
      std::int32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
      // Sign extension: bytes 00 00 80 give 0x800000, then -8388608, which is -1.0.
      if (v & 0x800000) v -= 0x1000000;
      return v / 8388608.0;
    }
    default: return static_cast<std::int32_t>(le32(p)) / 2147483648.0;
  }
}

}  // namespace

Result<std::vector<std::int16_t>> WavAudio::readMono(const std::string& path, int targetRate) {
  auto bytes = Files::read(path);
  if (!bytes) return makeError(kErrorDomain, 2, "cannot read " + path + ": " + bytes.error().description);
  return decodeMono(*bytes, targetRate);
}

Result<std::vector<std::int16_t>> WavAudio::decodeMono(const std::vector<std::uint8_t>& bytes, int targetRate) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return badFile("no RIFF WAVE header");
  }
  int format = 0, channels = 0, bits = 0;
  std::uint32_t rate = 0;
  const std::uint8_t* data = nullptr;
  std::size_t dataSize = 0;
  std::size_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    const std::uint8_t* chunk = bytes.data() + pos;
    const std::size_t size = le32(chunk + 4);
    const std::size_t available = bytes.size() - pos - 8;
    // The fields are read only when both the declared size and the bytes left hold all 16.
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16 && available >= 16) {
      format = le16(chunk + 8);
      channels = le16(chunk + 10);
      rate = le32(chunk + 12);
      bits = le16(chunk + 22);
      // WAVE_FORMAT_EXTENSIBLE keeps the real format in its sub-format.
      if (format == 0xFFFE && size >= 26 && available >= 26) format = le16(chunk + 32);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = chunk + 8;
      // A writer that streamed the file may leave the size unset or too large:
      // the data then runs to the end of the file.
      dataSize = std::min(size, available);
      break;
    }
    // Chunks are padded to even length: a size of 17 moves on 26 bytes.
    pos += 8 + size + (size & 1);
  }
  const bool isFloat = format == 3;
  if (format != 1 && !(isFloat && bits == 32)) return badFile("format " + std::to_string(format) + " is not PCM");
  if (channels < 1 || rate == 0) return badFile("no channels or no rate");
  if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return badFile(std::to_string(bits) + "-bit samples");
  if (!data) return badFile("no data chunk");

  // Stereo 16-bit is 4 bytes a frame; a partial trailing frame is dropped.
  const std::size_t frameBytes = static_cast<std::size_t>(channels) * (bits / 8);
  const std::size_t frames = dataSize / frameBytes;
  std::vector<double> mono(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    double sum = 0;
    for (int c = 0; c < channels; ++c) sum += sampleAt(data + i * frameBytes + c * (bits / 8), bits, isFloat);
    mono[i] = sum / channels;
  }

  std::vector<std::int16_t> out;
  if (frames == 0) return out;
  const double step = static_cast<double>(rate) / targetRate;
  // The last output position stays within the frames: 441 frames at 44100 Hz to 16000 give a step
  // of 2.75625 and floor(440 / 2.75625) + 1 = 160 samples.
  const auto count = static_cast<std::size_t>(std::floor((frames - 1) / step)) + 1;
  out.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const double at = i * step;
    const auto k = static_cast<std::size_t>(at);
    const double frac = at - k;
    const double v = k + 1 < frames ? mono[k] * (1 - frac) + mono[k + 1] * frac : mono[k];
    // 1.0 scales to 32768, so the clamp keeps it at 32767.
    out.push_back(static_cast<std::int16_t>(std::lround(std::clamp(v * 32768.0, -32768.0, 32767.0))));
  }
  return out;
}

}  // namespace kelvo
