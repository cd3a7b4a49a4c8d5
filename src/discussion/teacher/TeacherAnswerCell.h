// A teacher answer or a follow-up reply under it on the teacher answer
// screen: the author's header (a teacher's head, name and identity, or a
// user's "…的回复：" line), the time, text with inline pictures, one picture
// and one voice message. Heights come from the class methods, on the same
// layout constants. Made from its interface file "TeacherAnswerCell"; held
// by its table. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/control/KXCommonCell.h"
#include "kit/text/KXRemixViewDelegate.h"

namespace kelvo {

class AudioPlayerManager;
class Discuss;
class FormulaTouchDelegate;
class KXImageView;
class KXRemixView;
class TeacherCellDelegate;
class TeacherInfo;
class UIGestureRecognizer;
class UILabel;
class User;
class UserAnswer;
class UserTalking;

class TeacherAnswerCell : public KXCommonCell, public KXRemixViewDelegate {
 public:
  static constexpr const char* kNibName = "TeacherAnswerCell";
  static constexpr const char* kReuseIdentifier = "TeacherAnswerCellIdentifier";
  // Name and identity of a teacher whose card gives none.
  static constexpr const char* kDefaultTeacherName = "Kelvo高级老师";
  static constexpr const char* kMyReplyTip = "我的回复：";
  static constexpr const char* kReplyTipFormat = "的回复：";
  static constexpr const char* kHiddenVoiceHint = "[语音回答-只对提问者可见]";
  static constexpr CGFloat kTextTop = 45;
  static constexpr CGFloat kPictureHeight = 64;
  static constexpr CGFloat kPictureSpace = 69;
  static constexpr CGFloat kVoiceHeight = 50;
  static constexpr CGFloat kVoiceSpace = 55;
  static constexpr CGFloat kFontSize = 13;
  static void registerNib();

  explicit TeacherAnswerCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                             std::string reuseIdentifier = kReuseIdentifier);
  ~TeacherAnswerCell() override;

  // A null answer (or one without content) hides the whole cell.
  void setTeacherAnswer(const std::shared_ptr<UserAnswer>& answer, const std::shared_ptr<TeacherInfo>& teacherInfo,
                        bool enableAudio);
  // The same for a reply.
  void setTeacherInquiry(const std::shared_ptr<Discuss>& inquiry, const std::shared_ptr<TeacherInfo>& teacherInfo,
                         bool enableAudio);
  // `teacherInfo` may be null (a teacher is then drawn from the user);
  // `enableAudio` false shows a hint in place of a voice player.
  void setTeacherWithTalking(const std::shared_ptr<UserTalking>& talking, const std::shared_ptr<User>& user,
                             const std::optional<std::string>& submitTime,
                             const std::shared_ptr<TeacherInfo>& teacherInfo, bool enableAudio);

  // 0 for null or no content; else getHeightWithTalking: of the content.
  static CGFloat getHeightWithAnswer(const std::shared_ptr<UserAnswer>& answer);
  static CGFloat getHeightWithInquiry(const std::shared_ptr<Discuss>& inquiry);
  // Text height + 45, + 69 with a picture, + 55 with a voice, + 10 + 3.
  static CGFloat getHeightWithTalking(const std::shared_ptr<UserTalking>& talking);

  void setPlayerManager(const std::shared_ptr<AudioPlayerManager>& m) { playerManager_ = m; }
  void setTeacherCellDelegate(const std::shared_ptr<TeacherCellDelegate>& d) { teacherCellDelegate_ = d; }
  void setFormulaDelegate(const std::shared_ptr<FormulaTouchDelegate>& d) { formulaDelegate_ = d; }
  const std::shared_ptr<User>& user() const { return user_; }

  void onImageTapGesture(UIGestureRecognizer& gesture);
  void onHeadIconTapGesture(UIGestureRecognizer& gesture);
  void remixViewDidTaped(KXRemixView& view, const std::shared_ptr<KXRemixImage>& image) override;
  // Makes the text view once the interface file's parts are in place.
  void awakeFromNib() override;

  // Outlets, and the text view made when the cell wakes.
  std::shared_ptr<UIView> viewTeacherInfo;
  std::shared_ptr<KXImageView> imageViewAvatar;
  std::shared_ptr<UILabel> labelTeacherName;
  std::shared_ptr<UILabel> labelTeacherIdentity;
  std::shared_ptr<UIView> viewUserInfo;
  std::shared_ptr<UILabel> labelUserReplyTip;
  std::shared_ptr<UILabel> labelSubmitTime;
  std::shared_ptr<UIView> viewImageContent;
  std::shared_ptr<KXImageView> imageViewContent;
  std::shared_ptr<UIView> viewPlayerBackground;
  std::shared_ptr<UIView> viewAudioPlayer;
  std::shared_ptr<KXRemixView> remixViewContent;

 private:
  std::weak_ptr<AudioPlayerManager> playerManager_;
  std::weak_ptr<TeacherCellDelegate> teacherCellDelegate_;
  std::weak_ptr<FormulaTouchDelegate> formulaDelegate_;
  std::shared_ptr<User> user_;
};

}  // namespace kelvo
