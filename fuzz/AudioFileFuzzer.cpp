// Audio files: WAV and CAF as the recorder's files are read back, and any
// bytes as the player opens them (MP3).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "platform/media/AVAudioPlayer.h"
#include "platform/media/PcmFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvo;
  const Bytes bytes = fuzz::bytesOf(data, size);
  for (const auto& pcm : {readWavPcm(bytes), readCafPcm(bytes)}) {
    if (pcm && (pcm->sampleRate < 1 || pcm->channels < 1)) std::abort();
  }
  auto player = AVAudioPlayer::initWithData(bytes);
  if (player.ok()) (void)(*player)->duration();
  return 0;
}
