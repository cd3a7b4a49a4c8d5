#include "discussion/screen/DiscussViewAudioHandler.h"

#include "discussion/screen/InquiryPlayerManager.h"

namespace kelvo {

std::shared_ptr<DiscussViewAudioHandler> DiscussViewAudioHandler::create() {
  std::shared_ptr<DiscussViewAudioHandler> handler(new DiscussViewAudioHandler);
  handler->setNoAudioProposeButtonTitle(kSendButtonTitle);
  handler->init();
  return handler;
}

DiscussViewAudioHandler::DiscussViewAudioHandler() = default;
DiscussViewAudioHandler::~DiscussViewAudioHandler() = default;

std::shared_ptr<AudioPlayerManager> DiscussViewAudioHandler::initAudioPlayManager() {
  return std::make_shared<InquiryPlayerManager>();
}

}  // namespace kelvo
