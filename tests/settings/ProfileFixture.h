// Shared by the personal information screens' tests: the signed-in user,
// a navigation stack in the window, the site's region, school and save
// requests on the loopback server, and readers of the lists, the toasts and
// what the server heard.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "account/model/Location.h"
#include "account/model/School.h"
#include "account/model/User.h"
#include "account/model/UserExInfo.h"
#include "account/session/UserCenter.h"
#include "kit/modal/KXToast.h"
#include "kit/modal/KXToastBaseView.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UITableView.h"
#include "settings/LoginFlowFixture.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/base/ScreenTable.h"

namespace kelvo::testing {

class ProfileFixture : public LoginFlowFixture {
 protected:
  // Installs a named user as the signed-in user, puts a navigation stack with a blank root in the
  // window, and routes the province, city, area and save requests. A later server.route in a test
  // then changes one of these answers for that test, as the tests that re-route rely on.
  ProfileFixture() {
    me = std::make_shared<User>();
    me->setUsername("小明");
    UserCenter::myUserCenter()->setMyUserForTesting(me);
    nav = std::make_shared<BaseNavigationViewController>();
    nav->initWithRootViewController(std::make_shared<BaseViewController>());
    window->setRootViewController(nav);
    routeProvinces();
    server.route("GET", "/mobile/cities.json", Reply::json(named("cities", {{"杭州", 21}, {"宁波", 22}})));
    server.route("GET", "/mobile/areas.json",
                 Reply::json(named("areas", {{"西湖", 301}, {"滨江", 302}, {"上城", 303}})));
    routeSave(0);
  }
  // The destructor clears the signed-in user so that the next test starts without this user.
  ~ProfileFixture() override { UserCenter::myUserCenter()->setMyUserForTesting(nullptr); }
  // Toasts still showing go, with the work they queued.
  void TearDown() override {
    KXToast::dismissAllToast();
    settle(2);
  }

  // A list reply of "name"/"id" entries under "result.value.<key>".
  static Value named(const std::string& key, const std::vector<std::pair<std::string, int>>& entries,
                     Value extra = Value::object()) {
    Value list = Value::array();
    for (const auto& [name, id] : entries) list.push_back({{"name", name}, {"id", id}});
    extra[key] = list;
    return envelope(0, extra);
  }
  void routeProvinces() {
    // The other* ids (99, 9901, 990101) let a pick of 其他 save without asking for cities or areas.
    server.route("GET", "/mobile/provinces.json",
                 Reply::json(named("provinces", {{"浙江", 11}, {"江苏", 12}, {"其他", 99}},
                                   {{"otherProvincId", 99}, {"otherCityId", 9901}, {"otherAreaId", 990101}})));
  }
  void routeSchools(const std::vector<std::pair<std::string, int>>& schools) {
    Value list = Value::array();
    for (const auto& [name, id] : schools) list.push_back({{"schoolName", name}, {"schoolId", id}});
    // The school list uses the schoolName/schoolId keys instead of name/id, so named() cannot
    // build it.
    server.route("GET", "/mobile/school.json", Reply::json(envelope(0, {{"schools", list}})));
  }
  // The save answers in the flat form.
  void routeSave(long long code) {
    // The detail is the same for every code. Code 0 is treated as success, and any other code
    // shows this detail as the failure toast.
    server.route("POST", "/mobile/updateSchoolInfo.json",
                 Reply::json({{"resultCode", {{"code", code}, {"detail", "保存失败了"}}}}));
  }

  // The ids are always 11, 21 and 301, whatever names are passed. These match the ids the routes
  // give 浙江, 杭州 and 西湖, which is why queries built from a given location carry areaId 301.
  static std::shared_ptr<Location> location(const std::string& province, const std::string& city,
                                            const std::string& area) {
    auto where = std::make_shared<Location>();
    where->provinceId = 11;
    where->setProvinceName(province);
    where->cityId = 21;
    where->setCityName(city);
    where->areaId = 301;
    where->setAreaName(area);
    return where;
  }
  // Gives the signed-in user an extra profile.
  std::shared_ptr<UserExInfo> giveExInfo(const std::string& school, std::int64_t grade,
                                         std::shared_ptr<Location> where = nullptr) {
    auto info = std::make_shared<UserExInfo>();
    info->school = std::make_shared<School>();
    info->school->schoolId = school.empty() ? 0 : 31;
    info->school->setSchoolName(school);
    info->grade = grade;
    info->location = where ? where : std::make_shared<Location>();
    me->exInfo = info;
    return info;
  }

  template <typename Screen>
  std::shared_ptr<Screen> push(const std::string& name) {
    // The cast gives null when the registered screen is not a Screen. Each push settles once, so
    // the screen has appeared before it is returned.
    auto screen = std::dynamic_pointer_cast<Screen>(ScreenTable::create(name));
    nav->pushViewController(screen, false);
    settle();
    return screen;
  }
  template <typename Screen>
  std::shared_ptr<Screen> top() const {
    // Gives null while the top screen is of another type. Tests poll this to wait for a push.
    return std::dynamic_pointer_cast<Screen>(nav->topViewController());
  }
  // Runs the main loop (and the clock) until `done` holds.
  bool settleUntil(const std::function<bool()>& done) {
    return waitFor([&] {
      settle(0.1);
      return done();
    });
  }

  static std::shared_ptr<UITableViewCell> cell(UITableView& table, std::int64_t row) {
    // Every list here has a single section, so rows are taken from section 0.
    return table.cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0));
  }
  // Settles even when the tap fails, then reports whether the tap landed.
  bool tapRow(UITableView& table, std::int64_t row) {
    const bool tapped = UIEventSimulator::tapView(cell(table, row));
    settle();
    return tapped;
  }

  // The texts of the toasts on screen.
  static std::vector<std::string> toasts() {
    std::vector<std::string> texts;
    for (const auto& window : UIApplication::sharedApplication()->windows()) {
      if (window->isHidden()) continue;
      for (const auto& view : window->subviews()) {
        if (!std::dynamic_pointer_cast<KXToastBaseView>(view)) continue;
        for (const auto& part : view->subviews()) {
          if (auto label = std::dynamic_pointer_cast<UILabel>(part)) texts.push_back(label->text());
        }
      }
    }
    return texts;
  }

  std::shared_ptr<User> me;
  std::shared_ptr<BaseNavigationViewController> nav;
};

}  // namespace kelvo::testing
