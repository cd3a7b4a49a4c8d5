#include "account/activity/ActivityBean.h"

#include <mutex>

#include "account/activity/ChannelActivity.h"
#include "platform/foundation/ClassRegistry.h"

namespace kelvo {
namespace {

// An empty text read from settings or a reply means the field is absent.
std::optional<std::string> presentOrNone(const std::string& text) {
  return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

}  // namespace

void ActivityBean::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    ClassRegistry::define<ActivityBean>("ActivityBean")
        .property("activityId", &ActivityBean::activityId)
        .property("activityUrl", &ActivityBean::urlText, &ActivityBean::setUrlText)
        .property("activityTitle", &ActivityBean::titleText, &ActivityBean::setTitleText)
        .property("activityName", &ActivityBean::nameText, &ActivityBean::setNameText)
        .property("activityExisted", &ActivityBean::activityExisted)
        .property("loginRequired", &ActivityBean::loginRequired);
  });
}

std::shared_ptr<ActivityBean> ActivityBean::initWithChannelActivity(const std::shared_ptr<ChannelActivity>& channel) {
  auto bean = std::make_shared<ActivityBean>();
  if (!channel) return bean;
  bean->activityId = channel->activityId;
  bean->activityUrl = channel->activityUrl;
  bean->activityTitle = channel->activityTitle;
  bean->loginRequired = channel->loginRequired;
  bean->activityExisted = true;
  return bean;
}

void ActivityBean::setUrlText(const std::string& text) { activityUrl = presentOrNone(text); }
void ActivityBean::setTitleText(const std::string& text) { activityTitle = presentOrNone(text); }
void ActivityBean::setNameText(const std::string& text) { activityName = presentOrNone(text); }

}  // namespace kelvo
