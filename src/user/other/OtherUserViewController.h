// Another user's profile: one table whose row 0 is the user's header, row 1
// the tab strip (questions, answers, posts) and the rows below the chosen
// list, with a floating copy of the strip under the title bar once the
// header has scrolled away, and pull-to-refresh of the whole page. Its
// interface file makes and connects the companions: the header, the strip,
// three loaders and three adapters, and the two pull indicators. Made with
// initWithOtherUser: (registered by name, which is how other screens open
// it) and pushed; held by the navigation stack for one visit. Main thread.
#pragma once

#include <memory>

#include "platform/uikit/Geometry.h"
#include "shell/base/BaseViewController.h"

namespace kelvo {

class KXRefreshLoadingView;
class KXTableView;
class LoadOtherUserTableViewProxy;
class OtherUserDetailViewController;
class OtherUserSwitchViewController;
class ShowOtherUserTableViewAdapter;
class UIActivityIndicatorView;
class UIImageView;
class UILabel;
class UpdatingView;
class User;

class OtherUserViewController : public BaseViewController {
 public:
  static constexpr const char* kName = "OtherUserViewController";
  // Where the spinner and the empty picture, and the empty text, centre.
  static constexpr CGFloat kSpinnerY = 350;
  static constexpr CGFloat kMessageY = 420;
  // The updating indicator's place across, and the indicators' pull room.
  static constexpr CGFloat kUpdateViewX = 280;
  static constexpr CGFloat kMaxOffsetExtra = 70;
  static constexpr CGFloat kPhaseOneExtra = 20;
  static constexpr CGFloat kPhaseOneY = 28;

  explicit OtherUserViewController(std::shared_ptr<User> otherUser);
  ~OtherUserViewController() override;
  // Registers the screen ("initWithOtherUser:") and its interface files.
  static void registerClass();

  void viewDidLoad() override;

  const std::shared_ptr<User>& otherUser() const { return otherUser_; }

  // Companions and outlets, connected by the interface file.
  std::shared_ptr<OtherUserDetailViewController> detailController;
  std::shared_ptr<OtherUserSwitchViewController> switchController;
  std::shared_ptr<LoadOtherUserTableViewProxy> loadQuestionsProxy, loadAnswersProxy, loadCommunitiesProxy;
  std::shared_ptr<ShowOtherUserTableViewAdapter> showQuestionsAdapter, showAnswersAdapter, showCommunitiesAdapter;
  std::shared_ptr<UIView> topSwitchBackground;
  std::shared_ptr<KXTableView> tableView;
  std::shared_ptr<UILabel> showMessageLabel;
  std::shared_ptr<UIImageView> showEmptyTipImage;
  std::shared_ptr<UIActivityIndicatorView> mainLoadingView;
  std::shared_ptr<UpdatingView> updateView;
  std::shared_ptr<KXRefreshLoadingView> refreshUpdateView;
  std::shared_ptr<UILabel> labelHeadTitle;

 private:
  void insertUpdateView();

  std::shared_ptr<User> otherUser_;
};

}  // namespace kelvo
