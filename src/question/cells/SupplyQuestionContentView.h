// One supplement of the question row, from the interface file
// "SupplyQuestionContentView": its text, its picture (a picture still being
// sent shows re-encoded as it will go up) and, for the asker's own, the
// send state: a sending notice, or a strip offering resend (failed) or edit
// again (refused). The whole view takes taps exactly in those two states.
// It follows its ViewingSupply as that supplement's delegate. Held by the
// question row; the delegate is weak. Main thread.
#pragma once

#include <memory>

#include "platform/uikit/UIView.h"
#include "question/data/ViewingSupply.h"

namespace kelvo {

class KXImageView;
class KXRemixView;
class SupplyQuestionContentViewDelegate;
class UIGestureRecognizer;
class UIImageView;
class UILabel;
class UITapGestureRecognizer;

class SupplyQuestionContentView : public UIView, public ViewingSupplyDelegate {
 public:
  static constexpr const char* kNibName = "SupplyQuestionContentView";
  static constexpr const char* kSendingText = "正在发送…";
  static constexpr const char* kResendText = "发送失败，点击重新发送";
  static constexpr const char* kReeditText = "补充未通过审核，点击重新编辑";

  static void registerNib();
  static std::shared_ptr<SupplyQuestionContentView> create(CGRect frame) {
    return make<SupplyQuestionContentView>(frame);
  }
  ~SupplyQuestionContentView() override;

  // Configures the view for the supplement at `index` (0: no separator line
  // above it) and sets its height: text + picture (area + 5) + the state's
  // strip + 2 (states 1 to 3) + 10.
  void fitWithViewingSupply(const std::shared_ptr<ViewingSupply>& supply, std::size_t index);
  // Takes the supplement and becomes its delegate; the previous one stops
  // reporting here (when it still did).
  void setViewingSupply(const std::shared_ptr<ViewingSupply>& supply);
  const std::shared_ptr<ViewingSupply>& viewingSupply() const { return viewingSupply_; }
  void setDelegate(const std::shared_ptr<SupplyQuestionContentViewDelegate>& delegate) { delegate_ = delegate; }

  // State 2: sends again, then tells the delegate; 3: asks for editing.
  void actionTapGesture(UIGestureRecognizer& recognizer);
  void onTapImageView(UIGestureRecognizer& recognizer);
  void viewingSupplyStateDidChange(ViewingSupply& supply) override;

  void awakeFromNib();

  // Outlets (labelContent is made in code).
  std::shared_ptr<UIView> viewContentImage;
  std::shared_ptr<KXImageView> imageViewContent;
  std::shared_ptr<KXRemixView> labelContent;
  std::shared_ptr<UILabel> labelSending;
  std::shared_ptr<UIView> viewSendFailed;
  std::shared_ptr<UILabel> labelResend;
  std::shared_ptr<UILabel> labelReedit;
  std::shared_ptr<UIImageView> imageViewCutline;
  std::shared_ptr<UITapGestureRecognizer> recognizer;
  std::shared_ptr<UITapGestureRecognizer> tapGestureRecognizer;

 private:
  // Shows the look of `state` and returns the strip's extra height.
  CGFloat applyState(std::int64_t state);
  void setHeightWithStateExtra(CGFloat extra);

  std::shared_ptr<ViewingSupply> viewingSupply_;
  std::weak_ptr<SupplyQuestionContentViewDelegate> delegate_;
  // 0, or the picture area's height + 5.
  CGFloat imageHeight_ = 0;
};

}  // namespace kelvo
