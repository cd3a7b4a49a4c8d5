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

// The people a store reads from a vCard file holding `text`; none when the
// file cannot be written or the store refuses it (a failure of the test).
AddressBookPeople peopleOfVCardText(const std::string& text) {
  const std::string path = Sandbox::root() + "/cards.vcf";
  AddressBookStore store;
  EXPECT_TRUE(Files::writeCacheFile(path, text).ok());
  EXPECT_TRUE(store.loadPeopleFromVCardFile(path).ok());
  return store.people();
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
  const auto people = peopleOfVCardText(
      "begin:vcard\r\nn:王;芳;;;\r\ntel;type=cell:13800000001\r\nTel;Type=Work:13800000002\r\n"
      // Not a number: a name only like TEL.
      "TÉL:13800000003\r\nTELX:13800000004\r\nEnd:VCard\r\n");
  ASSERT_EQ(people.size(), 1u);
  EXPECT_EQ(people[0].copyValue(kABPersonLastNameProperty), "王");
  auto phones = people[0].copyPhoneValue();
  ASSERT_TRUE(phones.has_value());
  ASSERT_EQ(phones->count(), 2u);
  EXPECT_EQ(phones->copyLabelAtIndex(0), kABPersonPhoneMobileLabel);
  EXPECT_EQ(phones->copyLabelAtIndex(1), kABWorkLabel);
}

// Cards as phones export them (2.1 and 3.0), each followed by a plain card
// that must load whatever became of the first.
TEST(AddressBookStore, VCardValuesAreDecodedOrTheirCardLeftOut) {
  struct Row {
    const char* name;
    std::string card;  // the lines between BEGIN and END
    bool loads;
    const char* family;
    const char* given;
    std::vector<std::string> numbers;
  };
  const std::vector<Row> rows = {
      {"2.1 quoted-printable UTF-8 with a soft line break",
       "VERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=E8=AF=B8=E8=91=9B;=E4=BA=\r\n=AE;;;\r\n"
       "TEL;CELL:13800138001\r\n",
       true, "诸葛", "亮", {"13800138001"}},
      {"a folded soft line break",
       "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=E8=AF=B8=E8=91=9B;=E4=BA=\r\n =AE;;;\r\n", true, "诸葛", "亮", {}},
      {"2.1 bare encoding, GBK", "N;CHARSET=GBK;QUOTED-PRINTABLE:;=BF=D7=C3=F7;;;\r\n", true, nullptr, "孔明", {}},
      {"3.0 base64 formatted name", "N:;;;;\r\nFN;ENCODING=b;CHARSET=UTF-8:5YiY5aSH\r\n", true, nullptr, "刘备", {}},
      {"2.1 base64 folded", "FN;ENCODING=BASE64;CHARSET=utf-8:5YiY\r\n 5aSH\r\n", true, nullptr, "刘备", {}},
      {"an extension is no part of the number", "N:赵;云;;;\r\nTEL;TYPE=CELL:+86 138 0013 8002;ext=5\r\n", true, "赵", "云",
       {"+86 138 0013 8002"}},
      {"a tel address", "N:赵;云;;;\r\nTEL;VALUE=uri:tel:+86-139-0000-0001;ext=7\r\n", true, "赵", "云",
       {"+86-139-0000-0001"}},
      {"an unknown character set", "N;CHARSET=X-NOPE;ENCODING=QUOTED-PRINTABLE:=E8=AF=B8;;;;\r\nTEL:13800000007\r\n",
       false, nullptr, nullptr, {}},
      {"a character set that is a path", "N;CHARSET=../../x:a;;;;\r\n", false, nullptr, nullptr, {}},
      {"bytes that are not the named set", "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=FF=FE;;;;\r\n", false, nullptr,
       nullptr, {}},
      {"bytes that are no UTF-8, no set named", "N;ENCODING=QUOTED-PRINTABLE:=BF=D7;;;;\r\n", false, nullptr, nullptr, {}},
      {"a base64 value that does not decode", "FN;ENCODING=b:5Yi*\r\n", false, nullptr, nullptr, {}},
      {"an unknown encoding", "N;ENCODING=X-ZIP:abc;;;;\r\n", false, nullptr, nullptr, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ::testing::internal::CaptureStderr();
    const auto people =
        peopleOfVCardText("BEGIN:VCARD\r\n" + row.card + "END:VCARD\r\nBEGIN:VCARD\r\nN:王;芳;;;\r\nEND:VCARD\r\n");
    const std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(people.size(), row.loads ? 2u : 1u);
    EXPECT_EQ(people[people.size() - 1].copyValue(kABPersonLastNameProperty), "王");
    EXPECT_EQ(log.find("left out") != std::string::npos, !row.loads) << log;
    if (!row.loads) continue;
    const auto optional = [](const char* text) { return text ? std::optional<std::string>(text) : std::nullopt; };
    EXPECT_EQ(people[0].copyValue(kABPersonLastNameProperty), optional(row.family));
    EXPECT_EQ(people[0].copyValue(kABPersonFirstNameProperty), optional(row.given));
    std::vector<std::string> numbers;
    if (const auto phones = people[0].copyPhoneValue()) {
      for (std::size_t i = 0; i < phones->count(); ++i) numbers.push_back(phones->copyValueAtIndex(i));
    }
    EXPECT_EQ(numbers, row.numbers);
  }
}

// A book bigger than one read of its file (64 KiB), with a card of folded
// and soft-broken lines moved byte by byte across the place where the first
// read ends: every card reads as it would alone, wherever the reads break.
TEST(AddressBookStore, ABigVCardFileReadsTheSameWhereverItsReadsBreak) {
  const auto plainCards = [](int from, int count) {
    std::string cards;
    for (int i = from; i < from + count; ++i) {
      cards += "BEGIN:VCARD\r\nN:王;芳" + std::to_string(i) + ";;;\r\nTEL:" + std::to_string(13800000000LL + i) +
               "\r\nEND:VCARD\r\n";
    }
    return cards;
  };
  const std::string before = plainCards(0, 600) +
                             // Left out, number and all: its place is taken by
                             // the card after it, which has no number.
                             "BEGIN:VCARD\r\nTEL:13900000000\r\nN;CHARSET=X-NOPE:a;;;;\r\nEND:VCARD\r\n";
  const std::string folded =
      "BEGIN:VCARD\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=E8=AF=B8=E8=91=9B;=E4=BA=\r\n=AE;;;\r\n"
      "TEL;TYPE=CELL:138 0013\r\n  8000\r\nNOTE:a\r\n\tb\r\nEND:VCARD\r\n";
  const std::string after = plainCards(600, 100);
  const std::size_t firstBreak = 64 * 1024;
  ASSERT_LT(before.size() + 100, firstBreak - folded.size());
  for (std::size_t at = firstBreak - folded.size() - 2; at <= firstBreak + 2; ++at) {
    SCOPED_TRACE(at);
    // A card padded with a note so that the folded card starts at `at`.
    const std::size_t padding = at - before.size() - std::string("BEGIN:VCARD\r\nNOTE:\r\nEND:VCARD\r\n").size();
    const std::string text =
        before + "BEGIN:VCARD\r\nNOTE:" + std::string(padding, 'x') + "\r\nEND:VCARD\r\n" + folded + after;
    ASSERT_EQ(text.find(folded), at);
    ::testing::internal::CaptureStderr();
    const auto people = peopleOfVCardText(text);
    ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(people.size(), 702u);
    for (const std::size_t i : {std::size_t{0}, std::size_t{599}, std::size_t{602}, std::size_t{701}}) {
      const int card = static_cast<int>(i < 600 ? i : i - 2);
      EXPECT_EQ(people[i].copyValue(kABPersonFirstNameProperty), "芳" + std::to_string(card));
      const auto phones = people[i].copyPhoneValue();
      ASSERT_TRUE(phones.has_value());
      EXPECT_EQ(phones->copyValueAtIndex(0), std::to_string(13800000000LL + card));
    }
    EXPECT_FALSE(people[600].copyPhoneValue().has_value());
    EXPECT_EQ(people[601].copyValue(kABPersonLastNameProperty), "诸葛");
    EXPECT_EQ(people[601].copyValue(kABPersonFirstNameProperty), "亮");
    const auto phones = people[601].copyPhoneValue();
    ASSERT_TRUE(phones.has_value());
    ASSERT_EQ(phones->count(), 1u);
    EXPECT_EQ(phones->copyValueAtIndex(0), "138 0013 8000");
  }

  // A line longer than several reads (a picture's data on one line), folded.
  const auto people = peopleOfVCardText("BEGIN:VCARD\r\nNOTE:" + std::string(200000, 'x') +
                                        "\r\n ok\r\nN:王;芳;;;\r\nEND:VCARD\r\n" + plainCards(0, 1));
  ASSERT_EQ(people.size(), 2u);
  EXPECT_EQ(people[0].copyValue(kABPersonLastNameProperty), "王");
  EXPECT_EQ(people[1].copyValue(kABPersonFirstNameProperty), "芳0");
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
