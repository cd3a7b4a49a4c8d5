/*
 * Tests the contact reader: number normalisation through formatPhoneNumber, and the full read from
 * the shared address-book store with its permission handling and merging. Each test fills the
 * shared store with addPeople, asks the default manager for all contacts and flattens the result
 * with entriesOf into name and phone pairs, so one comparison checks both content and order. The
 * expected lists show the reader joining name parts, dropping people without a name or a usable
 * number, keeping each normalised number only for the first person met, and ordering by the pinyin
 * of the name. Permission is remembered in user defaults under kGrantedKey.
 */
#include "account/manager/KXAddressBookManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "account/model/Contacts.h"
#include "platform/device/ABRecord.h"
#include "platform/device/AddressBookStore.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/uikit/UIAlertView.h"
#include "support/CloseAlerts.h"
#include "support/SettleMainQueue.h"

namespace kelvo {
namespace {

// The user-defaults key where the manager records its answer; a refusal also stores it, so the
// key's presence alone does not mean access was granted.
constexpr const char* kGrantedKey = "UserGrantedAccessAddressBook";

// Each name part is optional so a test can leave a property unset on the record, which is not the
// same as setting it to an empty string.
struct Person {
  std::optional<std::string> last;
  std::optional<std::string> middle;
  std::optional<std::string> first;
  std::vector<std::string> phones;
};

void addPeople(const std::vector<Person>& people) {
  auto store = AddressBookStore::sharedStore();
  for (const Person& p : people) {
    ABRecord record;
    if (p.last) record.setValue(kABPersonLastNameProperty, *p.last);
    if (p.middle) record.setValue(kABPersonMiddleNameProperty, *p.middle);
    if (p.first) record.setValue(kABPersonFirstNameProperty, *p.first);
    // Every number is stored under the mobile label; no test depends on any other label.
    for (const auto& phone : p.phones) record.addPhone(kABPersonPhoneMobileLabel, phone);
    store->addPerson(std::move(record));
  }
}

using Entry = std::pair<std::string, std::string>;  // name, phone

std::vector<Entry> entriesOf(const std::vector<std::shared_ptr<Contacts>>& contacts) {
  std::vector<Entry> entries;
  // Keeps the reader's order so the comparison checks the sorting too.
  for (const auto& c : contacts) entries.emplace_back(c->name, c->phone);
  return entries;
}

TEST(KXAddressBookManager, FormatPhoneNumberKeepsOnlyTheDigitsThatMatter) {
  struct Row {
    const char* name;
    std::optional<std::string> input;
    std::optional<std::string> expected;
  };
  // Read together, the rows show 86 stripped only at the very start and only before exactly eleven
  // digits that form a mobile number: 86 followed by twelve digits, by an eleven-digit number
  // starting with 0, or by six digits all stay. Blanks, hyphens, parentheses and letters go;
  // digits, # and * stay.
  const Row rows[] = {
      {"+86 mobile with spaces and hyphens", "+86 138-0013 8000", "13800138000"},
      {"086 prefix", "086 13800138000", "13800138000"},
      {"area code in parentheses keeps its zero", "(010) 6552-1234", "01065521234"},
      {"0086 is not a prefix", "0086 138 0013 8000", "008613800138000"},
      {"bare 86 before a mobile number", "8613800138000", "13800138000"},
      {"bare 86 and blanks before a mobile number", "86 138 0013 8000", "13800138000"},
      // A local number that merely begins with 86 is not a country prefix.
      {"local number beginning with 86", "86551234", "86551234"},
      {"86 before too many digits", "86138001380001", "86138001380001"},
      {"86 before eleven digits that are no mobile", "8601065521234", "8601065521234"},
      {"86 after a stripped +86 stays", "+86 86551234", "86551234"},
      {"86 not at the very start stays", " 8613800138000", "8613800138000"},
      {"extension letters go, their digits stay", "400-810-1234 ext 56", "400810123456"},
      {"other characters are untouched", "138#0013*8000", "138#0013*8000"},
      {"empty stays empty", "", ""},
      {"none stays none", std::nullopt, std::nullopt},
  };
  for (const Row& row : rows) {
    // Labels a failing row with its name, since all rows share one test.
    SCOPED_TRACE(row.name);
    EXPECT_EQ(KXAddressBookManager::formatPhoneNumber(row.input), row.expected);
  }
}

TEST(KXAddressBookManager, GrantedReadingMergesNumbersAndSortsByPinyin) {
  addPeople({
      {"张", std::nullopt, "三", {"+86 138-0013-8000", "(010) 6552-1234"}},
      {"王", std::nullopt, "五", {"139 0000 0001"}},
      // The same mobile as 王五's once normalised: the first person met keeps it.
      {"李", std::nullopt, "四", {"13900000001", "86 137 0000 0002"}},
      {std::nullopt, std::nullopt, "阿明", {"13600000003", "+8613600000003"}},
      // Last, middle and first name joined without separators.
      {"欧阳", "小", "明", {"13500000004"}},
      {std::nullopt, std::nullopt, std::nullopt, {"13400000005"}},  // no name
      {"赵", std::nullopt, "六", {}},                                   // no phone
      {"钱", std::nullopt, "七", {"+86"}},                              // nothing left of the number
  });

  auto manager = KXAddressBookManager::defaultManager();
  auto contacts = manager->queryAllAddressBookContacts();

  ASSERT_TRUE(contacts.has_value());
  // Pinyin order gives a, li, ou, wang, zhang. 13900000001 stays with 王五, added before 李四, so 李四
  // keeps only 13700000002, its 86-prefixed number normalised. 阿明's two numbers normalise to one
  // value and give one entry. The nameless person, the one with no phone and the one whose number
  // normalises to empty give none. 张三's two numbers keep the order they were added in.
  const std::vector<Entry> expected = {
      {"阿明", "13600000003"}, {"李四", "13700000002"}, {"欧阳小明", "13500000004"},
      {"王五", "13900000001"}, {"张三", "13800138000"}, {"张三", "01065521234"},
  };
  EXPECT_EQ(entriesOf(*contacts), expected);
  // A granted read stores true under the key and shows no alert.
  EXPECT_TRUE(UserDefaults::standardUserDefaults()->boolForKey(kGrantedKey));
  EXPECT_TRUE(manager->isGrantedAccessAddressBook());
  EXPECT_TRUE(UIAlertView::visibleAlertViews().empty());
}

// Far more numbers than people: each number is still listed once, however
// many were met before it, and its first person keeps it.
TEST(KXAddressBookManager, ABookWithManyNumbersPerPersonListsEachNumberOnce) {
  // Sixty numbers for one person: 13900000000 plus steps of 7, so the last is 13900000413.
  Person many{"阿", std::nullopt, "多", {}};
  std::vector<Entry> expected;
  for (int i = 0; i < 60; ++i) {
    const std::string number = std::to_string(13900000000LL + i * 7);
    // Written again, differently, once a good many numbers are listed.
    many.phones.push_back(i % 2 == 0 ? number : "+86 " + number);
    // From i = 40 on, each round also adds the number of index i - 40 rebuilt as 139, a hyphen and
    // its tail; at i = 40 that is 139-00000000, which normalises to 13900000000 and must be
    // dropped as already listed.
    if (i >= 40) many.phones.push_back(number.substr(0, 3) + "-" + std::to_string(13900000000LL + (i - 40) * 7).substr(3));
    expected.emplace_back("阿多", number);
  }
  // The second person's first two numbers equal indexes 0 and 59 (59 × 7 = 413) once normalised,
  // so only 13800000001 is new for them.
  addPeople({many, {"张", std::nullopt, "三", {"13900000000", "+86 139 0000 0413", "13800000001"}}});
  // Pinyin order puts 阿多 before 张三, so this entry comes last.
  expected.emplace_back("张三", "13800000001");

  auto contacts = KXAddressBookManager::defaultManager()->queryAllAddressBookContacts();

  ASSERT_TRUE(contacts.has_value());
  EXPECT_EQ(entriesOf(*contacts), expected);
}

TEST(KXAddressBookManager, RefusedReadingShowsTheAlertAndRemembersUntilGranted) {
  addPeople({{"张", std::nullopt, "三", {"13800138000"}}});
  auto store = AddressBookStore::sharedStore();
  // The store answers no when the manager asks for access.
  store->setUserAnswer(false);
  auto manager = KXAddressBookManager::defaultManager();
  EXPECT_FALSE(manager->isGrantedAccessAddressBook());  // never asked yet

  // A refused read returns no list at all, not an empty one.
  EXPECT_FALSE(manager->queryAllAddressBookContacts().has_value());

  auto alerts = UIAlertView::visibleAlertViews();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0]->title(), KXAddressBookManager::kPermissionAlertTitle);
  EXPECT_EQ(alerts[0]->message(), "");
  ASSERT_EQ(alerts[0]->numberOfButtons(), 1);
  EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "好的");
  // The refusal itself is stored: the key exists while the manager still reports no access.
  EXPECT_TRUE(UserDefaults::standardUserDefaults()->hasObjectForKey(kGrantedKey));
  EXPECT_FALSE(KXAddressBookManager::defaultManager()->isGrantedAccessAddressBook());

  // The user allows access in the system settings; the next reading succeeds.
  store->setAuthorizationStatus(ABAuthorizationStatus::Authorized);
  // The same manager, asked again after the status changes, reads the store and now records the
  // grant.
  auto contacts = manager->queryAllAddressBookContacts();
  ASSERT_TRUE(contacts.has_value());
  EXPECT_EQ(contacts->size(), 1u);
  EXPECT_TRUE(KXAddressBookManager::defaultManager()->isGrantedAccessAddressBook());
  // The refusal's alert goes with the test.
  testing::closeOpenAlerts();
  testing::settleMainQueue();
}

TEST(KXAddressBookManager, NoHandleOrNobodyGivesAnEmptyListNotNone) {
  auto manager = KXAddressBookManager::defaultManager();
  // A readable but empty store yields an empty list.
  auto nobody = manager->queryAllAddressBookContacts();
  ASSERT_TRUE(nobody.has_value());
  EXPECT_TRUE(nobody->empty());

  addPeople({{"张", std::nullopt, "三", {"13800138000"}}});
  // With no store handle available the read still succeeds with an empty list and leaves the grant
  // in place.
  AddressBookStore::sharedStore()->setHandlesAvailable(false);
  auto noHandle = manager->queryAllAddressBookContacts();
  ASSERT_TRUE(noHandle.has_value());
  EXPECT_TRUE(noHandle->empty());
  EXPECT_TRUE(manager->isGrantedAccessAddressBook());
}

TEST(KXAddressBookManager, MergeSkipsAnEntryWhosePhoneIsAlreadyListed) {
  std::vector<std::shared_ptr<Contacts>> list;
  auto manager = KXAddressBookManager::defaultManager();
  // mergeContacts appends into the given list; the second call is skipped because its phone is
  // already present though the name differs, while the third, with a new phone, is kept under a
  // name already listed.
  manager->mergeContacts(Contacts::contactsWithName("张三", "13800138000"), list);
  manager->mergeContacts(Contacts::contactsWithName("张三丰", "13800138000"), list);
  manager->mergeContacts(Contacts::contactsWithName("张三", "13800138001"), list);
  EXPECT_EQ(entriesOf(list), (std::vector<Entry>{{"张三", "13800138000"}, {"张三", "13800138001"}}));
}

}  // namespace
}  // namespace kelvo
