// Encodes a finished recording to an MP3 file with LAME, as the server takes
// voice clips. The voice upload step of the posting services calls it before
// the upload. Class operation only: the encoding runs on a global queue and
// the answer comes back on the main queue. Called on the main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace kelvo {

class AudioSource;

class AudioConverter {
 public:
  // Bytes at the start of a recording file that hold its header, not sound.
  static constexpr long kRecordingHeaderBytes = 4096;

  // Called once on the main queue with a new clip for the MP3 file
  // (localURL the target; sampleRate, numberOfChannels and duration those of
  // the recording), or with null when the encoding failed.
  using Completion = std::function<void(const std::shared_ptr<AudioSource>& mp3)>;

  AudioConverter() = delete;

  // False at once, and `block` is never called, when `source` is null, has no
  // localURL, or `target` is empty, or its sample rate is no whole rate from
  // 1 to kMaxPcmSampleRate, or it has more than two channels. Otherwise true, and the encoding runs on
  // a global queue: the recording file after its kRecordingHeaderBytes-byte
  // header is read as interleaved 16-bit little-endian PCM with the source's
  // channels (1 or 2) and sample rate, and encoded in LAME's default
  // variable-bit-rate mode to `target` (created or emptied). A failure (the
  // recording cannot be opened, the format is one LAME refuses, the target
  // cannot be written) leaves no file at `target` and answers null. A file
  // of no more than its header (none at all included) gives an MP3 of
  // LAME's closing output only.
  static bool convertToMp3(const std::shared_ptr<AudioSource>& source, const std::string& target, Completion block);
};

}  // namespace kelvo
