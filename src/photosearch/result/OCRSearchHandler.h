// The handler of the photo-search result screen: it commits the new photo
// through the record manager, waits for the record's result message,
// fetches the answers, serves the screen's one row by state, and carries out
// adopting, leaving (tutorial tip, satisfaction question, closing a record
// without answers), asking others, retaking and retrying. Also opens a
// stored record from the message box. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "photosearch/record/QKOCRMessageObserver.h"
#include "photosearch/result/ConditionPopTip.h"
#include "photosearch/result/OCRResultPreviewListControllerDelegate.h"
#include "photosearch/result/OCRSearchDataSourceAndHandler.h"

namespace kelvo {

class QKOCRMessageManager;
class WaitingTimer;

class OCRSearchHandler : public OCRSearchDataSourceAndHandler,
                         public QKOCRMessageObserver,
                         public OCRResultPreviewListControllerDelegate {
 public:
  // Display states.
  static constexpr std::int64_t kStateWaiting = 1;
  static constexpr std::int64_t kStateLoading = 2;
  static constexpr std::int64_t kStateNoAnswer = 3;
  static constexpr std::int64_t kStateAnswers = 4;
  static constexpr std::int64_t kStateNetError = 6;
  // Commit progress.
  static constexpr std::int64_t kCommitPending = 1;
  static constexpr std::int64_t kCommitted = 3;
  static constexpr std::int64_t kSearchFinished = 0;

  static constexpr const char* kNetErrorTip = "网络调皮，搜索失败了";
  static constexpr const char* kNetErrorButton = "重新搜索";
  static constexpr const char* kUploadAgainNotification = "com.ocr.uploadAgainMsg";
  static constexpr const char* kTutorialTipMessage = "Kelvito没能解决一些问题，看看拍题攻略会有帮助哦~";
  static constexpr const char* kTutorialTipClose = "关闭";
  static constexpr const char* kTutorialTipOpen = "去看看";
  static constexpr const char* kWaitingTips[] = {"Kelvito努力搜题中……", "等我一下下，马上给你掏出答案……",
                                                 "Kelvito百科什么都有，等我找找……"};

  static std::shared_ptr<OCRSearchHandler> create();
  ~OCRSearchHandler() override;

  void startGetAnswersWithPhoto(const std::shared_ptr<PhotoSource>& photo) override;
  void startGetHistoryAnswersWithPhoto(const std::shared_ptr<PhotoSource>& photo);
  void updateTableViewHeight(double height) override;
  void restartUpload();
  void retakePhoto(const std::shared_ptr<PhotoSource>& photo);
  void askOthers() override;
  void goBack();

  // QKOCRMessageObserver
  void OCRMessageObserverDidReceiveMessage(const std::shared_ptr<OCRMessage>& message) override;
  // OCRResultPreviewListControllerDelegate
  void OCRResultPreviewListControllerDidScrollToIndex(OCRResultPreviewListController& controller,
                                                      std::int64_t index) override;

  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override;

  std::int64_t currentOCRState() const { return currentOCRState_; }
  std::int64_t waitingOCRState() const { return waitingOCRState_; }
  const std::optional<std::string>& recordId() const { return recordId_; }
  const std::shared_ptr<WaitingTimer>& loadingTimer() const { return loadingTimer_; }
  ConditionPopTip& conPopTipSwitch() { return conPopTipSwitch_; }
  bool isHistoryVisited() const { return isHistoryVisited_; }
  std::int64_t currentTabIndex() const { return currentTabIndex_; }

 private:
  OCRSearchHandler();
  std::shared_ptr<OCRSearchHandler> self();

  void getAnswerDetail(const std::string& recordId);
  void goback();
  void askOthersNow();
  void rollBack();
  std::string adoptingRecordId() const override;
  void noAnswer();
  void netError();
  void reload();
  void haveAnswersBack();
  void haveAnswers();
  static std::string waitingTip();
  // The tutorial alert; `closed` runs on "关闭".
  void showTutorialTip(std::function<void()> closed);

  std::int64_t currentOCRState_ = kStateWaiting;
  std::int64_t waitingOCRState_ = kCommitPending;
  std::shared_ptr<WaitingTimer> loadingTimer_;
  std::optional<std::string> recordId_;
  ConditionPopTip conPopTipSwitch_;
  bool isHistoryVisited_ = false;
  std::weak_ptr<QKOCRMessageManager> messageManager_;
};

}  // namespace kelvo
