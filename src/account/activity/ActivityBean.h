// One activity entry: the activity zone's address and title, whether an
// activity is running and needs login, and the newest activity's name. Filled
// by the activity services and by the unified settings section of the
// configured activity; held by whoever asked (the activity manager keeps the
// configured one). Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class ChannelActivity;

class ActivityBean : public KVCObject {
 public:
  // Registers the class and its properties with the class registry (once).
  static void registerClass();

  // A running activity copied from `channel` (id, address, title, login
  // flag); an empty bean when `channel` is null.
  static std::shared_ptr<ActivityBean> initWithChannelActivity(const std::shared_ptr<ChannelActivity>& channel);

  std::int64_t activityId = 0;  // 0 when the reply has none
  std::optional<std::string> activityUrl;
  std::optional<std::string> activityTitle;
  std::optional<std::string> activityName;  // the newest activity, shown beside the entry
  bool activityExisted = false;
  bool loginRequired = false;

 private:
  // The registry reads and writes the texts as plain strings ("" for none).
  std::string urlText() const { return activityUrl.value_or(""); }
  void setUrlText(const std::string& text);
  std::string titleText() const { return activityTitle.value_or(""); }
  void setTitleText(const std::string& text);
  std::string nameText() const { return activityName.value_or(""); }
  void setNameText(const std::string& text);
};

}  // namespace kelvo
