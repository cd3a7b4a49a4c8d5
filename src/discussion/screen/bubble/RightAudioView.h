// The voice part of a right chat bubble: a bubble holding the voice player
// in the look of the user's skin, and the date line with the send state
// and the red resend button. Loaded from its interface file
// "RightAudioView" by a right cell; main thread.
#pragma once

#include <memory>
#include <string>

#include "platform/uikit/UIView.h"

namespace kelvo {

class InquiryPlayerManager;
class UIButton;
class UIControl;
class UIImageView;
class UILabel;
class ViewingInquiry;

class RightAudioView : public UIView {
 public:
  static constexpr const char* kNibName = "RightAudioView";
  static constexpr CGFloat kHeight = 90;
  static void registerNib();

  RightAudioView();
  ~RightAudioView() override;

  void setViewContent(const std::shared_ptr<ViewingInquiry>& row);
  static CGFloat getViewContent(const ViewingInquiry&) { return kHeight; }
  void setDateText(const std::string& date);
  void changeState(const ViewingInquiry& row);
  // Resends, only a failed row.
  void onButtonFail(UIControl& sender);

  std::shared_ptr<InquiryPlayerManager> playerManager() const { return playerManager_.lock(); }
  void setPlayerManager(const std::shared_ptr<InquiryPlayerManager>& manager) { playerManager_ = manager; }
  int state() const { return state_; }

  std::shared_ptr<UIImageView> imageViewBubble;
  std::shared_ptr<UIView> viewPlayerBackground;
  std::shared_ptr<UILabel> labelDate;
  std::shared_ptr<UIView> viewBubble;
  std::shared_ptr<UIButton> redFail;
  std::shared_ptr<ViewingInquiry> viewInquiry;

 private:
  int state_ = 0;
  std::weak_ptr<InquiryPlayerManager> playerManager_;
};

}  // namespace kelvo
