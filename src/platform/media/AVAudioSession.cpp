/*
 * Hands out one process-wide session, made on first use with its AudioOutput, and answers
 * permission requests asynchronously.
 */
#include "platform/media/AVAudioSession.h"

#include <utility>

#include "platform/foundation/RunLoop.h"
#include "platform/media/AudioOutput.h"

namespace kelvo {

std::shared_ptr<AVAudioSession> AVAudioSession::sharedInstance() {
  static const std::shared_ptr<AVAudioSession> instance(new AVAudioSession);
  return instance;
}

AVAudioSession::AVAudioSession() : output_(std::make_shared<AudioOutput>()) {}

void AVAudioSession::requestRecordPermission(PermissionBlock block) {
  ++permissionRequests_;
  // Taken now, so a later answer change leaves this request alone.
  const bool granted = permissionAnswer_;
  RunLoop::main().post([granted, block = std::move(block)] {
    if (block) block(granted);
  });
}

}  // namespace kelvo
