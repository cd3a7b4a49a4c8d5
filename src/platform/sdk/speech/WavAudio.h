// Reads a WAV file of integer PCM (8, 16, 24 or 32 bits) or 32-bit float
// samples, any rate and channel count, and gives it back as 16-bit mono
// samples at the rate asked for: channels averaged, rate changed by linear
// interpolation. What the speech recognizer's stand-in microphone plays.
// Any thread; no state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/Result.h"

namespace kelvo {

struct WavAudio {
  // The error domain of a file that cannot be read or is no PCM WAV.
  static constexpr const char* kErrorDomain = "WavAudio";

  // Requires: targetRate > 0.
  static Result<std::vector<std::int16_t>> readMono(const std::string& path, int targetRate);
  // The same over the file's bytes.
  static Result<std::vector<std::int16_t>> decodeMono(const std::vector<std::uint8_t>& bytes, int targetRate);
};

}  // namespace kelvo
