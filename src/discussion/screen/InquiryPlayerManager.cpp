#include "discussion/screen/InquiryPlayerManager.h"

#include "discussion/screen/InquiryPlayerViewController.h"

namespace kelvo {

std::shared_ptr<AudioPlayerViewController> InquiryPlayerManager::getAndSavePlayerWithAudio(
    const std::shared_ptr<AudioSource>& audio, const std::shared_ptr<BubblePlayer>& look) {
  return getAndSavePlayerWithAudio(audio, kNibName, look);
}

std::shared_ptr<AudioPlayerViewController> InquiryPlayerManager::getAndSavePlayerWithAudio(
    const std::shared_ptr<AudioSource>& audio, const std::string& nibName, const std::shared_ptr<BubblePlayer>& look) {
  if (auto kept = getPlayerWithAudio(audio)) return kept;
  auto player = std::make_shared<InquiryPlayerViewController>(nibName, audio, look);
  player->setDelegate(weak_from_this());
  savePlayer(player, audio);
  return player;
}

}  // namespace kelvo
