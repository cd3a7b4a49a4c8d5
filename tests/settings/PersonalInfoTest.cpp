// The personal info screen and its location, grade and school choosers,
// against the loopback site.
#include <gtest/gtest.h>

#include <string>

#include "kit/modal/KXToast.h"
#include "kit/view/FirstLoadView.h"
#include "platform/foundation/Text.h"
#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "settings/ProfileFixture.h"
#include "settings/screen/profile/ChooseGradeCell.h"
#include "settings/screen/profile/ChooseGradeViewController.h"
#include "settings/screen/profile/ModifyCityTableViewCell.h"
#include "settings/screen/profile/ModifyLocationViewController.h"
#include "settings/screen/profile/ModifySchoolCell.h"
#include "settings/screen/profile/ModifySchoolViewController.h"
#include "settings/screen/profile/ModifyUserInfoTableViewCell.h"
#include "settings/screen/profile/ModifyUserInfoViewController.h"

namespace kelvo {
namespace {

using testing::Reply;

// Adds helpers for the personal info tests: opening the info screen, reading a row's value,
// waiting for a chooser's list, and reading an image view's picture name without touching a null
// image.
class PersonalInfo : public testing::ProfileFixture {
 protected:
  std::shared_ptr<ModifyUserInfoViewController> openInfo() {
    return push<ModifyUserInfoViewController>(ModifyUserInfoViewController::kName);
  }
  // Casts the row's cell to the info cell type. A missing row, or a cell of another type, gives
  // "<no row>", so a comparison fails with a readable value instead of dereferencing null.
  static std::string rowValue(ModifyUserInfoViewController& screen, std::int64_t row) {
    auto found = std::dynamic_pointer_cast<ModifyUserInfoTableViewCell>(cell(*screen.myTableView(), row));
    return found ? found->cellInfo()->text() : "<no row>";
  }
  // Waits for the chooser's list to come in (the first-load view hides).
  bool loaded(const std::shared_ptr<FirstLoadView>& view) {
    // settleUntil returns false when its wait gives up, so callers wrap this in ASSERT_TRUE to
    // stop before using a list that never arrived.
    return settleUntil([&] { return view->isHidden(); });
  }
  static std::string imageName(const std::shared_ptr<UIImageView>& view) {
    return view->image() ? view->image()->name() : "<none>";
  }
};

// Each case installs its own extra profile, opens a fresh info screen, reads row 0 (city) and row
// 1 (school), and pops back to the root. With the 浙江/杭州/西湖 location, grade 8 gives "文澜中学/八年级" and
// grade 12 gives "学军中学/高三". Grades 0, 13 and -1 leave the school row empty even though a school is
// named.
TEST_F(PersonalInfo, RowsShowCityAndSchoolOnlyForANamedProvinceAndAGradeOfTheTwelve) {
  struct Row {
    const char* name;
    const char* school;
    std::int64_t grade;
    bool province;
    const char* city;
    const char* schoolRow;
  };
  const Row rows[] = {
      {"junior high", "文澜中学", 8, true, "浙江/杭州/西湖", "文澜中学/八年级"},
      {"senior high", "学军中学", 12, true, "浙江/杭州/西湖", "学军中学/高三"},
      {"grade unset", "文澜中学", 0, true, "浙江/杭州/西湖", ""},
      // A grade past the twelve names (from the server) names no grade.
      {"grade past twelve", "文澜中学", 13, true, "浙江/杭州/西湖", ""},
      {"negative grade", "文澜中学", -1, true, "浙江/杭州/西湖", ""},
      {"no school", "", 8, false, "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // giveExInfo replaces me->exInfo on every pass, so no case sees the previous case's profile.
    giveExInfo(row.school, row.grade, row.province ? location("浙江", "杭州", "西湖") : nullptr);
    auto screen = openInfo();
    EXPECT_EQ(rowValue(*screen, 0), row.city);
    EXPECT_EQ(rowValue(*screen, 1), row.schoolRow);
    // Popping to the root drops this screen, so the next case builds a new one from the new
    // profile.
    nav->popToRootViewControllerAnimated(false);
  }
  // Every case supplied a profile before the screen opened, so the screen must never have fetched
  // one.
  EXPECT_TRUE(server.requestsTo("/mobile/myExInfo.json").empty()) << "a loaded profile asks for nothing";
}

// The fixture gives the user no extra profile here, so the screen asks the server for one. It
// waits on the school row because that row fills only when the reply is applied. The reply has no
// area name, and the city row keeps the trailing slash ("浙江/杭州/").
TEST_F(PersonalInfo, AskesForTheExtraProfileOnceWhenTheUserHasNone) {
  server.route("GET", "/mobile/myExInfo.json", Reply::json(myExInfo()));
  auto screen = openInfo();
  ASSERT_TRUE(settleUntil([&] { return rowValue(*screen, 1) == "一中/八年级"; }));
  EXPECT_EQ(rowValue(*screen, 0), "浙江/杭州/");
  EXPECT_EQ(server.requestsTo("/mobile/myExInfo.json").size(), 1u);
  auto cityRow = std::dynamic_pointer_cast<ModifyUserInfoTableViewCell>(cell(*screen->myTableView(), 0));
  EXPECT_EQ(cityRow->cellName()->text(), "所在城市");
  EXPECT_EQ(imageName(cityRow->cellBackgroundImage()), "image_setting_cell_top.png");
}

// There are three taps. With an empty location, the school row opens the province list in the
// guided mode (isNormalIn false, kProvinces). Once a location is set, the same row opens the grade
// list in normal mode. The city row always opens the location list in normal mode.
TEST_F(PersonalInfo, SchoolRowOpensTheGradesOrWithoutAProvinceTheGuidedLocationLists) {
  giveExInfo("", 0);
  auto screen = openInfo();
  ASSERT_TRUE(tapRow(*screen->myTableView(), 1));
  auto guided = top<ModifyLocationViewController>();
  ASSERT_NE(guided, nullptr);
  ASSERT_TRUE(loaded(guided->firstLoadView()));
  EXPECT_FALSE(guided->isNormalIn);
  EXPECT_EQ(guided->modifyType, ModifyLocationViewController::kProvinces);

  nav->popToViewController(screen, false);
  // This changes the shared UserExInfo object in place. The open info screen reads the new
  // location on the next tap without being reopened.
  me->exInfo->location = location("浙江", "杭州", "西湖");
  ASSERT_TRUE(tapRow(*screen->myTableView(), 1));
  auto grades = top<ChooseGradeViewController>();
  ASSERT_NE(grades, nullptr);
  EXPECT_TRUE(grades->isNormalIn);
  // Comparing shared_ptrs compares the pointers, so this checks that the grade list holds the
  // user's own profile object rather than another one.
  EXPECT_EQ(grades->userExInfo, me->exInfo);

  nav->popToViewController(screen, false);
  ASSERT_TRUE(tapRow(*screen->myTableView(), 0));
  auto single = top<ModifyLocationViewController>();
  ASSERT_NE(single, nullptr);
  EXPECT_TRUE(single->isNormalIn);
  ASSERT_TRUE(loaded(single->firstLoadView()));
}

TEST_F(PersonalInfo, GradeRowsOpenTheSchoolChooserWithTheirGradeNumber) {
  // The school chooser at the end of each case loads this list, and loaded() needs the list to
  // arrive.
  routeSchools({{"文澜中学", 501}});
  struct Row {
    int stageRow;
    int gradeRow;
    std::int64_t grade;
  };
  // The stage row and the grade row map to a grade number: stage 0 row 5 gives 6, stage 1 row 1
  // gives 8, and stage 2 row 0 gives 10. These match grade = base + row + 1 with bases 0, 6 and 9.
  for (const Row& row : {Row{1, 1, 8}, Row{2, 0, 10}, Row{0, 5, 6}}) {
    SCOPED_TRACE(row.grade);
    auto stages = push<ChooseGradeViewController>(ChooseGradeViewController::kName);
    ASSERT_TRUE(tapRow(*stages->myTableView(), row.stageRow));
    auto grades = top<ChooseGradeViewController>();
    // Tapping a stage pushes a second grade list. The assertion makes sure the top is that new
    // list, not the stage list itself.
    ASSERT_NE(grades, stages);
    ASSERT_TRUE(tapRow(*grades->myTableView(), row.gradeRow));
    auto school = top<ModifySchoolViewController>();
    ASSERT_NE(school, nullptr);
    EXPECT_EQ(school->grade, row.grade);
    ASSERT_TRUE(loaded(school->firstLoadView()));
    nav->popToRootViewControllerAnimated(false);
  }
}

TEST_F(PersonalInfo, AThreeRowListUsesTopMiddleAndBottomPictures) {
  auto stages = push<ChooseGradeViewController>(ChooseGradeViewController::kName);
  // Stage row 1 lists three grades, which shows each of the three background pictures once.
  ASSERT_TRUE(tapRow(*stages->myTableView(), 1));
  auto grades = top<ChooseGradeViewController>();
  const char* expected[] = {"image_setting_cell_top.png", "image_setting_cell_normal.png",
                            "image_setting_cell_down.png"};
  const char* names[] = {"七年级", "八年级", "九年级"};
  for (int row = 0; row < 3; ++row) {
    auto found = std::dynamic_pointer_cast<ChooseGradeCell>(cell(*grades->myTableView(), row));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->labelName()->text(), names[row]);
    EXPECT_EQ(imageName(found->imageBackground()), expected[row]);
    found->setHighlighted(true);
    EXPECT_TRUE(found->imageBackground()->isHighlighted()) << "the background highlights with the cell";
    found->setHighlighted(false);
    // The highlighted picture inserts "_down" before the last four characters (".png"). For
    // example, "image_setting_cell_top.png" is 26 characters long, so the insertion at 22 gives
    // "image_setting_cell_top_down.png".
    EXPECT_EQ(found->imageBackground()->highlightedImage()->name(),
              std::string(expected[row]).insert(std::string(expected[row]).size() - 4, "_down"));
  }
}

// This walks the guided flow from an empty profile. The school row sends the user to the provinces
// with a hint, then a city and an area are chosen. Choosing the area saves the location and opens
// the grade list. Back on that grade list returns straight to the info screen and skips the three
// location lists.
TEST_F(PersonalInfo, GuidedSetUpSavesTheLocationThenTheGradeListLeadsBackStraightToPersonalInfo) {
  giveExInfo("", 0);
  auto info = openInfo();
  // A plain tap plus half a second of settling lets the hint toast be read while it still shows.
  // The next two-second settle runs the clock past it.
  ASSERT_TRUE(UIEventSimulator::tapView(cell(*info->myTableView(), 1)));
  settle(0.5);
  EXPECT_EQ(toasts(), std::vector<std::string>{"请先设置城市信息"});
  auto provinces = top<ModifyLocationViewController>();
  ASSERT_TRUE(loaded(provinces->firstLoadView()));
  settle(2);
  EXPECT_TRUE(toasts().empty());
  // Coming back to the province list does not say it again.
  provinces->viewDidAppear(false);
  settle(0.5);
  EXPECT_TRUE(toasts().empty());
  ASSERT_TRUE(tapRow(*provinces->myTableView(), 0));
  auto cities = top<ModifyLocationViewController>();
  ASSERT_TRUE(loaded(cities->firstLoadView()));
  // 11 is the id the fixture's province list gives 浙江. The city list's 21 (杭州) appears in the next
  // query.
  EXPECT_EQ(server.lastRequest()->queryParam("provinceId"), "11");
  ASSERT_TRUE(tapRow(*cities->myTableView(), 0));
  auto areas = top<ModifyLocationViewController>();
  ASSERT_TRUE(loaded(areas->firstLoadView()));
  EXPECT_EQ(server.lastRequest()->queryParam("cityId"), "21");
  // The save answers a moment later, so that the tap's own turns cannot
  // take its reply before the wait view is looked at.
  Reply slowSave = Reply::json({{"resultCode", {{"code", 0}, {"detail", "保存失败了"}}}});
  slowSave.delaySeconds = 1;
  server.route("POST", "/mobile/updateSchoolInfo.json", slowSave);
  ASSERT_TRUE(tapRow(*areas->myTableView(), 0));
  // The reply waits one second, so right after the tap the wait view must already be showing.
  EXPECT_TRUE(areas->loadingView()->isShowing());
  ASSERT_TRUE(settleUntil([&] { return top<ChooseGradeViewController>() != nullptr; }));
  EXPECT_FALSE(areas->loadingView()->isShowing());
  const auto saved = server.requestsTo("/mobile/updateSchoolInfo.json");
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].formField("areaName"), "西湖");
  EXPECT_EQ(saved[0].formField("provinceName"), "浙江");
  // nullopt means the form had no schoolName field at all: the location save sends no school.
  EXPECT_EQ(saved[0].formField("schoolName"), std::nullopt);

  auto grades = top<ChooseGradeViewController>();
  // isNormalIn false marks the grade list as part of the guided flow. That is why its back button
  // leads to the info screen and not to the area list.
  EXPECT_FALSE(grades->isNormalIn);
  ASSERT_TRUE(UIEventSimulator::tapView(grades->buttonBack()));
  settle();
  EXPECT_EQ(nav->topViewController(), info);
  EXPECT_EQ(rowValue(*info, 0), "浙江/杭州/西湖");
  EXPECT_EQ(rowValue(*info, 1), "");
}

// The user already has a school and a grade. Picking 其他 (row 2, id 99) saves at once. It uses the
// province reply's otherCityId 9901 and otherAreaId 990101, so no city list is fetched and the
// flow returns to the info screen. Grade 8 is still sent, but the school row is emptied.
TEST_F(PersonalInfo, SingleEditOfTheOtherProvinceSavesAtOnceAndEmptiesTheSchoolRow) {
  giveExInfo("文澜中学", 8, location("浙江", "杭州", "西湖"));
  auto info = openInfo();
  ASSERT_EQ(rowValue(*info, 1), "文澜中学/八年级");
  ASSERT_TRUE(tapRow(*info->myTableView(), 0));
  auto provinces = top<ModifyLocationViewController>();
  ASSERT_TRUE(loaded(provinces->firstLoadView()));
  // Settling first gives any hint toast time to appear before the check.
  settle();
  EXPECT_TRUE(toasts().empty()) << "a single edit shows no hint";
  ASSERT_TRUE(tapRow(*provinces->myTableView(), 2));
  ASSERT_TRUE(settleUntil([&] { return nav->topViewController() == info; }));
  const auto saved = server.requestsTo("/mobile/updateSchoolInfo.json");
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].formField("cityId"), "9901");
  EXPECT_EQ(saved[0].formField("areaId"), "990101");
  EXPECT_EQ(saved[0].formField("grade"), "8");
  EXPECT_TRUE(server.requestsTo("/mobile/cities.json").empty());
  EXPECT_EQ(rowValue(*info, 0), "其他/其他/其他");
  EXPECT_EQ(rowValue(*info, 1), "") << "a new region clears the kept school";
}

TEST_F(PersonalInfo, OneCityListUsesTheSingleButtonPictureAndAFailedListRetriesOnATap) {
  // The two replies serve the first and second city requests. The first is an envelope with code 3
  // and fails the list. The second holds a single city.
  server.route(
      "GET", "/mobile/cities.json",
      std::vector<Reply>{Reply::json(envelope(3, Value::object())), Reply::json(named("cities", {{"杭州", 21}}))});
  auto provinces = push<ModifyLocationViewController>(ModifyLocationViewController::kName);
  ASSERT_TRUE(loaded(provinces->firstLoadView()));
  ASSERT_TRUE(tapRow(*provinces->myTableView(), 0));
  auto cities = top<ModifyLocationViewController>();
  ASSERT_TRUE(settleUntil([&] { return cities->firstLoadView()->loadState() == FirstLoadView::kStateFailed; }));
  EXPECT_EQ(cities->firstLoadView()->labelError()->text(), "d");
  EXPECT_EQ(cities->labelTitle()->text(), "城市");
  EXPECT_EQ(cities->buttonBack()->currentTitle(), "省份");
  // The back button's frame is checked against its title: 55 points wide for "省份" on the city list
  // and 78 points for "个人信息" on the province list.
  EXPECT_EQ(cities->buttonBack()->frame(), CGRectMake(0, 20, 55, 44));
  EXPECT_EQ(provinces->buttonBack()->currentTitle(), "个人信息");
  EXPECT_EQ(provinces->buttonBack()->frame(), CGRectMake(0, 20, 78, 44));
  EXPECT_EQ(provinces->labelTitle()->text(), "省份");

  // Tapping the failed first-load view asks for the list again, which is why the server sees two
  // city requests.
  ASSERT_TRUE(UIEventSimulator::tapView(cities->firstLoadView()));
  ASSERT_TRUE(loaded(cities->firstLoadView()));
  EXPECT_EQ(server.requestsTo("/mobile/cities.json").size(), 2u);
  auto only = std::dynamic_pointer_cast<ModifyCityTableViewCell>(cell(*cities->myTableView(), 0));
  ASSERT_NE(only, nullptr);
  EXPECT_EQ(only->labelName()->text(), "杭州");
  // A list with a single row uses its own picture instead of the top/middle/bottom set.
  EXPECT_EQ(imageName(only->imageBackground()), "button_setting.png");
}

TEST_F(PersonalInfo, FailedLocationSaveToastsTheDetailAndStays) {
  // A non-zero result code makes the save fail, and the toast shows the reply's detail.
  routeSave(5);
  auto provinces = push<ModifyLocationViewController>(ModifyLocationViewController::kName);
  ASSERT_TRUE(loaded(provinces->firstLoadView()));
  ASSERT_TRUE(tapRow(*provinces->myTableView(), 2));
  // Waiting for the wait view to hide means the reply has been handled. The zero settle afterwards
  // lets the toast appear.
  ASSERT_TRUE(settleUntil([&] { return !provinces->loadingView()->isShowing(); }));
  settle(0);
  EXPECT_EQ(toasts(), std::vector<std::string>{"保存失败了"});
  EXPECT_EQ(nav->topViewController(), provinces);
  // No profile was given, and a failed save must not create one.
  EXPECT_EQ(me->exInfo, nullptr);
}

// Starts every test in a school chooser for grade 8 in 浙江/杭州/西湖 (area 301), listing four schools.
// The chooser is pushed on top of an open info screen.
class SchoolChooser : public PersonalInfo {
 protected:
  void SetUp() override {
    routeSchools({{"文澜中学", 501}, {"学军中学", 502}, {"杭州第二中学", 503}, {"XueJun School", 504}});
    giveExInfo("", 0, location("浙江", "杭州", "西湖"));
    info = openInfo();
    // The chooser is built by hand so that its profile, user and grade are set before the push.
    // Its list request reads them, and the first test checks grade=8 and areaId=301 in that query.
    school =
        std::dynamic_pointer_cast<ModifySchoolViewController>(ScreenTable::create(ModifySchoolViewController::kName));
    school->userExInfo = me->exInfo;
    school->currentUser = me;
    school->grade = 8;
    nav->pushViewController(school, false);
    ASSERT_TRUE(loaded(school->firstLoadView()));
  }
  std::vector<std::string> rows() const {
    std::vector<std::string> names;
    // Reads the chooser's search rows in the order the table shows them. A typed text, when
    // present, is the first row.
    for (const auto& row : school->searchSchools()) names.push_back(row->schoolName());
    return names;
  }
  // The red ranges of a shown row, as the characters they cover.
  std::string red(std::int64_t row) {
    auto found = std::dynamic_pointer_cast<ModifySchoolCell>(cell(*school->myTableView(), row));
    const auto& text = found->labelSchool()->attributedText();
    std::string marked;
    // Walks the attributed text one UTF-16 index at a time and keeps each unit whose foreground is
    // red. A row with no attributed text gives "".
    for (std::size_t i = 0; text && i < text->length(); ++i) {
      if (text->attributesAtIndex(i).foregroundColor == UIColor::redColor()) {
        marked += Text::substringWithUtf16Range(text->string(), i, 1);
      }
    }
    return marked;
  }
  void save() {
    ASSERT_TRUE(UIEventSimulator::tapView(school->buttonSave()));
    // The zero settle runs the work the tap queued, such as a toast or the wait view, before the
    // caller checks.
    settle(0);
  }

  std::shared_ptr<ModifyUserInfoViewController> info;
  std::shared_ptr<ModifySchoolViewController> school;
};

// The rows are filtered as text is typed. A school stays if it contains any typed character, and
// the typed text is shown as a plain first row. Marked (composing) text changes nothing. Clearing
// the field restores the full list with no typed row.
TEST_F(SchoolChooser, TypingFiltersByAnyCharacterAndClearingBringsTheWholeListBack) {
  const auto query = server.lastRequest();
  EXPECT_EQ(query->queryParam("grade"), "8");
  EXPECT_EQ(query->queryParam("areaId"), "301");
  EXPECT_EQ(rows(), (std::vector<std::string>{"文澜中学", "学军中学", "杭州第二中学", "XueJun School"}));

  type(*school->myTextField(), "学x");
  // With "学x", every school stays: three contain 学, and "XueJun School" contains an X.
  EXPECT_EQ(rows(), (std::vector<std::string>{"学x", "文澜中学", "学军中学", "杭州第二中学", "XueJun School"}));
  EXPECT_EQ(red(0), "") << "the typed row stays plain";
  EXPECT_EQ(red(1), "学");
  EXPECT_EQ(red(4), "X") << "letters match without regard to case";

  type(*school->myTextField(), "u");
  EXPECT_EQ(rows(), (std::vector<std::string>{"学xu", "文澜中学", "学军中学", "杭州第二中学", "XueJun School"}));
  replaceText(*school->myTextField(), "军");
  // "军" appears only in 学军中学, so that row alone follows the typed row.
  EXPECT_EQ(rows(), (std::vector<std::string>{"军", "学军中学"}));
  EXPECT_EQ(red(1), "军");

  // An input method composing: the rows wait for the finished text.
  school->myTextField()->setMarkedText("wen");
  EXPECT_EQ(rows(), (std::vector<std::string>{"军", "学军中学"}));
  school->myTextField()->unmarkText();

  school->myTextField()->clearText();
  EXPECT_EQ(rows(), (std::vector<std::string>{"文澜中学", "学军中学", "杭州第二中学", "XueJun School"}));
}

TEST_F(SchoolChooser, APickedOrExactlyTypedListedSchoolSendsItsIdAndANewNameSendsZero) {
  struct Case {
    const char* name;
    bool pick;
    const char* text;
    const char* id;
  };
  // The cases reuse one chooser. Each new text replaces whatever the previous case left in the
  // field.
  const Case cases[] = {
      {"picked from the list", true, "学军中学", "502"},
      // The typed row comes first, yet the server knows this school.
      {"typed exactly", false, "学军中学", "502"},
      {"new to the server", false, "西溪中学", "0"},
  };
  // A school's id is sent only when its name matches a listed school. That happens when it is
  // picked from the list or typed in full. An unknown name is sent with id 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.pick) {
      replaceText(*school->myTextField(), "军");
      ASSERT_TRUE(tapRow(*school->myTableView(), 1));
      EXPECT_EQ(school->myTextField()->text(), c.text);
      // Picking a row fills the text field but does not filter the list again; the rows from the
      // "军" search stay.
      EXPECT_EQ(rows(), (std::vector<std::string>{"军", "学军中学"})) << "a pick filters nothing";
    } else {
      replaceText(*school->myTextField(), c.text);
    }
    const auto before = server.requestsTo("/mobile/updateSchoolInfo.json").size();
    save();
    // Requests pile up across cases, so this waits for the count to grow past the value taken
    // before the save.
    ASSERT_TRUE(settleUntil([&] { return server.requestsTo("/mobile/updateSchoolInfo.json").size() > before; }));
    const auto sent = server.requestsTo("/mobile/updateSchoolInfo.json").back();
    EXPECT_EQ(sent.formField("schoolId"), c.id);
    EXPECT_EQ(sent.formField("schoolName"), c.text);
    EXPECT_EQ(sent.formField("grade"), "8");
    EXPECT_EQ(sent.formField("cityName"), "杭州");
    ASSERT_TRUE(settleUntil([&] { return nav->topViewController() == info; }));
    EXPECT_EQ(rowValue(*info, 1), std::string(c.text) + "/八年级");
    // The info screen is now on top. The same chooser is pushed back for the next case.
    nav->pushViewController(school, false);
    settle();
  }
}

TEST_F(SchoolChooser, NameRuleToastsAndAFailedSaveCanBeRepeated) {
  // 25 copies of 学 are accepted later, while the same 25 plus 校 (26 characters) are refused as
  // over 50. This is consistent with each of these characters counting two toward the limit:
  // 25×2=50 passes and 26×2=52 fails.
  const std::string twentyFive = [] {
    std::string s;
    for (int i = 0; i < 25; ++i) s += "学";
    return s;
  }();
  for (const auto& [text, toast] : std::vector<std::pair<std::string, std::string>>{
           {"", "学校名不能为空哦"}, {twentyFive + "校", "学校名不能超过50个字符哦"}}) {
    replaceText(*school->myTextField(), text);
    save();
    // The name rules are checked on the phone. Neither rule shows the wait view, and no request is
    // sent.
    settle(0);
    EXPECT_EQ(toasts(), std::vector<std::string>{toast});
    EXPECT_FALSE(school->loadingView()->isShowing());
    // Dismissing the toast keeps it out of the next case's toasts() list.
    KXToast::dismissAllToast();
    settle();
  }
  EXPECT_TRUE(server.requestsTo("/mobile/updateSchoolInfo.json").empty());

  // The first save is refused with code 7 and its detail, and the second succeeds. This checks
  // that the chooser can save again after a refusal.
  server.route("POST", "/mobile/updateSchoolInfo.json",
               std::vector<Reply>{Reply::json({{"resultCode", {{"code", 7}, {"detail", "学校名含有敏感词"}}}}),
                                  Reply::json({{"resultCode", {{"code", 0}, {"detail", "ok"}}}})});
  replaceText(*school->myTextField(), twentyFive);
  ASSERT_TRUE(UIEventSimulator::tapView(school->buttonSave()));
  // The wait view is checked right after the tap, before any settling, so it must show as soon as
  // the save starts.
  EXPECT_TRUE(school->loadingView()->isShowing());
  ASSERT_TRUE(settleUntil([&] { return !school->loadingView()->isShowing(); }));
  settle(0);
  EXPECT_EQ(toasts(), std::vector<std::string>{"学校名含有敏感词"});
  EXPECT_EQ(nav->topViewController(), school);
  save();
  ASSERT_TRUE(settleUntil([&] { return nav->topViewController() == info; }));
  EXPECT_FALSE(school->loadingView()->isShowing());
  EXPECT_EQ(rowValue(*info, 1), twentyFive + "/八年级");
}

}  // namespace
}  // namespace kelvo
