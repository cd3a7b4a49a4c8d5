#include "messages/count/MessageManager.h"

#include "account/session/UserCenter.h"
#include "messages/count/UserMessageManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UILabel.h"

namespace kelvo {
namespace {

constexpr std::int64_t kMostShown = 99;

MessageManager::PhotoSearchCount& photoSearch() {
  static MessageManager::PhotoSearchCount count;
  return count;
}

std::shared_ptr<MessageManager>& instance() {
  static std::shared_ptr<MessageManager> manager;
  return manager;
}

std::uint64_t photoSearchCount() {
  const std::int64_t number = photoSearch().number ? photoSearch().number() : 0;
  return number > 0 ? static_cast<std::uint64_t>(number) : 0;
}

}  // namespace

std::shared_ptr<MessageManager> MessageManager::getInstance() {
  auto& manager = instance();
  if (!manager) {
    manager.reset(new MessageManager());
    if (photoSearch().watch) photoSearch().watch(manager);
  }
  return manager;
}

void MessageManager::setPhotoSearchCount(PhotoSearchCount count) {
  photoSearch() = std::move(count);
  if (instance() && photoSearch().watch) photoSearch().watch(instance());
}

void MessageManager::setMessageTip(UIView* tip, UILabel& label, std::int64_t count) {
  const bool shown = count >= 1;
  if (tip) tip->setHidden(!shown);
  label.setHidden(!shown);
  if (shown) label.setText(count > kMostShown ? std::string("...") : std::to_string(count));
}

void MessageManager::requestMessageCount() {
  if (UserCenter::myUserCenter()->isLoggedIn()) UserMessageManager::sharedManager()->requestMessageCount();
}

std::uint64_t MessageManager::getTotalMessageCount() const {
  std::uint64_t total = photoSearchCount();
  if (UserCenter::myUserCenter()->isLoggedIn()) total += UserMessageManager::sharedManager()->getTotalMessageCount();
  return total;
}

std::uint64_t MessageManager::getModuleMessageCount(std::int64_t moduleId) const {
  return moduleId == kOCRModuleId ? photoSearchCount() : 0;
}

void MessageManager::requestMessageSuccess() { messageCountDidChange(); }

void MessageManager::OCRMessageNumberDidUpdate(std::int64_t) { messageCountDidChange(); }

void MessageManager::messageCountDidChange() {
  const std::uint64_t total = getTotalMessageCount();
  UIApplication::sharedApplication()->setApplicationIconBadgeNumber(static_cast<std::int64_t>(total));
  NotificationCenter::defaultCenter()->post(kUpdateMessageCountNotification);
}

}  // namespace kelvo
