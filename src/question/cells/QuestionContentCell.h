// The first row of the question screens, from the interface file
// "QuestionContentCell": grade and course, time, the question's text and
// picture, the reward, the top students the asker called on, the asker's
// supplements one under the other and the asker's supplement button. The
// screen keeps one for its life and configures it again on every change;
// the row sets its own frame height, which the screen takes as the row
// height. Held by its screen; the delegates are weak. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/control/KXTableViewCell.h"
#include "kit/image/KXImageViewDelegate.h"

namespace kelvo {

class KXImageView;
class KXRemixView;
class QuestionContentCellDelegate;
class SupplyQuestionContentView;
class SupplyQuestionContentViewDelegate;
class UIGestureRecognizer;
class UIImageView;
class UILabel;
class UITapGestureRecognizer;
class UIControl;
class UserQuestion;
class ViewingSupply;

class QuestionContentCell : public KXTableViewCell, public KXImageViewDelegate {
 public:
  static constexpr const char* kNibName = "QuestionContentCell";
  static constexpr const char* kAtUsersPrefix = "这道题问了学霸 ";
  static constexpr const char* kSetImageShowNotification = "SetImageShow";
  static constexpr const char* kShowQuestionIdKey = "ShowQuestionId";
  static constexpr const char* kSupplyButtonTitle = "补充问题";
  // The layout's measures, in points.
  static constexpr CGFloat kTextTop = 34;
  static constexpr CGFloat kBottomMargin = 15;
  static constexpr CGFloat kPictureGap = 10;
  static constexpr CGFloat kAtUsersHeight = 26;
  static constexpr CGFloat kSupplyButtonHeight = 60;

  static void registerNib();
  static std::shared_ptr<QuestionContentCell> create(CGRect frame) { return make<QuestionContentCell>(frame); }
  ~QuestionContentCell() override;

  // Configures the whole row and sets its height: 34 + text + picture (area
  // + 10) + supplements + @-users line (26) + button (60) + 15.
  // `supplyDelegate` is told by every supplement view and, when it also
  // takes picture taps of a rich text, by the question text and the
  // supplement texts.
  void setQuestion(const std::shared_ptr<UserQuestion>& question,
                   const std::vector<std::shared_ptr<ViewingSupply>>& supplies,
                   const std::shared_ptr<SupplyQuestionContentViewDelegate>& supplyDelegate, bool showSupplyButton);
  // Rebuilds the supplements and the button only, then sets the height by
  // the same sum (the @-users line stays counted).
  void updateSuppliesView(const std::vector<std::shared_ptr<ViewingSupply>>& supplies,
                          const std::shared_ptr<SupplyQuestionContentViewDelegate>& supplyDelegate,
                          bool showSupplyButton);
  // New supplement views, stacked; returns the block's height (stack + 10).
  CGFloat makeSuppliesViews(const std::vector<std::shared_ptr<ViewingSupply>>& supplies,
                            const std::shared_ptr<SupplyQuestionContentViewDelegate>& supplyDelegate);
  // Stacks the supplement views under the picture area; the same height.
  CGFloat fitSuppliesViews();
  void initializeUI();
  // The reward icon by the "rewardPibbetsStyleConfig" levels (the smallest
  // without that section), right-aligned in the content area.
  void setPibbetImageWithPibbetCount(std::int64_t count);
  void setPibbetLabelWithPibbetCount(std::int64_t count);

  void onTapImageView(UIGestureRecognizer& recognizer);
  void onButtonSupply(UIControl& sender);
  // The question's picture loaded: the area takes its size (at most the
  // screen width - 30 wide) and the row grows by as much.
  void kxImageViewDidLoadImageFinished(KXImageView& view) override;
  void kxImageViewDidLoadImageFailed(KXImageView& view) override { (void)view; }

  void awakeFromNib() override;
  void setDelegate(const std::shared_ptr<QuestionContentCellDelegate>& delegate) { delegate_ = delegate; }
  const std::vector<std::shared_ptr<SupplyQuestionContentView>>& supplyViews() const { return supplyViews_; }

  // Outlets (labelContent and imageViewSupplyBackground are made in code).
  std::shared_ptr<UILabel> labelCategory;
  std::shared_ptr<UILabel> labelTime;
  std::shared_ptr<UIView> viewContent;
  std::shared_ptr<UILabel> labelAward;
  std::shared_ptr<UIImageView> imageViewPibbet;
  std::shared_ptr<UILabel> labelAtUsers;
  std::shared_ptr<KXRemixView> labelContent;
  std::shared_ptr<UIView> viewQuestionImage;
  std::shared_ptr<KXImageView> imageViewQuestion;
  std::shared_ptr<UIImageView> imageViewSupplyBackground;
  std::shared_ptr<UIView> viewGroupSupplyButton;
  std::shared_ptr<UITapGestureRecognizer> imageGestureRecognizer;
  std::shared_ptr<UIImageView> imageViewShade;

 private:
  void placeSupplyButton(CGFloat supplies);
  // The row's height from the parts as they stand.
  void applyHeight(CGFloat supplies);

  std::weak_ptr<QuestionContentCellDelegate> delegate_;
  std::vector<std::shared_ptr<SupplyQuestionContentView>> supplyViews_;
  CGFloat atUsersExtra_ = 0;
  CGFloat buttonExtra_ = 0;
};

}  // namespace kelvo
