// The native daily practice quiz: three levels a day, one question each,
// level 3 chosen by school grade (picked once with the grade drop-down). A
// right answer earns a logged-in user one experience point, at most three a
// day, announced by a small toast; after level 3 a completed picture shows.
// The user can share the current question, go back, or jump to the question
// list filtered by the practice grade. Opened by the page-cache policy when
// the practice page has no address. Talks only to PracticeService, holding
// its two slots while it lives, and keeps its own PracticeDayCountManager.
// Made from its interface file "PracticeViewController" and pushed. Main thread.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "daily/service/PracticeServiceDelegates.h"
#include "daily/view/PracticeGradeSelectView.h"
#include "daily/view/PracticeQuestionView.h"
#include "platform/foundation/NotificationCenter.h"
#include "shell/base/BaseViewController.h"

namespace kelvo {

class KXScrollView;
class PracticeDayCountManager;
class User;
class UIButton;
class UIControl;
class UIImageView;
class UILabel;
class UserShareObject;

class PracticeViewController : public BaseViewController,
                               public PracticeQuestionViewDelegate,
                               public PracticeGradeSelectViewDelegate,
                               public GetPracticeDelegate,
                               public AddScoreDelegate {
 public:
  static constexpr const char* kName = "PracticeViewController";
  static constexpr const char* kCompletedTitle = "挑战完成";
  static constexpr const char* kLoadingText = "加载中……";
  static constexpr const char* kFailureText = "网络调皮了，Kelvito找不到题目了，请检查网络设置！";
  static constexpr const char* kToastText = "回答正确，经验值+1";
  static constexpr const char* kAllRightPicture = "image_practice_allright";
  static constexpr const char* kCompletedPicture = "image_practice_completed";
  static constexpr const char* kShareEvent = "2105";
  // How many experience awards a user may claim a day.
  static constexpr std::int64_t kAwardsADay = 3;

  PracticeViewController();
  ~PracticeViewController() override;
  // Registers the screen, its interface file and those of its views.
  static void registerClass();
  // What the bottom button does with the practice grade: set by the
  // application, which knows the question list and the tab bar.
  static void setQuestionListAction(std::function<void(std::int64_t grade)> action);

  // "第一关" for level 1 ("第%@关" with the level's numeral).
  static std::string levelTitle(std::int64_t type);
  // The share text of `type` before its query: see the share panel.
  std::string makeShareTextByType(std::int64_t type);
  // The share payload for share type `shareType`.
  std::shared_ptr<UserShareObject> sharePayload(std::int32_t shareType);

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void resetUserData();
  void prepareAndPractice();
  void reqForPractice();
  void showLoading();
  void removeLoadingAnimated(bool animated);
  void showToast();
  void showCompleted();
  void actionShare(UIControl& sender);
  void toMainController(UIControl& sender);
  void onButtonBack(UIControl& sender);

  // ---- GetPracticeDelegate, AddScoreDelegate ----
  void didGetDailyPracticeSuccess(const std::shared_ptr<Practice>& practice) override;
  void didGetDailyPracticeFail(const PracticeServiceResult& result) override;
  // An award counts at the right answer; its toast shows once the server
  // has added the point, and a failed request gives the award back.
  void didAddScoreSuccess() override;
  void didAddScoreFail(const PracticeServiceResult& result) override;
  // ---- PracticeQuestionViewDelegate ----
  void practiceQuestionViewDidLoadFinished(PracticeQuestionView& view) override;
  void practiceQuestionViewNeedToNext(PracticeQuestionView& view) override;
  void practiceQuestionViewDidAnswerCorrect(PracticeQuestionView& view) override;
  void practiceQuestionViewDidAnswerWrong(PracticeQuestionView& view) override;
  void practiceQuestionViewWillTryToReload(PracticeQuestionView& view) override;
  void practiceQuestionViewDidResize(PracticeQuestionView& view) override;
  // ---- PracticeGradeSelectViewDelegate ----
  void practiceGradeSelectViewSelectedGrade(PracticeGradeSelectView& view, std::int64_t grade) override;
  void practiceGradeSelectViewButtonTouched(PracticeGradeSelectView& view) override;

  std::int64_t type() const { return type_; }
  std::int64_t grade() const { return grade_; }
  std::int64_t number() const { return number_; }
  bool isLoading() const { return isLoading_; }
  bool allCorrect() const { return allCorrect_; }

  // Outlets.
  std::shared_ptr<UILabel> labelTitle, labelDate;
  std::shared_ptr<KXScrollView> scrollView;
  std::shared_ptr<PracticeQuestionView> viewQuestion;
  std::shared_ptr<PracticeGradeSelectView> viewSelectGrade;
  std::shared_ptr<UIButton> buttonBottom, buttonShare, buttonBack;
  std::shared_ptr<UIView> viewCompleted;
  std::shared_ptr<UIImageView> imageViewCompleted;

 private:
  std::shared_ptr<PracticeViewController> self();
  // Stores the level after this one as today's and writes the record.
  void saveAnsweredLevel();

  std::int64_t type_ = 1;
  std::int64_t grade_ = 0;
  std::int64_t number_ = 0;
  bool isLoading_ = false;
  bool allCorrect_ = true;
  std::unique_ptr<PracticeDayCountManager> pracNumManager_;
  std::shared_ptr<UIView> loadingView_;
  std::shared_ptr<User> user_;
  // The user of each add-score request under way, oldest first: each reply
  // settles the oldest.
  std::deque<std::string> pendingAwards_;
  // Right answers of this visit whose award the server refused and which
  // were taken back: they still count as right answers where the day's
  // awards tell how many levels were right.
  std::int64_t awardsRefused_ = 0;
  std::vector<ObserverToken> observers_;
};

}  // namespace kelvo
