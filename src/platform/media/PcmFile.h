// The uncompressed sound files of the audio stand-ins: the WAV files a
// microphone is fed from and the CAF files the recorder writes (16-bit
// linear PCM, samples from byte kCafPcmDataOffset) and the player reads.
// Pure functions on bytes; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/foundation/Value.h"

namespace kelvo {

// The highest sample rate a PCM file may name; files naming more are
// refused as damaged.
inline constexpr int kMaxPcmSampleRate = 768000;
// Where the samples of a recorder's CAF file start.
inline constexpr long kCafPcmDataOffset = 4096;
// Where its 'data' chunk's 8-byte size sits (-1 while being written).
inline constexpr long kCafPcmDataSizeOffset = kCafPcmDataOffset - 4 - 8;

struct PcmAudio {
  std::vector<std::int16_t> samples;  // interleaved
  int sampleRate = 0;
  int channels = 0;
};

// 16-bit PCM of a RIFF/WAVE file (plain or extensible format); nullopt for
// anything else.
std::optional<PcmAudio> readWavPcm(const Bytes& data);
// A CAF file of 16-bit integer linear PCM; nullopt for any other CAF or
// anything else. A data chunk of size -1 runs to the end of the file.
std::optional<PcmAudio> readCafPcm(const Bytes& data);
// A CAF file's bytes up to its samples: file header, 'desc' (little-endian
// 16-bit linear PCM), a 'free' chunk padding to kCafPcmDataOffset, and the
// 'data' chunk's header (size -1) with its edit count.
Bytes cafPcmHeader(double sampleRate, int channels);

}  // namespace kelvo
