#include "platform/device/ABAddressBook.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/device/AddressBookStore.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "support/TestSandbox.h"

namespace kelvo {
namespace {

struct Answer {
  std::atomic<bool> arrived{false};
  std::atomic<bool> granted{false};
  std::atomic<bool> onCallingThread{false};
};

// Requests access and pumps the main loop until the answer has come back.
std::shared_ptr<Answer> requestAccess() {
  auto answer = std::make_shared<Answer>();
  const auto caller = std::this_thread::get_id();
  ABAddressBook::requestAccessWithCompletion(ABAddressBook::createWithOptions(), [answer, caller](bool granted) {
    answer->granted = granted;
    answer->onCallingThread = std::this_thread::get_id() == caller;
    dispatchMainAsync([answer] { answer->arrived = true; });
  });
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return answer->arrived.load(); }, 10));
  return answer;
}

// The shared store as on a phone where the app never asked: nobody in the
// contacts, the question not yet put, a user who would grant it, and a
// database that opens.
std::shared_ptr<AddressBookStore> freshStore() {
  auto store = AddressBookStore::sharedStore();
  store->removeAllPeople();
  store->setAuthorizationStatus(ABAuthorizationStatus::NotDetermined);
  store->setUserAnswer(true);
  store->setHandlesAvailable(true);
  return store;
}

ABRecord person(const std::string& last, const std::string& first, const std::string& phone) {
  ABRecord record;
  record.setValue(kABPersonLastNameProperty, last).setValue(kABPersonFirstNameProperty, first);
  record.addPhone(kABPersonPhoneMobileLabel, phone);
  return record;
}

TEST(ABAddressBook, AccessAnswerComesOnAnotherThreadAndTheUserIsAskedOnce) {
  auto store = freshStore();
  const int askedBefore = store->promptCountForTesting();

  auto first = requestAccess();
  EXPECT_TRUE(first->granted);
  EXPECT_FALSE(first->onCallingThread);
  EXPECT_EQ(ABAddressBook::getAuthorizationStatus(), ABAuthorizationStatus::Authorized);

  // The user's later change of mind is not asked for: the setting stands.
  store->setUserAnswer(false);
  EXPECT_TRUE(requestAccess()->granted);
  EXPECT_EQ(store->promptCountForTesting(), askedBefore + 1);
}

TEST(ABAddressBook, RefusedAccessGivesNoPeople) {
  auto store = freshStore();
  store->addPerson(person("张", "三", "13800138000"));
  store->setUserAnswer(false);

  EXPECT_FALSE(requestAccess()->granted);
  auto book = ABAddressBook::createWithOptions();
  ASSERT_TRUE(book);
  EXPECT_FALSE(book->copyArrayOfAllPeople().has_value());
  EXPECT_EQ(book->getPersonCount(), 0u);

  // Turning access on in the settings makes them readable.
  store->setAuthorizationStatus(ABAuthorizationStatus::Authorized);
  ASSERT_TRUE(book->copyArrayOfAllPeople().has_value());
  EXPECT_EQ(book->copyArrayOfAllPeople()->size(), 1u);
}

TEST(ABAddressBook, NoHandleWhileTheDatabaseCannotBeOpenedButAccessIsStillAnswered) {
  freshStore()->setHandlesAvailable(false);
  EXPECT_EQ(ABAddressBook::createWithOptions(), nullptr);
  EXPECT_TRUE(requestAccess()->granted);
}

TEST(AddressBookStore, PeopleHandedOutHoldStillWhileTheStoreChanges) {
  AddressBookStore store;
  store.addPerson(person("张", "三", "13800138000"));
  const auto before = store.people();

  store.addPerson(person("李", "四", "13900000001"));
  const auto added = store.people();
  store.removeAllPeople();
  ASSERT_TRUE(store.loadPeopleFromVCardFile(testing::fixturePath("device/contacts.vcf")).ok());

  ASSERT_EQ(before.size(), 1u);
  EXPECT_EQ(before[0].copyValue(kABPersonFirstNameProperty), "三");
  ASSERT_EQ(added.size(), 2u);
  EXPECT_EQ(added[1].copyValue(kABPersonFirstNameProperty), "四");
  EXPECT_EQ(store.people().size(), 4u);
}

TEST(AddressBookStore, LoadsPeopleFromAFixtureListInOrder) {
  AddressBookStore store;
  ASSERT_TRUE(store.loadPeopleFromFile(testing::fixturePath("device/contacts.plist")).ok());
  const auto people = store.people();
  ASSERT_EQ(people.size(), 4u);

  EXPECT_EQ(people[0].copyValue(kABPersonLastNameProperty), "张");
  EXPECT_EQ(people[0].copyValue(kABPersonFirstNameProperty), "三");
  EXPECT_EQ(people[0].copyValue(kABPersonMiddleNameProperty), std::nullopt);
  auto phones = people[0].copyPhoneValue();
  ASSERT_TRUE(phones.has_value());
  ASSERT_EQ(phones->count(), 2u);
  EXPECT_EQ(phones->copyValueAtIndex(0), "+86 138-0013-8000");
  EXPECT_EQ(phones->copyLabelAtIndex(0), kABPersonPhoneMobileLabel);
  EXPECT_EQ(phones->copyValueAtIndex(1), "(010) 6552-1234");
  EXPECT_EQ(phones->copyLabelAtIndex(1), kABHomeLabel);

  // An empty phone list is no phone property at all.
  EXPECT_EQ(people[1].copyValue(kABPersonMiddleNameProperty), "B.");
  EXPECT_FALSE(people[1].copyPhoneValue().has_value());
  EXPECT_FALSE(people[2].copyPhoneValue().has_value());
  // A person with a number only, its label missing.
  EXPECT_EQ(people[3].copyValue(kABPersonFirstNameProperty), std::nullopt);
  ASSERT_TRUE(people[3].copyPhoneValue().has_value());
  EXPECT_EQ(people[3].copyPhoneValue()->copyLabelAtIndex(0), "");
}

TEST(AddressBookStore, ABadFixtureListIsAnErrorAndKeepsThePeople) {
  struct Row {
    const char* name;
    const char* file;
  };
  const Row rows[] = {
      {"phone number not text", "device/contacts-phone-not-text.plist"},
      {"dictionary, not a list", "device/contacts-not-a-list.plist"},
      {"truncated", "device/contacts-truncated.plist"},
      {"missing", "device/no-such-list.plist"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    AddressBookStore store;
    store.addPerson(person("李", "四", "13900000001"));
    EXPECT_FALSE(store.loadPeopleFromFile(testing::fixturePath(row.file)).ok());
    ASSERT_EQ(store.people().size(), 1u);
    EXPECT_EQ(store.people()[0].copyValue(kABPersonLastNameProperty), "李");
  }
}

TEST(AddressBookStore, ReadsPeopleFromAVCardFile) {
  AddressBookStore store;
  ASSERT_TRUE(store.loadPeopleFromVCardFile(testing::fixturePath("device/contacts.vcf")).ok());
  const auto people = store.people();
  ASSERT_EQ(people.size(), 4u);

  EXPECT_EQ(people[0].copyValue(kABPersonLastNameProperty), "张");
  EXPECT_EQ(people[0].copyValue(kABPersonFirstNameProperty), "三");
  auto phones = people[0].copyPhoneValue();
  ASSERT_TRUE(phones.has_value());
  ASSERT_EQ(phones->count(), 3u);
  EXPECT_EQ(phones->copyValueAtIndex(0), "+86 138-0013-8000");
  EXPECT_EQ(phones->copyLabelAtIndex(0), kABPersonPhoneMobileLabel);
  EXPECT_EQ(phones->copyLabelAtIndex(1), kABHomeLabel);
  // A grouped line is still a number.
  EXPECT_EQ(phones->copyValueAtIndex(2), "13900000003");
  EXPECT_EQ(phones->copyLabelAtIndex(2), kABWorkLabel);

  // N names nobody: the formatted name, its folded line joined.
  EXPECT_EQ(people[1].copyValue(kABPersonFirstNameProperty), "Ann Lee");
  EXPECT_EQ(people[1].copyValue(kABPersonLastNameProperty), std::nullopt);
  // An escaped ";" stays inside its name part.
  EXPECT_EQ(people[2].copyValue(kABPersonLastNameProperty), "O;Brien");
  EXPECT_EQ(people[2].copyValue(kABPersonMiddleNameProperty), "B.");
  EXPECT_FALSE(people[2].copyPhoneValue().has_value());
  // No name at all: a number only.
  EXPECT_EQ(people[3].copyValue(kABPersonFirstNameProperty), std::nullopt);
  EXPECT_TRUE(people[3].copyPhoneValue().has_value());
}

TEST(AddressBookStore, VCardPropertyNamesAreReadInAnyCase) {
  const std::string path = Sandbox::root() + "/lower.vcf";
  ASSERT_TRUE(Files::writeAtomically(path,
                                     "begin:vcard\r\nn:王;芳;;;\r\ntel;type=cell:13800000001\r\n"
                                     "Tel;Type=Work:13800000002\r\n"
                                     // Not a number: a name only like TEL.
                                     "TÉL:13800000003\r\nTELX:13800000004\r\nEnd:VCard\r\n")
                  .ok());
  AddressBookStore store;
  ASSERT_TRUE(store.loadPeopleFromVCardFile(path).ok());
  const auto people = store.people();
  ASSERT_EQ(people.size(), 1u);
  EXPECT_EQ(people[0].copyValue(kABPersonLastNameProperty), "王");
  auto phones = people[0].copyPhoneValue();
  ASSERT_TRUE(phones.has_value());
  ASSERT_EQ(phones->count(), 2u);
  EXPECT_EQ(phones->copyLabelAtIndex(0), kABPersonPhoneMobileLabel);
  EXPECT_EQ(phones->copyLabelAtIndex(1), kABWorkLabel);
}

TEST(AddressBookStore, ABadVCardFileIsAnErrorAndKeepsThePeople) {
  for (const char* file : {"device/contacts-unended.vcf", "device/contacts-outside.vcf", "device/no-such.vcf"}) {
    SCOPED_TRACE(file);
    AddressBookStore store;
    store.addPerson(person("李", "四", "13900000001"));
    EXPECT_FALSE(store.loadPeopleFromVCardFile(testing::fixturePath(file)).ok());
    ASSERT_EQ(store.people().size(), 1u);
  }
}

}  // namespace
}  // namespace kelvo
