// The discussion screen's composer and voice handler: the answer screen's
// handler whose send button reads "发送" in every composer and whose voice
// players wear the bubbles' looks (an InquiryPlayerManager). Owned by the
// discussion screen (create()); main thread.
#pragma once

#include <memory>

#include "question/audio/AnswerViewAudioHandler.h"

namespace kelvo {

class DiscussViewAudioHandler : public AnswerViewAudioHandler {
 public:
  static std::shared_ptr<DiscussViewAudioHandler> create();
  ~DiscussViewAudioHandler() override;

 protected:
  DiscussViewAudioHandler();
  std::shared_ptr<AudioPlayerManager> initAudioPlayManager() override;
};

}  // namespace kelvo
