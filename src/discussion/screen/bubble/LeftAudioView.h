// The voice part of a left chat bubble: the writer's head and name beside a
// bubble holding the voice player (in the look of the writer's skin), or a
// placeholder for a viewer who may not hear it, and the date. Loaded from
// its interface file "LeftAudioView" by a left cell; main thread.
#pragma once

#include <memory>

#include "platform/uikit/UIView.h"

namespace kelvo {

class InquiryPlayerManager;
class KXImageView;
class LeftAudioView;
class UIGestureRecognizer;
class UIImageView;
class UILabel;
class ViewingInquiry;

// Held weakly.
class LeftAudioViewDelegate {
 public:
  virtual ~LeftAudioViewDelegate() = default;
  virtual void leftAudioViewTouchUser(LeftAudioView& view) = 0;
  virtual void leftAudioViewDidLongPress(LeftAudioView& view) = 0;
};

class LeftAudioView : public UIView {
 public:
  static constexpr const char* kNibName = "LeftAudioView";
  static constexpr CGFloat kHeight = 110;
  static void registerNib();

  LeftAudioView();
  ~LeftAudioView() override;

  void setViewContent(const std::shared_ptr<ViewingInquiry>& row, bool isHideAudio);
  static CGFloat getViewContent(const ViewingInquiry&) { return kHeight; }

  void handleTapUser(UIGestureRecognizer& recognizer);
  void handleLongPress(UIGestureRecognizer& recognizer);

  std::shared_ptr<LeftAudioViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<LeftAudioViewDelegate>& delegate) { delegate_ = delegate; }
  // Not retained: the cell's manager.
  std::shared_ptr<InquiryPlayerManager> playerManager() const { return playerManager_.lock(); }
  void setPlayerManager(const std::shared_ptr<InquiryPlayerManager>& manager) { playerManager_ = manager; }

  std::shared_ptr<KXImageView> imageViewHead;
  std::shared_ptr<UILabel> labelUserName;
  std::shared_ptr<UIView> viewBubble;
  std::shared_ptr<UIImageView> imageViewBubble;
  std::shared_ptr<UIView> viewPlayerBackground;
  std::shared_ptr<UILabel> labelDate;
  std::shared_ptr<UIView> viewNoAudio;

 private:
  std::weak_ptr<LeftAudioViewDelegate> delegate_;
  std::weak_ptr<InquiryPlayerManager> playerManager_;
};

}  // namespace kelvo
