// The expert road of the logged-in user: four stage pages side by side
// (not yet an expert, bronze, silver, gold) with what each requires and
// how far the user has come, the star counts, the time left of the expert
// period ticking each second, and a share picture of the road composed once
// per load. The expert information comes from UserService, the stage
// settings from MasterInfoManager; a failure shows a toast and a tap on
// the road asks again. Made from its interface file
// "MasterRoadViewController" and pushed; one per visit. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "account/user/UserServiceDelegates.h"
#include "kit/view/FirstLoadViewDelegate.h"
#include "platform/uikit/Geometry.h"
#include "shell/base/BaseViewController.h"

namespace kelvo {

class Master;
class MasterConfig;
class MasterRoadView;
class Timer;
class UIButton;
class UIControl;
class UIImage;
class UIImageView;
class UILabel;
class UIScrollView;
class UITapGestureRecognizer;
class UIView;
class UserShareObject;

class MasterRoadViewController : public BaseViewController,
                                 public GetMyMasterInfoDelegate,
                                 public FirstLoadViewDelegate {
 public:
  static constexpr const char* kName = "MasterRoadViewController";
  static constexpr const char* kTitle = "达人之路";
  static constexpr const char* kNetworkFailure = "网络调皮了哦，请检查网络设置后重试~";
  static constexpr CGFloat kShareTemplateHeight = 94;
  static constexpr std::size_t kPageCount = 4;

  MasterRoadViewController();
  ~MasterRoadViewController() override;
  // Registers the screen, its interface file and its page's file.
  static void registerClass();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  void goBack(UIControl& sender);
  void actionButtonShare(UIControl& sender);

  void loadMaster();
  void timeCount();
  // "%ld天 %02ld: %02ld: %02ld"; "0天 00: 00: 00" for a time past.
  static std::string formatTime(double seconds);
  void showNetwordFail();
  std::shared_ptr<UIImage> makeShareImage();
  // What the share panel sends for `shareType`: the stage reached and the
  // picture of the road.
  std::shared_ptr<UserShareObject> sharePayload(std::int32_t shareType) const;
  // The tap on the road while the last request failed: ask again.
  void reloadData();
  using TapAction = void (MasterRoadViewController::*)();
  // The tap's action, told apart from the first-load view's reloadData.
  static TapAction tapToReload();

  void didGetMyMasterInfoSuccess(const std::shared_ptr<Master>& master) override;
  void didGetMyMasterInfoFail(const UserServiceResult& result) override;
  void reloadData(FirstLoadView& view) override;

  // Outlets of the interface file.
  std::shared_ptr<UIView> contentView;
  std::shared_ptr<UIScrollView> scrollView;
  std::shared_ptr<UIView> viewMasterRoadContent;
  std::shared_ptr<UIImageView> imageViewBackground;
  std::vector<std::shared_ptr<UIView>> pageHolders;  // viewNot, viewCopper, viewSliver, viewGold
  std::shared_ptr<UIView> viewHistory;
  std::shared_ptr<UILabel> labelCopperNum;
  std::shared_ptr<UILabel> labelSliverNum;
  std::shared_ptr<UILabel> labelGoldNum;
  std::shared_ptr<UIButton> buttonShare;
  std::shared_ptr<UIButton> buttonBack;

  const std::vector<std::shared_ptr<MasterRoadView>>& masterRoadViews() const { return masterRoadViews_; }
  const std::shared_ptr<Master>& masterInfo() const { return masterInfo_; }
  const std::shared_ptr<UIImage>& imageShare() const { return imageShare_; }
  const std::shared_ptr<Timer>& timer() const { return timer_; }
  const std::shared_ptr<UITapGestureRecognizer>& reloadRecognizer() const { return reloadRecognizer_; }
  bool isLoading() const { return isLoading_; }

 private:
  void initializeMasterRoadContentView();
  void initializeMasterRoadViews();
  void initializeReloadGestureRecognizer();
  void scrollToCurrentPage();
  void fitMasterRoadView();
  void startTimer();
  void fillPage(const std::shared_ptr<MasterConfig>& config);
  // The page an expert works towards (gold once gold is reached).
  std::size_t currentPageIndex() const;
  std::string stageName() const;

  std::shared_ptr<Master> masterInfo_;
  bool infoArrived_ = false;
  bool isFirstIn_ = false;
  bool isLoading_ = false;
  std::shared_ptr<Timer> timer_;
  std::shared_ptr<UITapGestureRecognizer> reloadRecognizer_;
  std::vector<std::shared_ptr<MasterConfig>> masterConfigs_;
  std::vector<std::shared_ptr<MasterConfig>> masterBasic_;
  std::vector<std::shared_ptr<MasterRoadView>> masterRoadViews_;
  std::shared_ptr<UIImage> imageShare_;
};

}  // namespace kelvo
