#include "capture/audio/AudioConverter.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include <lame/lame.h>

#include "capture/model/AudioSource.h"
#include "foundation/ExceptionGuard.h"
#include "foundation/log/KXLog.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NumberRange.h"
#include "platform/media/PcmFile.h"

namespace kelvo {
namespace {

// PCM frames read per pass: one 16-bit sample per channel each.
constexpr std::size_t kPcmFrames = 8192;
// LAME's own bound for the output of one pass (1.25 × samples + 7200): a
// smaller buffer makes a loud or noisy pass fail with "buffer too small".
constexpr std::size_t kMp3BufferBytes = kPcmFrames * 5 / 4 + 7200;

struct Recording {
  std::string path;
  int sampleRate = 0;
  int channels = 0;
  double duration = 0;
};

struct File {
  std::FILE* handle = nullptr;
  explicit File(std::FILE* f) : handle(f) {}
  ~File() {
    if (handle) std::fclose(handle);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
};

struct Encoder {
  lame_global_flags* flags = lame_init();
  ~Encoder() {
    if (flags) lame_close(flags);
  }
  Encoder() = default;
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;
};

bool writeAll(std::FILE* file, const unsigned char* bytes, int count) {
  if (count < 0) return false;
  return count == 0 || std::fwrite(bytes, 1, static_cast<std::size_t>(count), file) == static_cast<std::size_t>(count);
}

// Encodes the recording to `target`; false on any failure. `opened` tells
// whether the target was created or emptied on the way.
bool encode(const Recording& recording, const std::string& target, bool& opened) {
  if (recording.channels != 1 && recording.channels != 2) return false;
  File source(std::fopen(recording.path.c_str(), "rb"));
  if (!source.handle) return false;
  // A recording of no samples (no bytes at all, or no more than its header)
  // is still a clip: it converts to the encoder's closing output alone.
  if (std::fseek(source.handle, AudioConverter::kRecordingHeaderBytes, SEEK_SET) != 0) return false;

  Encoder encoder;
  if (!encoder.flags) return false;
  lame_set_in_samplerate(encoder.flags, recording.sampleRate);
  lame_set_num_channels(encoder.flags, recording.channels);
  lame_set_VBR(encoder.flags, vbr_default);
  if (lame_init_params(encoder.flags) < 0) return false;

  // Read and write: the tag frame goes back over the start of the file.
  File output(std::fopen(target.c_str(), "w+b"));
  if (!output.handle) return false;
  opened = true;
  const auto channels = static_cast<std::size_t>(recording.channels);
  std::vector<short> pcm(kPcmFrames * channels);
  std::vector<unsigned char> mp3(kMp3BufferBytes);
  const int mp3Size = static_cast<int>(mp3.size());
  for (;;) {
    const std::size_t frames = std::fread(pcm.data(), sizeof(short) * channels, kPcmFrames, source.handle);
    if (frames == 0) {
      if (std::ferror(source.handle)) return false;
      const int flushed = lame_encode_flush(encoder.flags, mp3.data(), mp3Size);
      if (!writeAll(output.handle, mp3.data(), flushed)) return false;
      // The first frame was reserved for the tag that gives the frame count
      // and the encoder's delay and padding. Left zero-filled, decoders play
      // it as an extra frame of silence and keep the delay: the clip would
      // come out longer than the recording.
      if (std::fflush(output.handle) != 0) return false;
      lame_mp3_tags_fid(encoder.flags, output.handle);
      if (std::ferror(output.handle)) return false;
      break;
    }
    const int count = static_cast<int>(frames);
    // Interleaved input only exists for two channels; mono is one plain
    // channel (the right one is ignored).
    const int encoded =
        channels == 2 ? lame_encode_buffer_interleaved(encoder.flags, pcm.data(), count, mp3.data(), mp3Size)
                      : lame_encode_buffer(encoder.flags, pcm.data(), pcm.data(), count, mp3.data(), mp3Size);
    if (!writeAll(output.handle, mp3.data(), encoded)) return false;
  }
  const bool closed = std::fclose(output.handle) == 0;
  output.handle = nullptr;
  return closed;
}

}  // namespace

bool AudioConverter::convertToMp3(const std::shared_ptr<AudioSource>& source, const std::string& target,
                                  Completion block) {
  if (!source || !source->localURL() || target.empty()) return false;
  // The rate and channels describe a file that may come from elsewhere: a
  // value no encoder could take is refused, never cast.
  const std::optional<int> rate = NumberRange::integerInRange<int>(static_cast<double>(source->sampleRate()));
  if (!rate || *rate < 1 || *rate > kMaxPcmSampleRate || source->numberOfChannels() > 2) {
    KXLog("AudioConverter: refused a clip of sample rate %g and %llu channels", static_cast<double>(source->sampleRate()),
          static_cast<unsigned long long>(source->numberOfChannels()));
    return false;
  }
  Recording recording{*source->localURL(), *rate, static_cast<int>(source->numberOfChannels()), source->duration()};
  const float sampleRate = source->sampleRate();
  const std::uint64_t channels = source->numberOfChannels();
  dispatchGlobalAsync([recording = std::move(recording), target, sampleRate, channels, block = std::move(block)] {
    bool encoded = false;
    bool opened = false;
    try {
      encoded = encode(recording, target, opened);
    } catch (...) {
      announceCurrentException();
    }
    // Nothing half-written stays behind to be taken for a clip.
    if (!encoded && opened) std::remove(target.c_str());
    dispatchMainAsync([encoded, recording, target, sampleRate, channels, block] {
      if (!block) return;
      std::shared_ptr<AudioSource> mp3;
      if (encoded) {
        mp3 = std::make_shared<AudioSource>();
        mp3->setSampleRate(sampleRate);
        mp3->setNumberOfChannels(channels);
        mp3->setDuration(recording.duration);
        mp3->setLocalURL(target);
      }
      block(mp3);
    });
  });
  return true;
}

}  // namespace kelvo
