// The home page's message button, with room for an unread count. Built from
// its interface file "HomePageMessageView". Main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/uikit/UIView.h"

namespace kelvo {

class HomePageMessageViewDelegate;
class UIButton;
class UIControl;
class UIImageView;
class UILabel;

class HomePageMessageView : public UIView {
 public:
  static constexpr const char* kNibName = "HomePageMessageView";
  static constexpr const char* kLabel = "消息";

  static void registerClass();
  static std::shared_ptr<HomePageMessageView> loadFromNib();

  void setDelegate(const std::shared_ptr<HomePageMessageViewDelegate>& delegate) { delegate_ = delegate; }

  void onMessageButtonClick(UIControl& sender);
  // Below 1 hides the count; otherwise shows "%li", or "..." above 99.
  void setMessageCount(std::int64_t count);

  const std::shared_ptr<UIImageView>& messageCountImage() const { return messageCountImage_; }
  const std::shared_ptr<UILabel>& messageCountLabel() const { return messageCountLabel_; }
  void setOutlets(std::shared_ptr<UIImageView> image, std::shared_ptr<UILabel> label) {
    messageCountImage_ = std::move(image);
    messageCountLabel_ = std::move(label);
  }

 private:
  std::weak_ptr<HomePageMessageViewDelegate> delegate_;
  std::shared_ptr<UIImageView> messageCountImage_;
  std::shared_ptr<UILabel> messageCountLabel_;
};

}  // namespace kelvo
