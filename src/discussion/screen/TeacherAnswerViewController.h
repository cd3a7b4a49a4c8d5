// The screen of one teacher question: the question, then a waiting row while
// no teacher has answered or the teacher's answer, then the follow-up
// replies under it, in pages of 20. The asker sends replies, adopts the
// answer as satisfying or says it is not (VipAppraiseViewController), and
// opens the teacher's profile from the teacher's head. Made with
// initWithQuestionId: or initFromQuestion: (or plainly by the command
// router, with "key_question_id" among its input arguments), loaded from
// its interface file "TeacherAnswerViewController" and pushed; it loads the
// question itself. Going away, it stops only its own requests. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "discussion/screen/DiscussLeadView.h"
#include "discussion/teacher/TeacherCellDelegate.h"
#include "kit/modal/KXActionSheetDelegate.h"
#include "kit/view/FirstLoadViewDelegate.h"
#include "photosearch/propose/BaseProposeViewController.h"
#include "platform/uikit/UITableView.h"
#include "qa/legacy/AnswerServiceDelegates.h"
#include "shell/base/BaseViewController.h"
#include "shell/hall/LoadMoreDelegate.h"

namespace kelvo {

class AnswerViewAudioHandler;
class Discuss;
class FirstLoadView;
class KXActionSheet;
class KXLoadingView;
class LoadMoreTableView;
struct Notification;
class TeacherInfo;
class TeacherWaitingCell;
class UIButton;
class UIControl;
class UILabel;
class UserAnswer;
class UserQuestion;
class ViewMoveObservation;
class VipTeacherTipView;
class WaitingViewManager;

class TeacherAnswerViewController : public BaseViewController,
                                    public ProposeContentDelegate,
                                    public DiscussLeadViewDelegate,
                                    public UITableViewDataSource,
                                    public UITableViewDelegate,
                                    public KXActionSheetDelegate,
                                    public FirstLoadViewDelegate,
                                    public LoadMoreDelegate,
                                    public FormulaTouchDelegate,
                                    public TeacherCellDelegate,
                                    public GetVipQSDetailsDelegate,
                                    public AdoptVipAnswerDelegate {
 public:
  static constexpr const char* kName = "TeacherAnswerViewController";
  static constexpr const char* kTitle = "老师解答";
  // The command router's input argument naming the question.
  static constexpr const char* kQuestionIdArgument = "key_question_id";
  // A page asks one reply more than it shows: the extra one tells that more
  // remain and comes first in the next page.
  static constexpr std::int64_t kPageLimit = 21;
  static constexpr std::size_t kPageShown = 20;
  static constexpr std::int64_t kDeletedCode = -1001;
  static constexpr const char* kDeletedText = "这个提问已经被删除了哦";
  static constexpr std::int64_t kOrdinaryQuestionCode = -547;
  static constexpr double kSwitchDelaySeconds = 0.8;
  static constexpr const char* kSolvedText = "已解决";
  static constexpr const char* kAppraisedText = "已评价";
  static constexpr const char* kSatisfiedItem = "回答很给力，问题已解决";
  static constexpr const char* kDissatisfiedItem = "对答案不满意";
  static constexpr const char* kAppraiseLaterAlert = "评价之后无法继续向老师追问，如需向老师追问请稍后再评价哦";
  static constexpr const char* kAppraiseLaterButton = "稍后评价";
  static constexpr const char* kPraiseTeacherButton = "给老师好评";
  static constexpr const char* kAppraisingTitle = "评价中...";
  static constexpr const char* kAdoptedToast = "已评为满意答案";
  static constexpr const char* kSendingTitle = "请等待一下下";
  static constexpr const char* kSentToast = "发送回复成功";
  static constexpr const char* kSatisfiedTip = "老师很高兴能够帮你解答问题。得到解答以后自己也需要勤加思考哦。";
  static constexpr const char* kDissatisfiedTipStart =
      "谢谢你的反馈，Kelvito会认真改善今后的回答质量。如有问题请在提问后48小时之内拨打客服电话";
  static constexpr const char* kDissatisfiedTipEnd = "进行咨询。";
  // The bundle setting holding the customer-service number.
  static constexpr const char* kServicePhoneKey = "KelvoServicePhone";
  // Room kept under the table for the tip view and for the composer.
  static constexpr double kTipRoom = 67;
  static constexpr double kComposerRoom = 47;

  // Made by plain name: the question comes from the input arguments.
  TeacherAnswerViewController();
  ~TeacherAnswerViewController() override;
  static std::shared_ptr<TeacherAnswerViewController> initWithQuestionId(std::string questionId);
  // The screen of `question` (its id; none for a null question).
  static std::shared_ptr<TeacherAnswerViewController> initFromQuestion(const std::shared_ptr<UserQuestion>& question);
  // Registers the screen ("initWithQuestionId:", "initFromQuestion:"), its
  // interface file and its cells' files.
  static void registerClass();

  void viewDidLoad() override;
  void viewDidDisappear(bool animated) override;

  const std::string& questionId() const { return questionId_; }
  const std::shared_ptr<UserQuestion>& userQuestion() const { return userQuestion_; }
  const std::shared_ptr<UserAnswer>& userAnswer() const { return userAnswer_; }
  const std::vector<std::shared_ptr<Discuss>>& userDiscussArray() const { return userDiscussArray_; }
  const std::shared_ptr<TeacherInfo>& teacherInfo() const { return teacherInfo_; }
  const std::shared_ptr<WaitingViewManager>& waitingManager() const { return waitingManager_; }
  const std::shared_ptr<AnswerViewAudioHandler>& answerViewAudioHandler() const { return answerViewAudioHandler_; }
  const std::shared_ptr<DiscussLeadView>& leadView() const { return leadView_; }
  const std::shared_ptr<FirstLoadView>& firstLoadView() const { return firstLoadView_; }
  const std::shared_ptr<LoadMoreTableView>& loadMoreView() const { return loadMoreView_; }
  bool isAllLoaded() const { return isAllLoaded_; }
  bool isLoadingMore() const { return isLoadingMore_; }

  // The bottom area and the header's appraisal state (see the .cpp).
  void reOrganizeContentViews();
  void updateAppraiseState();

  // Actions.
  void onButtonAppraise(UIControl& sender);
  void onButtonBack(UIControl& sender);

  // GetVipQSDetailsDelegate.
  void didGetVipQSDetailsSuccess(const DiscussList& replies, const std::shared_ptr<UserAnswer>& answer,
                                 const std::shared_ptr<VipQuestionStatus>& status, std::int64_t offset,
                                 std::int64_t limit, const std::optional<std::string>& appraiseContent,
                                 const std::optional<std::string>& appraiseTime,
                                 const std::shared_ptr<TeacherInfo>& teacherInfo) override;
  void didGetVipQSDetailsFail(const AnswerServiceResult& result, const std::shared_ptr<UserAnswer>& answer,
                              std::int64_t offset, std::int64_t limit) override;
  // AdoptVipAnswerDelegate.
  void didAdoptVipAnswerSuccess(const std::shared_ptr<UserAnswer>& answer,
                                const std::shared_ptr<UserQuestion>& question) override;
  void didAdoptVipAnswerFail(const AnswerServiceResult& result, const std::shared_ptr<UserAnswer>& answer,
                             const std::shared_ptr<UserQuestion>& question) override;
  // The composer's send.
  void proposeDidEdited(const std::shared_ptr<UserTalking>& talking) override;
  void discussLeadViewDidSelectedText(DiscussLeadView& view, const std::string& text, std::int64_t index) override;
  void reloadData(FirstLoadView& view) override;
  bool loadMoreTabelDataSource(LoadMoreTableView& view) override;
  std::optional<bool> loadMoreTableDataSourceAllLoaded(LoadMoreTableView& view) override;
  std::optional<bool> loadMoreTableDataSourceIsLoading(LoadMoreTableView& view) override;
  void teacherCell(UITableViewCell& cell, const std::shared_ptr<KXImageView>& imageView) override;
  void teacherCell(UITableViewCell& cell, const std::shared_ptr<User>& user) override;
  void showContentFormula(const std::shared_ptr<UIImage>& image) override;
  void kxActionSheetClickedButtonAtIndex(KXActionSheet& sheet, std::int64_t buttonIndex) override;

  // Table.
  std::int64_t tableViewNumberOfRowsInSection(UITableView& tableView, std::int64_t section) override;
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override;
  CGFloat tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void scrollViewDidScroll(UIScrollView& scrollView) override;

  // Outlets.
  std::shared_ptr<UITableView> teacherTableView;
  std::shared_ptr<UILabel> labelTitle;
  std::shared_ptr<UIButton> buttonAppraise;
  std::shared_ptr<UILabel> labelSolvedTip;
  std::shared_ptr<UIView> appraiseTips;
  std::shared_ptr<VipTeacherTipView> teacherTipView;
  std::shared_ptr<UIView> viewContent;
  std::shared_ptr<UIButton> buttonBack;
  std::shared_ptr<TeacherWaitingCell> teacherWaitingCell;

 private:
  friend struct TeacherAnswerInterfaceBuilder;

  void setUpWithQuestion(std::shared_ptr<UserQuestion> question);
  void requestPage(std::int64_t offset);
  void makeComposerArea();
  void placeLeadView();
  void changeGuide();
  void scrollViewIsUp(bool up);
  void didGetTeacherAnswer(const Notification& notification);
  void didAppraise(const Notification& notification);
  void protextChange(const Notification& notification);
  void appendClientReply(const std::string& content, const std::optional<std::string>& time);
  void adoptAnswer();
  void askBeforeAdopting();
  void switchToAnswerScreen();
  bool foldProposeView();
  bool isMyQuestion() const;
  bool hasQuestion() const;
  bool hasAnswer() const;
  bool enableAudio() const;
  std::shared_ptr<UITableViewCell> waitingCell();
  std::shared_ptr<UITableViewCell> questionCell(UITableView& tableView);
  std::shared_ptr<UITableViewCell> answerCell(UITableView& tableView, std::int64_t row);
  void showFooter(bool appraiseTipsOn);
  void scrollToEnd();

  std::string questionId_;
  std::shared_ptr<UserQuestion> userQuestion_;
  std::shared_ptr<UserAnswer> userAnswer_;
  std::vector<std::shared_ptr<Discuss>> userDiscussArray_;
  std::shared_ptr<TeacherInfo> teacherInfo_;
  std::shared_ptr<WaitingViewManager> waitingManager_;
  std::shared_ptr<AnswerViewAudioHandler> answerViewAudioHandler_;
  std::shared_ptr<DiscussLeadView> leadView_;
  // The guide follows the composer wherever it moves.
  std::unique_ptr<ViewMoveObservation> composerMoves_;
  std::shared_ptr<KXLoadingView> loadingDialog_;
  std::shared_ptr<FirstLoadView> firstLoadView_;
  std::shared_ptr<LoadMoreTableView> loadMoreView_;
  std::shared_ptr<KXActionSheet> appraiseSheet_;
  bool isAllLoaded_ = false;
  bool isLoadingMore_ = false;
  double lastPositionY_ = 0;
  // Bumped on teardown: delayed work of a gone screen finds it changed.
  std::uint64_t generation_ = 0;
};

}  // namespace kelvo
