// The long-press menu of one answer: "删除" for the viewer's own answer,
// "举报" with a sheet of reasons for another user's; it runs the
// confirmations, the request to the answer service, the waiting view and
// the outcome's toast or alert, and tells its delegate. One handler serves
// one opening of the menu: the opener holds it (handlerWithAnswer) until
// answerMoreMenuHandlerDidFinish; while its sheets show it holds itself as
// well. Letting it go cancels the report or deletion it started, and only
// that. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/modal/KXActionSheetDelegate.h"
#include "qa/legacy/AnswerServiceDelegates.h"

namespace kelvo {

class AnswerMoreMenuHandler;
class KXLoadingView;
class UIView;

// Held weakly. Each call is made only while the delegate is alive.
class AnswerMoreMenuHandlerDelegate {
 public:
  virtual ~AnswerMoreMenuHandlerDelegate() = default;
  // The flow has ended: the opener lets go of the handler.
  virtual void answerMoreMenuHandlerDidFinish(AnswerMoreMenuHandler& handler) = 0;
  // The report was accepted.
  virtual void answerMoreMenuHandlerReportedAnswer(AnswerMoreMenuHandler& handler,
                                                   const std::shared_ptr<UserAnswer>& answer) = 0;
  // The answer is gone: the opener takes it out of its list.
  virtual void answerMoreMenuHandlerDeletedAnswer(AnswerMoreMenuHandler& handler,
                                                  const std::shared_ptr<UserAnswer>& answer) = 0;
};

class AnswerMoreMenuHandler : public KXActionSheetDelegate,
                              public DeleteAnswerDelegate,
                              public ReportAnswerDelegate,
                              public std::enable_shared_from_this<AnswerMoreMenuHandler> {
 public:
  enum MenuType : std::int64_t { kMenuDelete = 0, kMenuReport = 1 };
  static constexpr std::int64_t kFirstSheetTag = 0;
  static constexpr std::int64_t kReasonSheetTag = 23333;
  static constexpr const char* kReasonsFile = "ReportReasons";
  static constexpr const char* kAnswerReasonsKey = "ReportAnswerReasons";
  static constexpr const char* kCancel = "取消";
  static constexpr const char* kDelete = "删除";
  static constexpr const char* kReport = "举报";
  static constexpr const char* kReasonSheetTitle = "举报答案";
  static constexpr const char* kAdoptedRefusal = "该回答已经被采纳了，就不删除了吧~";
  static constexpr const char* kGoodAnswerRefusal = "该回答已经是优解了，就不删除了吧~";
  static constexpr const char* kConfirmDelete = "确定要删除回答吗？";
  static constexpr const char* kConfirmYes = "是的";
  static constexpr const char* kOkay = "好的";
  static constexpr const char* kDeletingTitle = "稍等一下下";
  static constexpr const char* kReportedToast = "您的举报信息已成功提交，我们将尽快核实处理";
  static constexpr const char* kDeletedToast = "已经成功删除回答";

  // handlerWithAnswer:view: - menuType from whether the viewer wrote the
  // answer; the reasons read from the bundle (none when the file or its
  // key is missing or not a list of texts).
  static std::shared_ptr<AnswerMoreMenuHandler> handlerWithAnswer(std::shared_ptr<UserAnswer> answer,
                                                                  const std::shared_ptr<UIView>& view);
  ~AnswerMoreMenuHandler() override;

  std::shared_ptr<AnswerMoreMenuHandlerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<AnswerMoreMenuHandlerDelegate>& delegate) { delegate_ = delegate; }
  const std::shared_ptr<UserAnswer>& answer() const { return answer_; }
  std::int64_t menuType() const { return menuType_; }
  const std::vector<std::string>& reportReasons() const { return reportReasons_; }
  std::shared_ptr<KXLoadingView> loadingView() const { return loadingView_.lock(); }

  // Opens the first sheet over the view. Requires: held by a std::shared_ptr.
  void show();

  // KXActionSheetDelegate.
  void kxActionSheetClickedButtonAtIndex(KXActionSheet& sheet, std::int64_t buttonIndex) override;
  void kxActionSheetDidDismissWithButtonAtIndex(KXActionSheet& sheet, std::int64_t buttonIndex) override;
  // ReportAnswerDelegate, DeleteAnswerDelegate.
  void didReportAnswerSuccess(const std::shared_ptr<UserAnswer>& answer) override;
  void didReportAnswerFail(const AnswerServiceResult& result, const std::shared_ptr<UserAnswer>& answer) override;
  void didDeleteAnswerSuccess(const std::shared_ptr<UserAnswer>& answer) override;
  void didDeleteAnswerFail(const AnswerServiceResult& result, const std::shared_ptr<UserAnswer>& answer) override;

 private:
  AnswerMoreMenuHandler(std::shared_ptr<UserAnswer> answer, const std::shared_ptr<UIView>& view);
  void askToDelete();
  void deleteConfirmed();
  void showReasonSheet();
  void finish();
  void dismissLoadingView();

  std::weak_ptr<AnswerMoreMenuHandlerDelegate> delegate_;
  std::shared_ptr<UserAnswer> answer_;
  std::weak_ptr<UIView> view_;
  std::int64_t menuType_ = kMenuDelete;
  std::vector<std::string> reportReasons_;
  std::weak_ptr<KXLoadingView> loadingView_;
  // The handler itself while one of its sheets shows (the sheets hold
  // their delegate weakly).
  std::shared_ptr<AnswerMoreMenuHandler> selfWhileShowing_;
};

}  // namespace kelvo
