// The screen on which a user writes a new community topic: a board (and,
// for the study board, a grade) from the picker, a text of up to 1000
// characters and at most one picture from the editor. It keeps one
// unfinished topic per user as a draft (taken at start, saved when the user
// leaving says so), checks the input, posts the topic and then opens its
// thread. Made from its interface file "CommunityPostViewController" and
// pushed by the community home. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "shell/base/BaseViewController.h"
#include "shell/base/login/LoginNavigationControllerDelegate.h"

namespace kelvo {

class CommunityPostEditViewController;
class CommunityPostGradeViewController;
class DraftManager;
class KXLoadingView;
class NSLayoutConstraint;
class UIButton;
class UIControl;
class UILabel;

class CommunityPostViewController : public BaseViewController, public LoginNavigationControllerDelegate {
 public:
  static constexpr const char* kName = "CommunityPostViewController";
  static constexpr const char* kTitle = "发帖";
  static constexpr const char* kSendTitle = "发送";
  static constexpr const char* kPlaceHolder = "聊聊学习心得，分享生活趣事";
  static constexpr const char* kEmptyText = "请输入内容";
  static constexpr const char* kBlankText = "请不要只输入空格";
  static constexpr const char* kOkayButton = "好的";
  static constexpr const char* kWaitTitle = "请稍候……";
  static constexpr const char* kSaveDraftQuestion = "是否存为草稿？";
  static constexpr const char* kNoButton = "否";
  static constexpr const char* kYesButton = "是";
  static constexpr const char* kPostFailEvent = "9018";
  static constexpr std::int64_t kStudyBlock = 2;
  static constexpr std::uint64_t kDraftType = 2;
  static constexpr double kEditorTop = 62;
  static constexpr double kEditorInset = 5;
  static constexpr double kEditorHeight = 150;
  static constexpr std::size_t kPickerViewIndex = 20;

  CommunityPostViewController();
  ~CommunityPostViewController() override;
  static void registerClass();

  void viewDidLoad() override;

  void onButtomSubmit(UIControl& sender);
  void onTouchBack(UIControl& sender);
  void submitCommunityArticle();
  void saveDraft();
  void loadDraft();
  // The text when something other than spaces and line breaks is left,
  // else nullopt.
  static std::optional<std::string> textFilter(const std::optional<std::string>& text);
  void loginNavigationControllerWillDismiss(LoginNavigationController& controller) override;

  const std::shared_ptr<CommunityPostEditViewController>& editViewController() const { return editViewController_; }
  const std::shared_ptr<CommunityPostGradeViewController>& gradeViewController() const {
    return gradeViewController_;
  }
  std::shared_ptr<KXLoadingView> loadingView() const { return loadingView_.lock(); }

  // Outlets.
  std::shared_ptr<UIView> titleView;
  std::shared_ptr<UIView> contentView;
  std::shared_ptr<UIButton> buttonBack, buttonSubmit;
  std::shared_ptr<NSLayoutConstraint> constraintTitleTop;

 private:
  std::shared_ptr<CommunityPostViewController> self() { return sharedFromThisAs<CommunityPostViewController>(); }
  void initializeViewWithGrade();
  void initializeKeyboardGesture();
  // The editor's user text, when it holds one.
  std::optional<std::string> userText() const;
  void popSelf(bool animated);

  std::shared_ptr<CommunityPostEditViewController> editViewController_;
  std::shared_ptr<CommunityPostGradeViewController> gradeViewController_;
  std::weak_ptr<KXLoadingView> loadingView_;
  std::weak_ptr<DraftManager> draftManager_;
};

}  // namespace kelvo
