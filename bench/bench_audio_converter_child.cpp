// bench_audio_converter's child: one whole conversion as the client runs it
// (sandbox, run loop, the global queue's encoding and the hop back), in a
// program that links the converter and what it runs on alone, so that its
// start maps and relocates no more than the encoding needs.
//   bench_audio_converter_child RECORDING TARGET
// RECORDING is the recorder's file (16 kHz mono, 16-bit) in the parent's
// sandbox; the exit status is 0 once TARGET holds the clip.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "capture/audio/AudioConverter.h"
#include "capture/model/AudioSource.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"

namespace {

constexpr int kSampleRate = 16000;
constexpr double kSeconds = 60;
constexpr double kWaitSeconds = 120;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string recordingPath = argv[1], target = argv[2];
  // The parent's sandbox holds the recording; the child needs none of its own.
  kelvo::Sandbox::setRoot(std::filesystem::path(recordingPath).parent_path().parent_path().string());
  auto recording = std::make_shared<kelvo::AudioSource>();
  recording->setLocalURL(recordingPath);
  recording->setSampleRate(kSampleRate);
  recording->setNumberOfChannels(1);
  recording->setDuration(kSeconds);
  bool answered = false;
  std::shared_ptr<kelvo::AudioSource> mp3;
  kelvo::AudioConverter::convertToMp3(recording, target, [&](const std::shared_ptr<kelvo::AudioSource>& made) {
    mp3 = made;
    answered = true;
  });
  const bool converted = kelvo::RunLoop::main().runUntil([&] { return answered; }, kWaitSeconds) && mp3;
  std::_Exit(converted ? 0 : 1);
}
