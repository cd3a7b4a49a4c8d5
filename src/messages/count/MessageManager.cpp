#include "messages/count/MessageManager.h"

#include "account/session/UserCenter.h"
#include "messages/count/UserMessageManager.h"
#include "photosearch/record/QKOCRMessageManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UILabel.h"

namespace kelvo {
namespace {

constexpr std::int64_t kMostShown = 99;

std::uint64_t photoSearchCount() {
  const std::int64_t number = QKOCRMessageManager::sharedManager()->messageNumber();
  return number > 0 ? static_cast<std::uint64_t>(number) : 0;
}

}  // namespace

std::shared_ptr<MessageManager> MessageManager::getInstance() {
  static const std::shared_ptr<MessageManager> manager = [] {
    std::shared_ptr<MessageManager> made(new MessageManager());
    QKOCRMessageManager::sharedManager()->addOCRMessageNumberObserver(made);
    return made;
  }();
  return manager;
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
