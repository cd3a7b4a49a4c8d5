// One question of the hall, from the interface file "QuestionListCell": a
// header (grade and course, time, one status mark), up to three lines of
// the question's text beside an optional thumbnail, and a footer (asker's
// avatar, name and expert badge, answer count). It measures its height both
// as a row and, for the table, without one; the two agree. Held by its
// table; the delegate is weak. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/control/KXCommonCell.h"
#include "kit/text/KXRemixViewDelegate.h"

namespace kelvo {

class KXImageView;
class KXRemixView;
class QuestionListCellDelegate;
class UIGestureRecognizer;
class UIImageView;
class UILabel;
class UserQuestion;
class ViewQuestion;

class QuestionListCell : public KXCommonCell, public KXRemixViewDelegate {
 public:
  static constexpr const char* kNibName = "QuestionListCell";
  static constexpr CGFloat kPictureSide = 64;
  static constexpr CGFloat kHeaderHeight = 40;
  static constexpr CGFloat kContentGap = 15;
  static constexpr CGFloat kFooterHeight = 45;
  static constexpr CGFloat kMainViewTop = 10;
  static constexpr int kMaxLines = 3;
  static constexpr std::int64_t kMaxNameLength = 9;

  // What the row shows at the picture's place.
  enum class PictureKind { None, Shown, Placeholder };

  // Registers the interface file; once, from the library's registration.
  static void registerNib();
  static std::shared_ptr<QuestionListCell> create(CGRect frame) { return make<QuestionListCell>(frame); }
  ~QuestionListCell() override;

  // Pictures show in mode 3, or mode 1 with Wi-Fi up.
  static bool showsPictures(int showMode, bool isWifiEnable);
  static PictureKind pictureKind(const ViewQuestion& question, int showMode, bool isWifiEnable);

  // Fills and lays out the row and sets its frame height.
  void setCellContentWithViewQuestion(const ViewQuestion& question, int showMode, bool isWifiEnable);
  // Lays out header, body and footer; the bottom of the footer in mainView.
  float getContentHeightViewQuestion(const ViewQuestion& question, int showMode, bool isWifiEnable);
  // The row height without a row.
  static CGFloat getCellHeightWithViewQuestion(const ViewQuestion& question, int showMode, bool isWifiEnable);

  void setViewHeaderData(const UserQuestion& question);
  void setQuestionTip(const UserQuestion& question);
  void setViewFooterData(const UserQuestion& question, bool isShow);
  void setQuestionMaster(const UserQuestion& question);
  void setAnswerNumber(std::int64_t count);

  // Gesture actions.
  void handleTap(UIGestureRecognizer& recognizer);
  void handleTapUser(UIGestureRecognizer& recognizer);
  void handleLongTap(UIGestureRecognizer& recognizer);
  void remixViewDidTaped(KXRemixView& view, const std::shared_ptr<KXRemixImage>& image) override;

  void awakeFromNib() override;
  void setDelegate(const std::shared_ptr<QuestionListCellDelegate>& delegate) { delegate_ = delegate; }

  // Outlets.
  std::shared_ptr<UIView> mainView, viewHeader, viewFooter;
  std::shared_ptr<UILabel> labelSubject, labelTime, labelTeacher, labelAdopted, labelPibbet, answerTextLabel,
      labelAnswerNum, haveAnswersLabel, labelUser;
  std::shared_ptr<UIImageView> imageViewTeacher, imagePibbet, imageViewAnswerNumBg, imageShade, imageViewMaster;
  std::shared_ptr<UIView> answerShotLine, contentBackground;
  std::shared_ptr<KXRemixView> labelContent;
  std::shared_ptr<KXImageView> imageContent, replaceImageView, imageUser;

 private:
  std::weak_ptr<QuestionListCellDelegate> delegate_;
};

}  // namespace kelvo
