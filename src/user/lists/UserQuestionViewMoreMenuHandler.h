// The triangle menu of one of the user's own questions: "取消" and "删除" in
// an action sheet over the list's view; "删除" hands the question back to
// the delegate, which confirms and deletes. Owned by the list screen for its
// lifetime; keeps the question it was opened for until it is opened again.
// Main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "kit/modal/KXActionSheetDelegate.h"

namespace kelvo {

class UIView;
class UserQuestion;
class UserQuestionViewMoreMenuHandler;

class UserQuestionViewMoreMenuHandlerDelegate {
 public:
  virtual ~UserQuestionViewMoreMenuHandlerDelegate() = default;
  virtual void userQuestionViewMoreMenuHandlerDeleteQuestion(UserQuestionViewMoreMenuHandler& handler,
                                                             const std::shared_ptr<UserQuestion>& question) = 0;
};

class UserQuestionViewMoreMenuHandler : public KXActionSheetDelegate,
                                        public std::enable_shared_from_this<UserQuestionViewMoreMenuHandler> {
 public:
  static constexpr const char* kCancelTitle = "取消";
  static constexpr const char* kDeleteTitle = "删除";

  static std::shared_ptr<UserQuestionViewMoreMenuHandler> initWithView(
      const std::shared_ptr<UIView>& view, const std::shared_ptr<UserQuestionViewMoreMenuHandlerDelegate>& delegate);

  // Keeps the question and shows the sheet in the view.
  void showWithQuestion(const std::shared_ptr<UserQuestion>& question);
  void kxActionSheetDidDismissWithButtonAtIndex(KXActionSheet& sheet, std::int64_t buttonIndex) override;

  const std::shared_ptr<UserQuestion>& question() const { return question_; }
  const std::shared_ptr<UIView>& bottomView() const { return bottomView_; }

 private:
  std::shared_ptr<UIView> bottomView_;
  std::weak_ptr<UserQuestionViewMoreMenuHandlerDelegate> delegate_;
  std::shared_ptr<UserQuestion> question_;
};

}  // namespace kelvo
