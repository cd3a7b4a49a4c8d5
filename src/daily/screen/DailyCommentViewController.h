// The comments of one daily article in pages of ten, a composer bar for a
// comment of at most 300 characters (UTF-16 units; line breaks not
// counted but a final one), and praise of another reader's comment, once.
// A posted comment shows at the top at once and the screen posts
// "DailyCommentNumberIncreasedNotification". Talks only to DailyService,
// holding its three comment slots while it lives. Made from its interface
// file "DailyCommentViewController" (setDailyID:, or a page's "key_daily_id"
// argument) and pushed. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "daily/service/DailyServiceDelegates.h"
#include "daily/view/DailyCommentCellDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/UITableView.h"
#include "platform/uikit/UITextView.h"
#include "shell/base/BaseViewController.h"

namespace kelvo {

class KXLoadingView;
class KXRefreshViewManager;
class NSLayoutConstraint;
class UIActivityIndicatorView;
class UIButton;
class UIControl;
class UIGestureRecognizer;
class UIImageView;
class UITapGestureRecognizer;

inline constexpr const char* DailyCommentNumberIncreasedNotification = "DailyCommentNumberIncreasedNotification";
inline constexpr const char* DailyCommentDailyIDUserInfoKey = "DailyCommentDailyIDUserInfoKey";
inline constexpr const char* DailyCommentIncreaseNumberUserInfoKey = "DailyCommentIncreaseNumberUserInfoKey";

class DailyCommentViewController : public BaseViewController,
                                   public UITableViewDataSource,
                                   public UITableViewDelegate,
                                   public ProposeDailyCommentDelegate,
                                   public PraiseDailyCommentDelegate,
                                   public GetDailyCommentsDelegate,
                                   public DailyCommentCellDelegate {
 public:
  static constexpr const char* kName = "DailyCommentViewController";
  static constexpr const char* kDailyIdArgument = "key_daily_id";
  static constexpr const char* kPlaceholder = "你也说两句吧";
  static constexpr std::int64_t kPlaceholderTag = 23334;
  static constexpr std::int64_t kTypingTag = 23333;
  static constexpr std::size_t kMaxLength = 300;
  // A page asks one more than the ten rows it adds: a full reply means more.
  static constexpr std::int64_t kPageLimit = 11;
  static constexpr std::int64_t kPageRows = 10;
  static constexpr CGFloat kEmptyTextHeight = 36;

  DailyCommentViewController();
  ~DailyCommentViewController() override;
  // Registers the screen and its interface file and its row's file.
  static void registerClass();

  void setDailyID(std::int64_t dailyID) { dailyID_ = dailyID; }
  std::int64_t dailyID() const { return dailyID_; }

  void viewDidLoad() override;

  void onButtonBack(UIControl& sender);
  void onButtonSend(UIControl& sender);
  void onButtonReload(UIControl& sender);
  void handleHideKeyboard(UIGestureRecognizer& recognizer);

  // DailyService.
  void didGetDailyCommentsSuccess(const DailyComments& comments, std::int64_t offset, std::int64_t limit) override;
  void didGetDailyCommentsFail(const DailyServiceResult& result, std::int64_t offset, std::int64_t limit) override;
  void didProposeDailyCommentSuccess(const std::shared_ptr<DailyComment>& comment) override;
  void didProposeDailyCommentFail(const DailyServiceResult& result) override;
  void didPraiseDailyCommentSuccess(const std::shared_ptr<DailyComment>&) override {}
  // The praise the row showed at the tap is taken back, and the reason is
  // shown briefly: the server did not count it.
  void didPraiseDailyCommentFail(const DailyServiceResult& result,
                                 const std::shared_ptr<DailyComment>& comment) override;

  // DailyCommentCellDelegate.
  void dailyCommentCellDidTapPraiseButton(DailyCommentCell& cell) override;
  void dailyCommentCellDidTapUser(DailyCommentCell& cell) override;

  // The composer's delegate calls (through an adapter: the outlet holds the
  // name textView).
  void textViewDidBeginEditing(UITextView& view);
  void textViewDidEndEditing(UITextView& view);
  void textViewDidChange(UITextView& view);
  // Whether the change of `range` to `text` is accepted.
  bool textViewShouldChangeText(UITextView& view, NSRange range, const std::string& text);

  // Table.
  std::int64_t tableViewNumberOfRowsInSection(UITableView& tableView, std::int64_t section) override;
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override;
  CGFloat tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void scrollViewDidScroll(UIScrollView& scrollView) override;
  void scrollViewWillBeginDragging(UIScrollView& scrollView) override;
  void scrollViewDidEndDragging(UIScrollView& scrollView, bool decelerate) override;
  void scrollViewWillEndDragging(UIScrollView& scrollView, CGPoint velocity, CGPoint& targetContentOffset) override;

  // The composer's counted length of `text`: UTF-16 units without line
  // breaks, plus one when the text ends with a line break.
  static std::size_t countedLength(const std::string& text);

  // Outlets of the interface file.
  std::shared_ptr<UITableView> tableView;
  std::shared_ptr<UITextView> textView;
  std::shared_ptr<NSLayoutConstraint> constraintTextViewHeight;
  std::shared_ptr<NSLayoutConstraint> constraintBottomSpace;
  std::shared_ptr<UIButton> buttonReload;
  std::shared_ptr<UIView> viewNoComment;
  std::shared_ptr<UIView> viewFirstLoad;
  std::shared_ptr<UIActivityIndicatorView> activityIndicatorFirstLoad;
  std::shared_ptr<UIView> viewEditbar;
  std::shared_ptr<UIButton> buttonSend;
  std::shared_ptr<UIImageView> imageViewTextViewBackground;
  std::shared_ptr<UIImageView> imageViewEditBarBackground;

  const std::vector<std::shared_ptr<DailyComment>>& dailyComments() const { return dailyComments_; }
  std::int64_t offsetCount() const { return offsetCount_; }
  bool isLoadingMore() const { return isLoadingMore_; }
  const std::shared_ptr<KXRefreshViewManager>& refreshManager() const { return refreshManager_; }
  const std::shared_ptr<UITapGestureRecognizer>& keyboardGesture() const { return keyboardGesture_; }

 private:
  void initializeTextView();
  void initializeData();
  void requestComments();
  void commitComment(const std::string& text);
  void dismissKeyboard();
  void mergeDailyComments(const DailyComments& comments);
  void refreshLoadingMoreData();
  void resizeTextView(UITextView& view, const std::string& text);
  void setProposeTextViewBackground(bool editing);
  void handleKeyboardChanged(const Notification& notification);
  void handleKeyboardHidden(const Notification& notification);
  void handleKeyboardShowed(const Notification& notification);
  void showAlert(const std::string& title);
  std::shared_ptr<DailyCommentViewController> self();

  class Composer;

  double lastKeyboardOffset_ = 0;
  bool isLoadingMore_ = false;
  bool isAllLoaded_ = false;
  std::int64_t dailyID_ = 0;
  std::shared_ptr<KXRefreshViewManager> refreshManager_;
  // Not retained: the loading stack holds it while it shows.
  std::weak_ptr<KXLoadingView> loadingView_;
  std::shared_ptr<UITapGestureRecognizer> keyboardGesture_;
  std::vector<std::shared_ptr<DailyComment>> dailyComments_;
  std::int64_t offsetCount_ = 0;
  std::vector<ObserverToken> observers_;
  std::shared_ptr<Composer> composer_;
};

}  // namespace kelvo
