// The ask-a-question screen: a text of up to 1000 characters, at most one
// photo, a grade and subject (required) and an optional reward; pressing send
// validates, may first search for similar questions, and posts the question,
// whose screen then opens. Keeps only the subject last picked in the picker,
// in the current user's question draft. Built from its interface file
// "QuestionViewController", one instance per push; main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "capture/photo/PhotoManager.h"
#include "kit/image/ImagePreViewDelegate.h"
#include "photosearch/ask/ChooseView.h"
#include "photosearch/ask/PibbetSelectingView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/UITextView.h"
#include "qa/legacy/QuestionServiceDelegates.h"
#include "shell/base/BaseViewController.h"
#include "shell/base/login/LoginNavigationControllerDelegate.h"
#include "user/service/MoneyService.h"

namespace kelvo {

// Declared here without definitions, because this header uses these types only inside shared_ptr
// or reference parameters. Code that calls their members must include their full headers.
class KXAlertView;
class KXLoadingView;
class ServiceResultObject;
class UIButton;
class UIControl;
class UIImageView;
class UITapGestureRecognizer;
class UserQuestion;

class QuestionViewController : public BaseViewController,
                               public ChooseViewDelegate,
                               public PibbetSelectingViewDelegate,
                               public GetAvailableRewardPibbetDelegate,
                               public PhotoManagerDelegate,
                               public ImagePreViewDelegate,
                               public UITextViewDelegate,
                               public SearchQuestionsDelegate,
                               public LoginNavigationControllerDelegate {
 public:
  static constexpr const char* kName = "QuestionViewController";
  static constexpr const char* kContentArgumentKey = "key_question_content";
  static constexpr const char* kPlaceholder = "拍照提问一次请只提一道题。简略描述一下你的问题，能更快被解答哦。";
  // This is the text limit in characters. kTooLongAlert spells out the same number, so if you
  // change one you must change the other.
  static constexpr std::size_t kMaxTextLength = 1000;
  static constexpr const char* kTooLongAlert = "输入的文字太长了，不要超过1000字哦!";
  static constexpr const char* kLoadingRewardTitle = "努力加载中……";
  static constexpr const char* kNoRewardAlert = "暂时无法悬赏，请稍后再试一下哦~";
  static constexpr const char* kRewardFailedAlert = "网络调皮了，稍后再试一下哦~";
  static constexpr const char* kLoginToRewardAlert = "请先登录再进行悬赏哦~";
  static constexpr const char* kLowBalancePrompt =
      "Pibbet不足？进行每日分享，将Kelvo分享给小伙伴们就可以获得Pibbet哦！";
  static constexpr const char* kAskingClosedPrompt =
      "Hi,如果Kelvo对你的学习有帮助的话，请把Kelvo分享给其他受困于题海的小伙伴吧~";
  // These two tags are distinct, so the tag passed to showDialogWithTitle can tell the low-balance
  // prompt apart from the asking-closed prompt.
  static constexpr std::int64_t kLowBalancePromptTag = 881;
  static constexpr std::int64_t kAskingClosedPromptTag = 882;
  // The debounce interval is in seconds. lastSubmitTouchTime_ is a double, so it can be compared
  // with this value directly.
  static constexpr double kSendDebounceSeconds = 0.5;
  // didSearchQuestionsSuccess and didSearchQuestionsFail receive the limit and type they were
  // called with. A reply can therefore be checked against these two constants.
  static constexpr std::int64_t kSimilarSearchLimit = 10;
  static constexpr std::int64_t kSimilarSearchType = 2;

  // The outcomes of commitQuestion.
  enum CommitCode : std::int64_t {
    // Every value is written out, so reordering the list keeps the numbers. Callers get them back
    // as the std::int64_t from commitQuestion, which is the enum's underlying type, and no name
    // here has the value 5.
    kCommitStarted = 0,
    kCommitNoContent = 1,
    kCommitNoSubject = 2,
    kCommitNotLoggedIn = 3,
    kCommitBlankText = 4,
    kCommitAskingClosed = 6,
    kCommitTooShort = 7,
  };

  QuestionViewController();
  ~QuestionViewController() override;
  static void registerClass();

  // The photo is taken as a shared_ptr by value, so the caller and the controller share ownership.
  // Passing null leaves the screen with no photo.
  void setQuestionImage(std::shared_ptr<PhotoSource> photo) { questionImage_ = std::move(photo); }
  // Passing std::nullopt clears any earlier text. An empty string is still a present value.
  void setAutoInputContent(std::optional<std::string> text) { autoInputContent_ = std::move(text); }

  // Actions of the interface file.
  void cancelButtonTouchUpInside();
  void sendQuestion();
  void toSelectSubject();
  void toGetPhoto();
  void toReward();
  void touchBackground();
  // Wired to no control.
  void justForFun();

  // The posting flow.
  std::int64_t commitQuestion();
  std::shared_ptr<UserQuestion> makeQuestion(const std::optional<std::string>& photoURL);
  void proposeUserQuestion();
  void jumpToLogin();
  void requireRewardList();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  // ChooseViewDelegate.
  bool respondsToChooseViewWithSubject() const override { return true; }
  void chooseView(ChooseView& view, const std::shared_ptr<Subject>& subject) override;
  // PibbetSelectingViewDelegate.
  std::optional<UserMoneyList> pibbetSelectingViewConfigForSelecting(PibbetSelectingView& view) override;
  bool respondsToSelectedMoney() const override { return true; }
  std::shared_ptr<UserMoney> pibbetSelectingViewSelectedMoney(PibbetSelectingView& view) override;
  bool respondsToUserToltalMoney() const override { return true; }
  std::shared_ptr<UserMoney> pibbetSelectingViewUserToltalMoney(PibbetSelectingView& view) override;
  void pibbetSelectingView(PibbetSelectingView& view, const std::shared_ptr<UserMoney>& money) override;
  void pibbetSelectingViewDidSelectInvalidMoney(PibbetSelectingView& view,
                                                const std::shared_ptr<UserMoney>& money) override;
  // GetAvailableRewardPibbetDelegate.
  void didGetAvailableRewardPibbetSuccess(const std::vector<std::shared_ptr<UserMoney>>& moneys) override;
  void didGetAvailableRewardPibbetFail(const std::shared_ptr<ServiceResultObject>& result) override;
  // PhotoManagerDelegate.
  void photoManagerDidFinishedPickImage(PhotoManager& manager, const std::shared_ptr<PhotoSource>& photo) override;
  void photoManagerDidCancel(PhotoManager& manager) override;
  // ImagePreViewDelegate.
  void imagePreViewClickedButtonDelete(ImagePreView& view) override;
  void imagePreView(ImagePreView& view, const std::shared_ptr<UIImage>& rotatedImage) override;
  // UITextViewDelegate.
  void textViewDidBeginEditing(UITextView& view) override;
  void textViewDidEndEditing(UITextView& view) override;
  // This follows the UIKit should-change-text contract: returning false rejects the edit in range.
  // That is where kMaxTextLength can be enforced before the text grows.
  bool textView(UITextView& view, NSRange range, const std::string& text) override;
  // SearchQuestionsDelegate.
  void didSearchQuestionsSuccess(const std::vector<std::shared_ptr<Question>>& list, const std::string& keyword,
                                 std::int64_t offset, std::int64_t limit, std::int64_t type,
                                 const std::shared_ptr<Page>& page, std::int64_t grade,
                                 std::int64_t subject) override;
  void didSearchQuestionsFail(const QuestionServiceResult& result, const std::string& keyword, std::int64_t offset,
                              std::int64_t limit, std::int64_t type) override;
  // LoginNavigationControllerDelegate.
  void loginNavigationControllerWillDismiss(LoginNavigationController& controller) override;

  // Each getter returns a reference into this controller. The reference is only valid while the
  // controller lives and until that field is reassigned.
  const std::shared_ptr<PhotoSource>& questionImage() const { return questionImage_; }
  const std::shared_ptr<Subject>& questionSubject() const { return questionSubject_; }
  const std::shared_ptr<UserMoney>& rewardMoney() const { return rewardMoney_; }
  const std::shared_ptr<UserQuestion>& commitedQuestion() const { return commitedQuestion_; }
  const std::shared_ptr<KXLoadingView>& loadingView() const { return loadingView_; }
  bool needAutoSubmit() const { return needAutoSubmit_; }
  bool isGotRewardListCompleted() const { return isGotRewardListCompleted_; }
  const std::shared_ptr<KXAlertView>& alertViewSelectingReward() const { return alertViewSelectingReward_; }

  // Every member starts out null or empty and is filled in all at once through setOutlets.
  struct Outlets {
    std::shared_ptr<UIButton> buttonCamera;
    std::shared_ptr<UITextView> textViewQuestion;
    std::shared_ptr<UIButton> buttonSelectSubject;
    std::shared_ptr<UIImageView> imageArrow;
    std::shared_ptr<UIButton> buttonReward;
    std::shared_ptr<UIButton> buttonSubmit;
    std::shared_ptr<UIButton> buttonBack;
    std::shared_ptr<ChooseView> chooseView;
    std::shared_ptr<PibbetSelectingView> pibbetSelectingView;
    // This holds any number of views, which may be none at all.
    std::vector<std::shared_ptr<UIView>> circleCornerViews;
  };
  const Outlets& outlets() const { return outlets_; }
  // The whole struct is replaced. Any outlet missing from the argument becomes null, even if it
  // was set before.
  void setOutlets(Outlets outlets) { outlets_ = std::move(outlets); }

 private:
  // The controller is returned as a shared_ptr so that callbacks can hold it by shared ownership
  // instead of by a raw this.
  std::shared_ptr<QuestionViewController> selfScreen();
  void placeSubjectArrow();
  void setPlaceholder();
  void showPhotoOnCameraButton(const std::shared_ptr<UIImage>& image);
  void saveForwardSubject();
  void showQuestionTimesDialog();
  void showDialogWithTitle(const std::string& title, std::int64_t tag);
  void showSharePanel();
  void showLoadingAlert();
  void dismissLoadingAlert();
  void openQuestion(const std::shared_ptr<UserQuestion>& question);
  void stopSearchingSimilar();

  Outlets outlets_;
  // Null means no photo. The header comment above allows at most one.
  std::shared_ptr<PhotoSource> questionImage_;
  // This stays null until the user picks a subject. The header comment above treats the subject as
  // required for sending.
  std::shared_ptr<Subject> questionSubject_;
  std::optional<std::string> autoInputContent_;
  // Null means no reward was chosen, which is allowed because the reward is optional.
  std::shared_ptr<UserMoney> rewardMoney_;
  // When the optional is empty, no list has been received yet. When it holds an empty vector, a
  // reply arrived with nothing in it. These are different states, so keep them separate.
  std::optional<std::vector<std::shared_ptr<UserMoney>>> availableRewardMoneys_;
  // This flag is kept apart from availableRewardMoneys_, so "finished" and "holding a list" can
  // differ, for example after a failed fetch.
  bool isGotRewardListCompleted_ = false;
  std::shared_ptr<KXAlertView> alertViewSelectingReward_;
  std::shared_ptr<UserQuestion> commitedQuestion_;
  std::shared_ptr<KXLoadingView> loadingView_;
  // needAutoSubmit_ starts false and lastSubmitTouchTime_ starts at 0, so the first send is never
  // debounced.
  bool needAutoSubmit_ = false;
  double lastSubmitTouchTime_ = 0;
  std::shared_ptr<PhotoManager> photoManager_;
  std::shared_ptr<UITapGestureRecognizer> keyboardRecognizer_;
  // The observer tokens are kept as members so they live as long as the controller. Dropping them
  // would lose the handles needed to remove the keyboard observers.
  std::vector<ObserverToken> keyboardObservers_;
};

}  // namespace kelvo
