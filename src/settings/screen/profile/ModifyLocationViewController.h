// The province, city and area lists of the personal information: one class
// for the three levels, each deeper level a new instance on the stack. A
// chosen area (or the server's other-province entry, at once) is saved as
// the user's location through LocationService; then the chooser returns to
// the personal info screen, or in the guided set-up goes on to the grade
// chooser. A saved location clears the locally kept school. Made from its
// interface file "ModifyLocationViewController" and pushed. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "account/location/LocationServiceDelegates.h"
#include "kit/view/FirstLoadViewDelegate.h"
#include "platform/uikit/UITableView.h"
#include "shell/base/BaseViewController.h"
#include "user/view/LoadingView.h"

namespace kelvo {

class FirstLoadView;
class Location;
class UIButton;
class UIControl;
class UILabel;
class User;

// Serves as the data source and delegate of its own table. It receives the province, city and area
// lists and the location save through the LocationService delegate interfaces. It is also the
// retry target of its FirstLoadView and the owner of its LoadingView. The save reports back
// through the UpdateSchoolInfoDelegate callbacks, which carry a UserExInfo, the same record the
// school screen saves.
class ModifyLocationViewController : public BaseViewController,
                                     public UITableViewDataSource,
                                     public UITableViewDelegate,
                                     public GetProvincesInfoDelegate,
                                     public GetCitiesInfoDelegate,
                                     public GetAreasInfoDelegate,
                                     public UpdateSchoolInfoDelegate,
                                     public FirstLoadViewDelegate,
                                     public LoadingViewDelegate {
 public:
  static constexpr const char* kName = "ModifyLocationViewController";
  // The values of modifyType: which of the three lists this instance shows and loads.
  static constexpr int kProvinces = 0;
  static constexpr int kCities = 1;
  static constexpr int kAreas = 2;
  static constexpr const char* kSetCityFirst = "请先设置城市信息";
  static constexpr const char* kOther = "其他";
  // The pause between a saved location and what follows it.
  static constexpr double kAfterSaveSeconds = 0.3;

  ModifyLocationViewController();
  ~ModifyLocationViewController() override;
  static void registerClass();

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;

  // Set before pushing.
  int modifyType = kProvinces;
  // Read along with modifyType when the chooser decides where to go after a save; the header
  // comment above the class describes the normal and guided set-up paths.
  bool isNormalIn = true;
  // Ids and names of the levels already chosen higher up. A deeper instance is handed the ones its
  // parent knows, so a save can send all three levels at once.
  std::int64_t provinceId = 0, cityId = 0, areaId = 0;
  std::string provinceName, cityName, areaName;
  // Carried by the caller alongside the location; the school screen in this document sends grade
  // in the UserExInfo it saves in the same way.
  std::int64_t grade = 0;
  std::shared_ptr<User> currentUser;

  // The entries of the current level as last delivered by a success callback; the table rows come
  // from here.
  const std::vector<std::shared_ptr<Location>>& locationArray() const { return locationArray_; }
  // The separate entry that didGetProvincesInfoSuccess delivers next to the province list, kept
  // apart from locationArray_.
  const std::shared_ptr<Location>& otherLocation() const { return otherLocation_; }
  const std::shared_ptr<FirstLoadView>& firstLoadView() const { return firstLoadView_; }
  const std::shared_ptr<LoadingView>& loadingView() const { return loadingView_; }

  // Back button action.
  void handleBack(UIControl& sender);

  std::int64_t tableViewNumberOfRowsInSection(UITableView& tableView, std::int64_t section) override;
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override;
  CGFloat tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // Only the province callback delivers an extra entry (otherLocation); the city and area
  // callbacks deliver a list alone.
  void didGetProvincesInfoSuccess(const std::vector<std::shared_ptr<Location>>& provinces,
                                  const std::shared_ptr<Location>& otherLocation) override;
  void didGetProvincesInfoFail(const std::shared_ptr<ServiceResultObject>& result) override;
  void didGetCitiesInfoSuccess(const std::vector<std::shared_ptr<Location>>& cities) override;
  void didGetCitiesInfoFail(const std::shared_ptr<ServiceResultObject>& result) override;
  void didGetAreasInfoSuccess(const std::vector<std::shared_ptr<Location>>& areas) override;
  void didGetAreasInfoFail(const std::shared_ptr<ServiceResultObject>& result) override;
  void didUpdateSchoolInfoSuccess(const std::shared_ptr<ServiceResultObject>& result,
                                  const std::shared_ptr<UserExInfo>& exInfo) override;
  void didUpdateSchoolInfoFail(const std::shared_ptr<ServiceResultObject>& result,
                               const std::shared_ptr<UserExInfo>& exInfo) override;
  // FirstLoadViewDelegate retry hook, called by the first-load view when the user asks to load
  // again.
  void reloadData(FirstLoadView& view) override;

  // Outlets.
  const std::shared_ptr<UITableView>& myTableView() const { return myTableView_; }
  const std::shared_ptr<UIView>& touchView() const { return touchView_; }
  const std::shared_ptr<UIButton>& buttonBack() const { return buttonBack_; }
  const std::shared_ptr<UILabel>& labelTitle() const { return labelTitle_; }

 private:
  // Friend access gives the interface builder registered for kName direct access to the private
  // outlet fields below.
  friend struct ModifyLocationInterfaceBuilder;
  void requestList();
  // Takes the same entry-list shape as each of the three list success callbacks.
  void listLoaded(const std::vector<std::shared_ptr<Location>>& entries);
  // Takes the same result shape as each of the three list failure callbacks.
  void listFailed(const std::shared_ptr<ServiceResultObject>& result);
  // Takes all three levels' ids and names together, deepest first: area, then city, then province.
  void save(std::int64_t newAreaId, const std::string& newAreaName, std::int64_t newCityId,
            const std::string& newCityName, std::int64_t newProvinceId, const std::string& newProvinceName);
  // Receives the UserExInfo that the save returned.
  void finishSave(const std::shared_ptr<UserExInfo>& saved);
  // Builds a fresh instance for the given level constant (kCities or kAreas) from this one's const
  // state; the overview above the class says each level is a new instance pushed on the stack.
  std::shared_ptr<ModifyLocationViewController> deeper(int level) const;

  std::vector<std::shared_ptr<Location>> locationArray_;
  std::shared_ptr<Location> otherLocation_;
  // Starts true for every new instance.
  bool isFirst_ = true;
  std::shared_ptr<FirstLoadView> firstLoadView_;
  std::shared_ptr<LoadingView> loadingView_;
  std::shared_ptr<UITableView> myTableView_;
  std::shared_ptr<UIView> touchView_;
  std::shared_ptr<UIButton> buttonBack_;
  std::shared_ptr<UILabel> labelTitle_;
};

}  // namespace kelvo
