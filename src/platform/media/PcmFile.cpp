#include "platform/media/PcmFile.h"

#include <algorithm>
#include <cstring>

#include "platform/foundation/NumberRange.h"

namespace kelvo {
namespace {

std::uint32_t readLittle(const Bytes& data, std::size_t at, std::size_t width) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < width; ++i) value |= static_cast<std::uint32_t>(data[at + i]) << (8 * i);
  return value;
}

std::uint64_t readBig(const Bytes& data, std::size_t at, int width) {
  std::uint64_t value = 0;
  for (int i = 0; i < width; ++i) value = (value << 8) | data[at + static_cast<std::size_t>(i)];
  return value;
}

void putBig(Bytes& out, std::uint64_t value, int width) {
  for (int i = width - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void putType(Bytes& out, const char* type) {
  const std::size_t at = out.size();
  out.resize(at + 4);
  std::memcpy(out.data() + at, type, 4);
}

}  // namespace

std::optional<PcmAudio> readWavPcm(const Bytes& data) {
  if (data.size() < 12 || std::memcmp(data.data(), "RIFF", 4) != 0 || std::memcmp(&data[8], "WAVE", 4) != 0) {
    return std::nullopt;
  }
  PcmAudio wav;
  bool haveFormat = false;
  std::size_t at = 12;
  while (at + 8 <= data.size()) {
    const std::uint32_t size = readLittle(data, at + 4, 4);
    const std::size_t body = at + 8;
    const std::size_t end = std::min(data.size(), body + size);
    if (std::memcmp(&data[at], "fmt ", 4) == 0 && size >= 16 && body + 16 <= data.size()) {
      const std::uint32_t format = readLittle(data, body, 2);
      wav.channels = static_cast<int>(readLittle(data, body + 2, 2));
      wav.sampleRate = static_cast<int>(readLittle(data, body + 4, 4));
      const std::uint32_t bits = readLittle(data, body + 14, 2);
      if ((format != 1 && format != 0xFFFE) || bits != 16 || wav.channels < 1 || wav.sampleRate < 1) {
        return std::nullopt;
      }
      haveFormat = true;
    } else if (std::memcmp(&data[at], "data", 4) == 0) {
      if (!haveFormat) return std::nullopt;
      const std::size_t count = (end - body) / 2;
      wav.samples.resize(count - count % static_cast<std::size_t>(wav.channels));
      for (std::size_t i = 0; i < wav.samples.size(); ++i) {
        wav.samples[i] = static_cast<std::int16_t>(readLittle(data, body + 2 * i, 2));
      }
      return wav;
    }
    at = body + size + (size & 1);
  }
  return std::nullopt;
}

std::optional<PcmAudio> readCafPcm(const Bytes& data) {
  if (data.size() < 8 || std::memcmp(data.data(), "caff", 4) != 0) return std::nullopt;
  PcmAudio pcm;
  bool littleEndian = false;
  std::size_t at = 8;
  while (at + 12 <= data.size()) {
    const std::uint64_t size = readBig(data, at + 4, 8);
    const std::size_t body = at + 12;
    if (std::memcmp(&data[at], "desc", 4) == 0) {
      if (size < 32 || body + 32 > data.size()) return std::nullopt;
      const std::uint64_t rateBits = readBig(data, body, 8);
      double rate = 0;
      std::memcpy(&rate, &rateBits, sizeof rate);
      const bool linear = std::memcmp(&data[body + 8], "lpcm", 4) == 0;
      const std::uint64_t flags = readBig(data, body + 12, 4);
      pcm.channels = static_cast<int>(readBig(data, body + 24, 4));
      const std::uint64_t bits = readBig(data, body + 28, 4);
      // Integer samples only (flag 1 is floating point).
      // The rate comes from the file's bytes: NaN, infinite or past any
      // real rate is refused before it becomes an integer.
      const std::optional<int> wholeRate = NumberRange::integerInRange<int>(rate);
      if (!linear || bits != 16 || (flags & 1) != 0 || pcm.channels < 1 || !wholeRate || *wholeRate < 1 ||
          *wholeRate > kMaxPcmSampleRate) {
        return std::nullopt;
      }
      pcm.sampleRate = *wholeRate;
      littleEndian = (flags & 2) != 0;
    } else if (std::memcmp(&data[at], "data", 4) == 0) {
      if (pcm.channels == 0 || body + 4 > data.size()) return std::nullopt;
      const std::size_t start = body + 4;  // after the edit count
      const std::size_t end =
          size == ~std::uint64_t{0} || size > data.size() - body ? data.size() : body + static_cast<std::size_t>(size);
      for (std::size_t i = start; i + 1 < end; i += 2) {
        const auto value = littleEndian ? data[i] | (data[i + 1] << 8) : (data[i] << 8) | data[i + 1];
        pcm.samples.push_back(static_cast<std::int16_t>(value));
      }
      return pcm;
    }
    if (size > data.size() - body) return std::nullopt;
    at = body + static_cast<std::size_t>(size);
  }
  return std::nullopt;
}

// The CAF header up to the samples: file header, the 'desc' chunk, a 'free'
// chunk that pads to kDataOffset, then the 'data' chunk's header (size -1,
// "still being written") and its edit count.
Bytes cafPcmHeader(double sampleRate, int channels) {
  Bytes out;
  putType(out, "caff");
  putBig(out, 1, 2);  // version
  putBig(out, 0, 2);  // flags
  putType(out, "desc");
  putBig(out, 32, 8);
  std::uint64_t rateBits = 0;
  std::memcpy(&rateBits, &sampleRate, sizeof rateBits);
  putBig(out, rateBits, 8);
  putType(out, "lpcm");
  putBig(out, 2, 4);  // kCAFLinearPCMFormatFlagIsLittleEndian
  putBig(out, static_cast<std::uint64_t>(2 * channels), 4);  // bytes per packet
  putBig(out, 1, 4);                                          // frames per packet
  putBig(out, static_cast<std::uint64_t>(channels), 4);
  putBig(out, 16, 4);  // bits per channel
  const std::size_t freeSize = kCafPcmDataOffset - out.size() - 12 - 12 - 4;
  putType(out, "free");
  putBig(out, freeSize, 8);
  out.insert(out.end(), freeSize, 0);
  putType(out, "data");
  putBig(out, ~std::uint64_t{0}, 8);
  putBig(out, 0, 4);  // edit count
  return out;
}

}  // namespace kelvo
