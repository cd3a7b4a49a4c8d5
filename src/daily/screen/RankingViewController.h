// The leaderboards: three rank types (tabs 11 to 13), each with up to three
// periods (tabs 21 to 23), mapped to the server's list ids by s_rankTable.
// Row 0 shows places 1 to 3, the rows after it places 4 to 100; one's own
// row is highlighted with an arrow for how it moved since one last looked
// (the saved places, kept in "rankInfo" by the back button). Floating bars
// keep one's own place in view; a place from 101 to 10000 shows in a bar
// under the list. Also a one-time guide, a share picture of one's place and
// a long-press report of cheating. Lists are cached by list id for the
// visit; several may be asked for at once, and only the shown one changes
// the screen. Made from its interface file "RankingViewController" and
// pushed; one per visit. Main thread.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "daily/service/RankService.h"
#include "daily/view/RankCell.h"
#include "daily/view/RankTopCell.h"
#include "kit/modal/KXActionSheetDelegate.h"
#include "kit/view/FirstLoadViewDelegate.h"
#include "platform/uikit/UITableView.h"
#include "shell/base/BaseViewController.h"
#include "shell/base/login/LoginNavigationControllerDelegate.h"

namespace kelvo {

class FirstLoadView;
class KXLoadingView;
class KXRefreshViewManager;
class RankShareView;
class UIButton;
class UIControl;
class UILabel;
class UIView;
class User;
class UserOutRankView;
class UserRankView;
class UserShareObject;

class RankingViewController : public BaseViewController,
                              public GetRankingDataDelegate,
                              public RankTopCellDelegate,
                              public RankCellDelegate,
                              public KXActionSheetDelegate,
                              public LoginNavigationControllerDelegate,
                              public FirstLoadViewDelegate,
                              public UITableViewDataSource,
                              public UITableViewDelegate {
 public:
  static constexpr const char* kName = "RankingViewController";
  static constexpr const char* kTitle = "排行榜";
  static constexpr const char* kRankInfoKey = "rankInfo";
  static constexpr const char* kGuideKey = "isfirst_ranking_preference";
  static constexpr const char* kReportTitle = "举报刷榜";
  static constexpr const char* kReportThanks = "感谢举报，管理员将进行审查和处理";
  // List ids by (rank type - 1, date type - 1).
  static constexpr std::int64_t s_rankTable[3][3] = {{7, 7, 7}, {10, 11, 12}, {8, 9, 8}};
  // Places from here to kLastOutPlace show in the bar under the list.
  static constexpr std::int64_t kFirstOutPlace = 101;
  static constexpr std::int64_t kLastOutPlace = 10000;

  RankingViewController();
  ~RankingViewController() override;
  // Registers the screen, its interface file and its rows' files.
  static void registerClass();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  // Actions.
  void onButtonBack(UIControl& sender);
  void onRankTypeSelected(UIControl& sender);
  void onDateTypeSelected(UIControl& sender);
  void onShareSelected(UIControl& sender);
  void onTapGuideView(UIGestureRecognizer& recognizer);

  void changeRankType(std::int64_t rankType);
  void reloadRankingData();
  void requestDataSource(std::int64_t rankType, std::int32_t dateType);
  static std::int64_t getRequestRankId(std::int64_t rankType, std::int32_t dateType);
  void setDataSourceWithData(const RankUsers& users, std::int64_t rankType, std::int32_t dateType);
  // Null when the list of that combination was never received.
  const RankUsers* getDataSourceWithRankType(std::int64_t rankType, std::int32_t dateType) const;
  void updateCurrentUserWithSource(const RankUsers* users);
  void updateFloatingRankView();
  CGFloat getCurrentOffsetByUser(const User& user) const;
  void relayoutRankingTable();
  void resetRankButtonState();
  void resetDateButtonState();
  void resetRefreshViewState();
  void initGuideView();
  // The share card filled with one's entry and `headImage`, as JPEG 0.7.
  Bytes getRankShareImageData(const Bytes* headImage);
  // What the share panel sends for `shareType`: one's place card, or the
  // board's picture without an own entry.
  std::shared_ptr<UserShareObject> sharePayload(std::int32_t shareType);
  void showReportSheet(const std::shared_ptr<User>& user);
  void startReportUser();

  // GetRankingDataDelegate.
  void didGetRankingDataSuccess(const RankUsers& users, std::int64_t rankType, std::int64_t dateType,
                                std::int64_t userPosition) override;
  void didGetRankingDataFail(const std::shared_ptr<ServiceResultObject>& result, std::int64_t rankType,
                             std::int64_t dateType) override;
  // The rows' delegates.
  void rankTopCellDidTapUserHead(RankTopCell& cell, const std::shared_ptr<User>& user) override;
  void ranktopCellDidLongPressUserHead(RankTopCell& cell, const std::shared_ptr<User>& user) override;
  void rankCellDidLongPressUser(RankCell& cell, const std::shared_ptr<User>& user) override;
  // The report sheet and the login flow before a report.
  void kxActionSheetClickedButtonAtIndex(KXActionSheet& sheet, std::int64_t buttonIndex) override;
  void loginNavigationControllerWillDismiss(LoginNavigationController& controller) override;
  // The placeholder's retry.
  void reloadData(FirstLoadView& view) override;

  std::int64_t tableViewNumberOfRowsInSection(UITableView& tableView, std::int64_t section) override;
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override;
  CGFloat tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void scrollViewDidScroll(UIScrollView& scrollView) override;
  void scrollViewDidEndDragging(UIScrollView& scrollView, bool decelerate) override;
  void scrollViewWillEndDragging(UIScrollView& scrollView, CGPoint velocity, CGPoint& targetContentOffset) override;

  // Outlets of the interface file.
  std::shared_ptr<UITableView> rankingTable;
  std::shared_ptr<UserRankView> userTopView;
  std::shared_ptr<UserRankView> userBottomView;
  std::shared_ptr<UserOutRankView> userOutRankView;
  std::shared_ptr<UIView> viewGuide;
  std::shared_ptr<RankShareView> shareView;
  std::shared_ptr<UIButton> buttonBack;
  std::shared_ptr<UIButton> buttonShare;
  std::array<std::shared_ptr<UIButton>, 3> rankButtons;  // tags 11 to 13
  std::array<std::shared_ptr<UIButton>, 3> dateButtons;  // tags 21 to 23
  // The width of one period tab (the period bar's constraint).
  CGFloat constraintDateTypeWidth = 0;
  // 0, or -50 while the bar under the list shows.
  CGFloat constraintTableViewBottom = 0;

  std::int64_t currentRankType() const { return currentRankType_; }
  std::int32_t currentDateType() const { return currentDateType_; }
  const std::shared_ptr<User>& currentUser() const { return currentUser_; }
  std::int64_t currentPosition() const { return currentPosition_; }
  std::int32_t rankChangeType() const { return rankChangeType_; }
  bool isRefreshing() const { return isRefreshing_; }
  const std::string& rankUserId() const { return rankUserId_; }
  std::int64_t savedPosition(std::int64_t rankType, std::int32_t dateType) const;
  const std::shared_ptr<FirstLoadView>& firstLoadView() const { return firstLoadView_; }
  const std::shared_ptr<KXRefreshViewManager>& refreshManager() const { return refreshManager_; }

 private:
  std::int64_t& savedPlace(std::int64_t rankType, std::int32_t dateType);
  // The table's frame under the tabs, less the band of the bar under it.
  void layoutTable();
  void layoutDateButtons();
  void presentShare();

  std::int64_t currentRankType_ = 1;
  std::int32_t currentDateType_ = 1;
  std::shared_ptr<User> currentUser_;
  std::int64_t currentPosition_ = -1;
  std::int32_t rankChangeType_ = 0;
  bool isRefreshing_ = false;
  std::shared_ptr<User> reportUser_;
  std::map<std::string, RankUsers> dataSource_;
  std::array<std::array<std::int64_t, 3>, 3> rankPosition_{};
  std::string rankUserId_;
  std::shared_ptr<FirstLoadView> firstLoadView_;
  std::shared_ptr<KXRefreshViewManager> refreshManager_;
  std::shared_ptr<KXLoadingView> loadingView_;
  CGRect tableArea_{};
};

}  // namespace kelvo
