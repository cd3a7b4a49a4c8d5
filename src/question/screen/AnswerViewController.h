// The screen of one question, from the interface file
// "AnswerViewController": a table with the question and its supplements in
// the first row, the answers below it and a spacer (or, with no answer, the
// no-answer hint), a composer at the bottom for everybody but the asker
// (who gets a supplement composer on demand), pull-down to refresh the
// whole question and pull-up for more answers. The first load runs under a
// white cover; a deleted question gets its text, any other failure a panel
// that loads again when tapped. What the viewer does with the question and
// its answers (answer, supplement, resend, adopt, praise with the share
// prompt, collect, discuss, profiles, report and delete, pictures, ask
// others, the answering guide) is handled here too.
//
// In photo-search mode the answer rows give way to the question-bank
// answers photo search recommended, with their number bar and an adopt
// bar; a question just posted polls its recognition state while the screen
// shows. The reduced twin (AnswerLessOperationViewController) is this class
// configured read-only.
//
// One instance per push, released when popped; it owns its handlers. Main
// thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "kit/modal/KXActionSheetDelegate.h"
#include "kit/text/KXRemixViewDelegate.h"
#include "kit/view/FirstLoadViewDelegate.h"
#include "photosearch/propose/BaseProposeViewController.h"
#include "platform/uikit/UITableView.h"
#include "qa/legacy/AnswerServiceDelegates.h"
#include "question/cells/AnswerTableViewCellDelegate.h"
#include "question/cells/QuestionContentCellDelegate.h"
#include "question/cells/SupplyQuestionContentViewDelegate.h"
#include "question/cells/WebAnswerTableViewCellDelegate.h"
#include "question/hints/NoneAnswerHintHandlerDelegate.h"
#include "question/menu/AnswerMoreMenuHandler.h"
#include "question/ocr/OcrAnswerTableViewCell.h"
#include "question/ocr/OcrAnswerTopView.h"
#include "question/ocr/OcrQuestionDataHandler.h"
#include "shell/base/BaseViewController.h"
#include "shell/base/login/LoginNavigationControllerDelegate.h"

namespace kelvo {

class AnswerTableViewCell;
class AnswerViewAudioHandler;
class AnswerViewDataHandler;
class AnswerViewShowGongLueButton;
class FirstLoadView;
class ImagePreView;
class ImagePreViewGuideView;
class KXActionSheet;
class KXLoadingView;
class KXRefreshViewManager;
class NoneAnswerHintHandler;
class QuestionContentCell;
class UIButton;
class UIImage;
class UILabel;
class UserQuestion;
class ViewingAnswer;
class WebAnswerTableViewCell;
struct Notification;

class AnswerViewController : public BaseViewController,
                             public UITableViewDataSource,
                             public UITableViewDelegate,
                             public FirstLoadViewDelegate,
                             public ProposeContentDelegate,
                             public QuestionContentCellDelegate,
                             public SupplyQuestionContentViewDelegate,
                             public AnswerTableViewCellDelegate,
                             public WebAnswerTableViewCellDelegate,
                             public KXRemixViewDelegate,
                             public AdoptBestAnswerDelegate,
                             public PraiseUserAnswerDelegate,
                             public KXActionSheetDelegate,
                             public AnswerMoreMenuHandlerDelegate,
                             public LoginNavigationControllerDelegate,
                             public NoneAnswerHintHandlerDelegate,
                             public OcrAnswerTopViewDelegate,
                             public OcrAnswerCellDelegate,
                             public OcrQuestionDataHandlerDelegate {
 public:
  static constexpr const char* kName = "AnswerViewController";
  static constexpr const char* kTitle = "问题详情";
  static constexpr const char* kQuestionIdArgument = "key_question_id";
  static constexpr const char* kAskOtherTitle = "没有我要的，继续提问";
  static constexpr const char* kCollectMenuLabel = "收藏菜单";
  static constexpr const char* kOcrAdoptTitle = "满意，采纳这个答案";
  static constexpr const char* kOcrGuideText = "觉得推荐的答案对你有帮助，就点这里采纳吧~";
  static constexpr const char* kNoQuestionTitle = "系统出现错误，未发现问题，请联系开发人员。";
  static constexpr const char* kLoadingText = "加载中……";
  static constexpr const char* kReducedHintTip = "这道题还没有人回答哦";
  static constexpr const char* kDeletedText = "这个提问已经被删除了哦";
  static constexpr const char* kWaitRefreshToast = "别急哦，先等刷新结束后再加载更多~";
  static constexpr const char* kWaitLoadToast = "别急哦，先等加载结束后再刷新~";
  static constexpr const char* kGongLueAlert = "若需要查看答题攻略，请前往设置页面";
  static constexpr const char* kGongLuePath = "jst/answerMethod";
  static constexpr const char* kGongLueTitle = "答题攻略";
  static constexpr const char* kLoginTitle = "你还没有登录，请先登录哦~";
  static constexpr const char* kEmptySupplyTitle = "请输入补充或图片。";
  static constexpr const char* kOverLimitTitle = "问题已达最大编辑次数，无法补充提问~";
  static constexpr const char* kAdoptTitle = "是否采纳TA的答案";
  static constexpr const char* kWaitingTitle = "请稍候一下……";
  static constexpr const char* kReturnPibbetFormat = "采纳答案，返还%ldPibbet~";
  static constexpr const char* kAwardJiFenFormat = "采纳答案，经验值+%ld";
  static constexpr const char* kOwnPraiseTitle = "不能给自己点赞哦~";
  static constexpr const char* kSharePromptTitle = "很高兴Kelvito能够帮到你，是否将Kelvo分享给其他小伙伴呢？";
  static constexpr const char* kShareText =
      "刚才发现了一个做作业的神器，有人帮忙解答作业，超级好用，叫“Kelvo作业”，你也赶紧试试：";
  static constexpr const char* kShareTitle = "Kelvo作业";
  static constexpr const char* kCollect = "收藏题目";
  static constexpr const char* kUncollect = "取消收藏";
  static constexpr const char* kCollecting = "收藏题目中";
  static constexpr const char* kUncollecting = "取消收藏中";
  static constexpr const char* kCollected = "题目收藏成功";
  static constexpr const char* kUncollected = "取消收藏成功";
  static constexpr const char* kOcrEmptyToast = "推荐问题为空，请重试";
  static constexpr const char* kOcrGuideShownKey = "hasOcrAnswerGuideShowed";
  static constexpr const char* kPreviewGuideShownKey = "hasImagePreViewGuideShowed";
  static constexpr const char* kGongLueFirstKey = "isfirst_gong_lue_button";
  static constexpr const char* kAdoptedNotification = "godiscribe_perference";
  static constexpr const char* kDiscussScreen = "DiscussViewController";
  static constexpr const char* kOtherUserScreen = "OtherUserViewController";
  static constexpr const char* kShareScreen = "SoftwareShareViewController";
  static constexpr const char* kBrowserScreen = "WapBrowserViewController";
  static constexpr const char* kSimilarPageScreen = "ExtraSearchViewController";
  static constexpr const char* kPaddingCellId = "paddingCell";
  static constexpr CGFloat kHeaderHeight = 64;
  static constexpr CGFloat kPaddingHeight = 10;
  static constexpr CGFloat kUnmeasuredWebHeight = 91;
  static constexpr double kReplaceDelaySeconds = 0.5;
  static constexpr double kMoreReloadDelaySeconds = 0.2;
  static constexpr double kPreviewGuideDelaySeconds = 0.2;
  static constexpr std::int64_t kDeletedCode = -1001;
  static constexpr std::int32_t kShareSource = 8;
  static constexpr std::int32_t kShareTypeTimeline = 4;

  // initWithNibName:bundle: with no question and every flag off.
  AnswerViewController();
  // initWithQuestion:, initWithQuestion:newQuestion:.
  explicit AnswerViewController(std::shared_ptr<UserQuestion> question, bool newQuestion = false);
  ~AnswerViewController() override;
  // Registers the screen ("initWithQuestion:", "initWithQuestion:newQuestion:",
  // "initWithQuestion:isOcrAnswer:", "initWithQuestion:askOtherButton:" with
  // the similar-question page's ask-anyway button) and its interface file.
  static void registerClass();
  // initWithQuestion:isOcrAnswer:.
  static std::shared_ptr<AnswerViewController> initWithQuestion(std::shared_ptr<UserQuestion> question,
                                                                bool isOcrAnswer);

  // Pops `current` without animation and pushes a new answer screen of
  // `question`, but only while `current` is still the top of its
  // navigation stack (a user who went back or covered it keeps where they
  // are).
  static void replaceWithAnswerScreen(UIViewController& current, const std::shared_ptr<UserQuestion>& question,
                                      bool animatedPush);

  const std::shared_ptr<UserQuestion>& question() const { return question_; }
  void setQuestion(std::shared_ptr<UserQuestion> question) { question_ = std::move(question); }
  bool isNewQuestion() const { return isNewQuestion_; }
  bool isOcrAnswer() const { return isOcrAnswer_; }
  bool isOcrGetResultOnce() const { return isOcrGetResultOnce_; }
  bool isRequestingQuestion() const { return isRequestingQuestion_; }
  bool isNeedShowGongLueAlertWhenAppear() const { return isNeedShowGongLueAlertWhenAppear_; }
  // The page's ask-anyway button this screen's own one fires (not
  // retained), when opened from the similar-question page.
  void setAskOtherButton(const std::shared_ptr<UIButton>& button) { askOtherButton_ = button; }
  // The ask-others bar's button while the bar shows; null otherwise.
  std::shared_ptr<UIButton> buttonAskOther() const;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  // ---- Loading ----
  void loadQuestionFirst();
  void didloadQuestionFirstSuccess();
  void showNetworkFailWithCode(std::int64_t code);
  void reloadData(FirstLoadView& view) override;
  void noneAnswerHintHandlerDidFinishLoadTasks(NoneAnswerHintHandler& handler) override;

  // ---- Table ----
  std::int64_t tableViewNumberOfRowsInSection(UITableView& tableView, std::int64_t section) override;
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override;
  CGFloat tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  bool tableViewCanEditRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::optional<NSIndexPath> tableViewWillSelectRowAtIndexPath(UITableView& tableView,
                                                               const NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void scrollViewDidScroll(UIScrollView& scrollView) override;
  void scrollViewWillBeginDragging(UIScrollView& scrollView) override;
  void scrollViewWillEndDragging(UIScrollView& scrollView, CGPoint velocity, CGPoint& targetContentOffset) override;
  void scrollViewDidEndDragging(UIScrollView& scrollView, bool decelerate) override;

  // ---- Interface file actions ----
  void goBack(UIControl& sender);
  void actionButtonSupperGoods(UIControl& sender);
  void actionButtonAskOther(UIControl& sender);
  void clickedButtonOcrAdopt(UIControl& sender);
  void tapViewOcrAdoptGuide(UIGestureRecognizer& recognizer);
  void onClickShowGongLue(UIControl& sender);

  // ---- Composer ----
  void proposeDidEdited(const std::shared_ptr<UserTalking>& talking) override;
  void baseProposeViewControllerDidFoldProposeView(BaseProposeViewController& composer) override;

  // ---- Question row and supplements ----
  void questionContentCellDidClickButtonSupply(QuestionContentCell& cell) override;
  void questionContentCell(QuestionContentCell& cell, const std::shared_ptr<UIView>& tappedView) override;
  void didQuestionContentCellFinishLoadImage(QuestionContentCell& cell) override;
  void supplyQuestionContentViewDidResize(SupplyQuestionContentView& view) override;
  void supplyQuestionContentViewDidResendViewingSupply(SupplyQuestionContentView& view,
                                                       const std::shared_ptr<ViewingSupply>& supply) override;
  void supplyQuestionContentViewNeedEditingViewingSupply(SupplyQuestionContentView& view,
                                                         const std::shared_ptr<ViewingSupply>& supply) override;
  void supplyQuestionContentViewOverLimitViewingSupply(SupplyQuestionContentView& view,
                                                       const std::shared_ptr<ViewingSupply>& supply) override;
  void supplyQuestionContentView(SupplyQuestionContentView& view, const std::shared_ptr<UIView>& tappedView) override;
  void remixViewDidTaped(KXRemixView& view, const std::shared_ptr<KXRemixImage>& image) override;

  // ---- Answer rows ----
  void answerTableViewCellAnswerWillBeAdopted(AnswerTableViewCell& cell,
                                              const std::shared_ptr<UserAnswer>& answer) override;
  void answerTableViewCellAnswerWillBePraised(AnswerTableViewCell& cell,
                                              const std::shared_ptr<UserAnswer>& answer) override;
  void answerTableViewCellAnswerWillBeComment(AnswerTableViewCell& cell,
                                              const std::shared_ptr<UserAnswer>& answer) override;
  void answerTableViewCell(AnswerTableViewCell& cell, const std::shared_ptr<UIImage>& image,
                           const std::optional<std::string>& url, bool formula) override;
  void answerTableViewCellDidLongPress(AnswerTableViewCell& cell) override;
  void answerTableViewCellNeedReloading(AnswerTableViewCell& cell) override;
  void answerTableViewCell(AnswerTableViewCell& cell, const std::shared_ptr<User>& user) override;
  void webAnswerTableViewCell(WebAnswerTableViewCell& cell, double height) override;

  // ---- Services, menus, login ----
  void didAdoptBestAnswerSuccess(const std::shared_ptr<UserAnswer>& answer, const std::shared_ptr<UserQuestion>& question,
                                 const std::shared_ptr<UserMoney>& extra, std::int64_t returnPibbet,
                                 std::int64_t awardJiFen) override;
  void didAdoptBestAnswerFail(const AnswerServiceResult& result, const std::shared_ptr<UserAnswer>& answer,
                              const std::shared_ptr<UserQuestion>& question) override;
  void didPraiseUserAnswerSuccess(const std::shared_ptr<UserAnswer>& answer) override;
  void didPraiseUserAnswerFail(const AnswerServiceResult& result, const std::shared_ptr<UserAnswer>& answer) override;
  void kxActionSheetClickedButtonAtIndex(KXActionSheet& sheet, std::int64_t buttonIndex) override;
  void answerMoreMenuHandlerDidFinish(AnswerMoreMenuHandler& handler) override;
  void answerMoreMenuHandlerReportedAnswer(AnswerMoreMenuHandler& handler,
                                           const std::shared_ptr<UserAnswer>& answer) override;
  void answerMoreMenuHandlerDeletedAnswer(AnswerMoreMenuHandler& handler,
                                          const std::shared_ptr<UserAnswer>& answer) override;
  void loginNavigationControllerWillDismiss(LoginNavigationController& controller) override;

  // ---- Photo search ----
  void ocrAnswerTopView(OcrAnswerTopView& view, std::int64_t index) override;
  void ocrAnswerTableViewCell(OcrAnswerTableViewCell& cell, std::int64_t index) override;
  void didOcrProcessing(OcrQuestionDataHandler& handler) override;
  void didOcrNoNeed(OcrQuestionDataHandler& handler) override;
  void didOcrEndAndNoResult(OcrQuestionDataHandler& handler) override;

  // ---- Own operations ----
  void sendAnswer(const std::shared_ptr<UserTalking>& talking);
  void scrollToNewAnswer();
  void supplyQuestion(const std::shared_ptr<UserTalking>& talking);
  void collectQuestion();
  void toComment(const std::shared_ptr<UserAnswer>& answer);
  void toOtherUser(const std::shared_ptr<User>& user);
  void preImage(const std::shared_ptr<UIImage>& image, const std::optional<std::string>& url, bool formula);
  void jumpToLogin();
  // Takes the picture guide away when it shows.
  void dismissImagePreViewGuide();
  void showLoading();
  void dismissLoading();
  // False while a voice recording runs (the composer then pauses it).
  bool foldProposeView();

  // ---- Parts, for the interface file and for tests ----
  const std::shared_ptr<UITableView>& tableViewAnswers() const { return tableViewAnswers_; }
  const std::shared_ptr<AnswerViewDataHandler>& dataHandler() const { return dataHandler_; }
  const std::shared_ptr<AnswerViewAudioHandler>& answerViewAudioHandler() const { return answerViewAudioHandler_; }
  const std::shared_ptr<NoneAnswerHintHandler>& noneAnswerHintHandler() const { return noneAnswerHintHandler_; }
  const std::shared_ptr<OcrQuestionDataHandler>& ocrQuestionDataHandler() const { return ocrQuestionDataHandler_; }
  const std::shared_ptr<AnswerMoreMenuHandler>& moreMenuHandler() const { return moreMenuHandler_; }
  const std::shared_ptr<KXRefreshViewManager>& refreshManager() const { return refreshManager_; }
  const std::shared_ptr<QuestionContentCell>& questionCell() const { return questionCell_; }
  const std::shared_ptr<FirstLoadView>& noNetworkView() const { return noNetworkView_; }
  const std::shared_ptr<UIView>& firstLoadingView() const { return firstLoadingView_; }
  const std::shared_ptr<OcrAnswerTopView>& ocrAnswerTopView() const { return ocrAnswerTopView_; }
  const std::shared_ptr<OcrAnswerTableViewCell>& ocrAnswerTableViewCell() const { return ocrAnswerTableViewCell_; }
  const std::shared_ptr<ImagePreView>& imagePreView() const { return imagePreView_; }
  const std::shared_ptr<ImagePreViewGuideView>& imagePreViewGuideView() const { return imagePreViewGuideView_; }
  std::shared_ptr<KXLoadingView> loadingView() const { return loadingView_.lock(); }
  const std::map<std::string, std::shared_ptr<WebAnswerTableViewCell>>& webAnswerCells() const {
    return webAnswerCells_;
  }
  std::int64_t onlookerNumber() const { return onlookerNumber_; }

  std::shared_ptr<UIButton> buttonBack;
  std::shared_ptr<UILabel> labelTitle;
  std::shared_ptr<UIButton> buttonSupperGoods;
  std::shared_ptr<UIView> viewAskOther;
  std::shared_ptr<UIButton> buttonAskOtherBar;
  std::shared_ptr<UIView> viewOcrAdopt;
  std::shared_ptr<UIButton> buttonOcrAdopt;
  std::shared_ptr<UIView> viewOcrAdoptGuide;
  std::shared_ptr<AnswerViewShowGongLueButton> buttonShowGongLue;

 protected:
  // A subclass with its own interface file (built as this screen's).
  AnswerViewController(std::string nibName, std::shared_ptr<UserQuestion> question);
  static void registerInterface(const std::string& nibName);
  // The read-only twin: no visible composer, no actions on answers, no
  // photo-search or new-question mode, no answering guide.
  void setReduced(bool reduced) { reduced_ = reduced; }
  bool isReduced() const { return reduced_; }
  // The interface file and the cells' files this screen uses.
  virtual std::string answerCellNib() const;
  virtual std::string answerCellReuseId() const;
  virtual std::string webAnswerCellNib() const;
  virtual CGFloat answerRowHeight(const ViewingAnswer& answer, bool applyForBest) const;
  // Wires a freshly loaded or dequeued answer row to this screen.
  virtual void attachAnswerCell(AnswerTableViewCell& cell);

 private:
  friend struct AnswerScreenBuilder;

  void resetProposeViewController();
  void keepBottomBarsInFront();
  void makeHintHandler();
  void initializeRefreshView();
  void addFirstLoading();
  void removeFirstLoading();
  void makeQuestionContentCell();
  std::shared_ptr<UITableViewCell> getAnswerCell(UITableView& tableView, std::int64_t row);
  std::shared_ptr<UITableViewCell> paddingCell(UITableView& tableView);
  std::shared_ptr<UITableViewCell> ocrCell(UITableView& tableView);
  bool needShowSupplyButton() const;
  bool isAsker() const;
  bool isMe(const std::shared_ptr<User>& user) const;
  void markQuestionAndReload();
  void addGongLueButton();
  // Ends the answer list with room for the guide disc while it shows, so
  // that the last answer scrolls clear of it.
  void keepLastAnswerClearOfGuide();
  void keepOcrAdoptGuideInFront();
  void keyboardWillShow(const Notification& notification);
  void showPreviewGuide();
  void observeDataHandler();
  void loadAllFromPull();
  void loadMoreFromPull();
  void countPraiseForSharePrompt();
  void showSharePanel();
  void removeAnswerRowAt(std::int64_t position);
  void openDiscussion(const std::shared_ptr<UserAnswer>& answer, bool isTouchButton);
  std::int64_t answerCount() const;
  std::shared_ptr<ViewingAnswer> answerAtRow(std::int64_t row) const;
  // Photo-search mode steps.
  bool tryDealEvaluatedOcrAnswer();
  void tryShowOcrAnswerGuide();
  void trySetOcrQuestionTopView();
  void insertToShowNoAnswerHint();
  void reloadToShowNoAnswerHint();
  void updatePinnedTopView();
  bool isBelowSimilarPage() const;

  std::shared_ptr<UserQuestion> question_;
  bool isNewQuestion_ = false;
  bool isOcrAnswer_ = false;
  bool isOcrGetResultOnce_ = false;
  bool isRequestingQuestion_ = false;
  bool isNeedReloadNoneAnswerHint_ = false;
  bool isNeedShowGongLueAlertWhenAppear_ = false;
  bool isNeedReloadQuestion_ = false;
  bool isFirstLoading_ = true;
  bool isAutoSendingAnswer_ = false;
  bool isAutoCollectingQuestion_ = false;
  bool reduced_ = false;
  std::int64_t onlookerNumber_ = 0;
  bool observingKeyboard_ = false;
  bool observingDataHandler_ = false;

  std::shared_ptr<UITableView> tableViewAnswers_;
  std::shared_ptr<QuestionContentCell> questionCell_;
  std::map<std::string, std::shared_ptr<WebAnswerTableViewCell>> webAnswerCells_;
  std::shared_ptr<OcrAnswerTopView> ocrAnswerTopView_;
  std::shared_ptr<OcrAnswerTableViewCell> ocrAnswerTableViewCell_;
  std::shared_ptr<AnswerViewDataHandler> dataHandler_;
  std::shared_ptr<AnswerViewAudioHandler> answerViewAudioHandler_;
  std::shared_ptr<NoneAnswerHintHandler> noneAnswerHintHandler_;
  std::shared_ptr<OcrQuestionDataHandler> ocrQuestionDataHandler_;
  std::shared_ptr<AnswerMoreMenuHandler> moreMenuHandler_;
  std::shared_ptr<KXRefreshViewManager> refreshManager_;
  std::shared_ptr<FirstLoadView> noNetworkView_;
  std::shared_ptr<UIView> firstLoadingView_;
  std::weak_ptr<KXLoadingView> loadingView_;
  std::shared_ptr<ImagePreView> imagePreView_;
  std::shared_ptr<ImagePreViewGuideView> imagePreViewGuideView_;
  // The guide is to show once its delay after the keyboard has passed.
  bool previewGuideDue_ = false;
  std::shared_ptr<KXActionSheet> collectSheet_;
  std::weak_ptr<UIButton> askOtherButton_;
  std::weak_ptr<UINavigationController> navigation_;
  std::shared_ptr<UIView> deletedView_;
  int refreshingContext_ = 0;
  int loadingMoreContext_ = 0;
};

}  // namespace kelvo
