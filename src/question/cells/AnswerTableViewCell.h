// One answer of the question screens, from the interface file
// "AnswerTableViewCell" (reuse identifier "AnswerCell"): the answerer's
// head, name and tags, the text with inline pictures, the thumbnail, the
// voice (or a note that only the asker may hear it), the time or the send
// failure strip, the adopted mark, and the button bar (praise, adopt,
// discuss) for who is looking. The row height comes from the model alone
// through calHeightByViewingAnswer, on the same measures as the layout.
// The row follows its ViewingAnswer as its delegate. Held by its table; the
// delegate and the player keeper are weak. Main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "kit/control/KXCommonCell.h"
#include "kit/text/KXRemixViewDelegate.h"
#include "question/data/ViewingAnswer.h"

namespace kelvo {

class AnswerTableViewCellDelegate;
class AudioPlayerManager;
class KXImageView;
class UIButton;
class UIControl;
class UIGestureRecognizer;
class UIImageView;
class UILabel;

class AnswerTableViewCell : public KXCommonCell, public KXRemixViewDelegate, public ViewingAnswerDelegate {
 public:
  static constexpr const char* kNibName = "AnswerTableViewCell";
  static constexpr const char* kReuseIdentifier = "AnswerCell";
  static constexpr const char* kRobotName = "Kelvo老师小助手";
  static constexpr const char* kVoiceHiddenText = "[语音回答-只对提问者可见]";
  static constexpr const char* kNoPraiseWhenLoggedOut = "没登录不能点赞哦~";
  static constexpr const char* kDiscussTitle = "讨论";
  static constexpr const char* kPraiseTitle = "赞";
  static constexpr const char* kResendText = "发送失败，点击重新发送";
  static constexpr const char* kReeditText = "回答未通过审核，重新编辑";
  // The layout's measures, in points, shared with calHeightByViewingAnswer.
  static constexpr CGFloat kTextTop = 25;
  static constexpr CGFloat kTextInset = 60;
  static constexpr CGFloat kTextFontSize = 15;
  static constexpr CGFloat kGap = 10;
  static constexpr CGFloat kPictureSide = 64;
  static constexpr CGFloat kVoiceHeight = 50;
  static constexpr CGFloat kTimeHeight = 14;
  static constexpr CGFloat kBarHeight = 47;
  static constexpr CGFloat kAdoptedHeight = 66;
  // The read-only rows' margin below the time, where the bar would be.
  static constexpr CGFloat kReducedBottom = 17;

  using KXCommonCell::KXCommonCell;
  static void registerNib();
  static std::shared_ptr<AnswerTableViewCell> create(CGRect frame) { return make<AnswerTableViewCell>(frame); }
  ~AnswerTableViewCell() override;

  // Configures and lays out the row; its frame height becomes the row's.
  // `audioEnabled`: the viewer may hear the voice (asker or answerer).
  // `applyForBest` changes nothing drawn.
  virtual void setUserAnswer(const std::shared_ptr<ViewingAnswer>& answer, bool applyForBest, bool audioEnabled);
  // The height setUserAnswer gives, without a row.
  static CGFloat calHeightByViewingAnswer(const ViewingAnswer& answer, bool applyForBest);
  // Takes the answer and becomes its delegate; the previous one stops
  // reporting here (when it still did).
  void setAnswer(const std::shared_ptr<ViewingAnswer>& answer);
  const std::shared_ptr<ViewingAnswer>& answer() const { return answer_; }
  void disableCopyIfNeed();
  void setButtonStateWithButtonNumber();
  // 1 or 2, as the bar's picture counts them.
  int buttonNumber() const { return buttonNumber_; }

  void setDelegate(const std::shared_ptr<AnswerTableViewCellDelegate>& delegate) { delegate_ = delegate; }
  std::shared_ptr<AnswerTableViewCellDelegate> delegate() const { return delegate_.lock(); }
  void setPlayerManager(const std::shared_ptr<AudioPlayerManager>& manager) { playerManager_ = manager; }

  // The three do nothing on a read-only row.
  void actionButtonAdopt(UIControl& sender);
  void actionButtonPraise(UIControl& sender);
  void onButtonUser(UIControl& sender);
  // Ignored while the answer is being sent, failed or refused.
  void onButtonComment(UIControl& sender);
  void handleLongPress(UIGestureRecognizer& recognizer);
  void onTapImageView(UIGestureRecognizer& recognizer);
  void remixViewDidTaped(KXRemixView& view, const std::shared_ptr<KXRemixImage>& image) override;
  void viewingAnswerStateDidChange(ViewingAnswer& answer) override;

  void awakeFromNib() override;

  // Outlets (labelAnswerContent is made in code).
  std::shared_ptr<UILabel> labelUserName;
  std::shared_ptr<KXRemixView> labelAnswerContent;
  std::shared_ptr<UILabel> labelTime;
  std::shared_ptr<UIView> viewAnswerImage;
  std::shared_ptr<KXImageView> imageViewAnswer;
  std::shared_ptr<KXImageView> imageViewHead;
  std::shared_ptr<UIButton> buttonAdopt;
  std::shared_ptr<UIButton> buttonPraise;
  std::shared_ptr<UIButton> buttonComment;
  std::shared_ptr<UILabel> labelTeacher;
  std::shared_ptr<UIButton> buttonToUser;
  std::shared_ptr<UIView> viewMain;
  std::shared_ptr<UIImageView> imageViewMaster;
  std::shared_ptr<UIImageView> imageViewButtonGroupBackground;
  std::shared_ptr<UIView> viewSendFail;
  std::shared_ptr<UILabel> labelResend;
  std::shared_ptr<UILabel> labelReedit;
  std::shared_ptr<UIView> viewIsAdopted;
  std::shared_ptr<UIView> viewAudioPlayerBackground;
  std::shared_ptr<UIView> viewAudioPlayer;
  // Holds the bar's background and buttons; kept under the time (or the
  // adopted mark).
  std::shared_ptr<UIView> viewButtonBar;

 protected:
  // The parts both answer rows' interface files hold, put into `cell`, then
  // awakeFromNib.
  static void buildInterface(const std::shared_ptr<AnswerTableViewCell>& cell);
  // Lays out from the thumbnail down, under `above` (the text or the page),
  // and sets the frame height; returns it. `showVoice` false keeps the voice
  // area closed.
  CGFloat layoutBelow(const std::shared_ptr<UIView>& above, bool showVoice, bool audioEnabled);
  void applySendState(std::int64_t state);
  static CGFloat screenWidth();
  // A read-only row (the reduced answer screen's): no button bar, the
  // adopt, praise and discuss buttons do nothing, the voice player keeps
  // its own size, and `bottom` points below the time (plus
  // `adoptedHeight` for an adopted answer) in place of the bar's.
  void setReduced(CGFloat bottom, CGFloat adoptedHeight);
  bool isReduced() const { return reduced_; }
  // The row height by the model, with those two measures.
  static CGFloat heightByViewingAnswer(const ViewingAnswer& answer, CGFloat bottom, CGFloat adoptedHeight);

 private:
  void showPraised(bool praised);

  std::shared_ptr<ViewingAnswer> answer_;
  std::weak_ptr<AnswerTableViewCellDelegate> delegate_;
  std::weak_ptr<AudioPlayerManager> playerManager_;
  int buttonNumber_ = 1;
  bool reduced_ = false;
  CGFloat bottom_ = kBarHeight;
  CGFloat adoptedHeight_ = kAdoptedHeight;
};

}  // namespace kelvo
