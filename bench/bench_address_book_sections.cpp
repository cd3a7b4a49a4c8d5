// What opening the address-book tab costs on a big phone book: 3000
// contacts read from a vCard file into the phone's contacts, the tab's
// contact list made from them (numbers cleaned, each number once, sorted by
// name), the request's numbers joined, a reply naming 500 of the numbers
// read and matched back, and both sections built, side by side with a bare
// ICU collation sort of the same 3000 names. The target is the whole within
// 2 times the bare sort. A second baseline adds to that sort the two
// readings the bare one skips and no tab can (the file, the reply's JSON).
#include <benchmark/benchmark.h>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stringpiece.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "TemporarySandboxMain.h"
#include "account/manager/KXAddressBookManager.h"
#include "account/model/Contacts.h"
#include "account/model/User.h"
#include "account/relation/RelationEntryReader.h"
#include "foundation/legacy/DataServiceTool.h"
#include "platform/device/AddressBookStore.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/Sandbox.h"
#include "social/model/AddressBookSections.h"

namespace kelvo {
namespace {

constexpr int kContacts = 3000;
// Every sixth contact's first number is on the app.
constexpr int kMatchedEvery = 6;
// The user's own bound number: that of contact 7.
constexpr int kOwnContact = 7;

const std::vector<std::string> kFamilyNames = {
    "王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周", "徐", "孙", "马", "朱", "胡", "郭", "何", "高", "林",
    "罗", "郑", "梁", "谢", "宋", "唐", "许", "韩", "冯", "邓", "曹", "彭", "曾", "肖", "田", "董", "袁", "潘", "于",
    "蒋", "蔡", "余", "杜", "叶", "程", "苏", "魏", "吕", "丁", "任", "沈", "姚", "卢", "姜", "崔", "钟", "谭", "陆",
    "汪", "范", "金", "石", "廖", "贾", "夏", "韦", "付", "方", "白", "邹", "孟", "熊", "秦", "邱", "江", "尹", "薛"};
const std::vector<std::string> kGivenParts = {
    "伟", "芳", "娜", "敏", "静", "丽", "强", "磊", "军", "洋", "勇", "艳", "杰", "娟", "涛", "明", "超", "秀",
    "霞", "平", "刚", "桂", "英", "华", "玉", "萍", "红", "鹏", "辉", "建", "文", "晨", "思", "雨", "欣", "浩",
    "宇", "轩", "子", "涵", "梓", "博", "一", "佳", "嘉", "俊", "瑞", "昊", "天", "睿", "泽", "悦", "琪", "晓"};

std::string familyName(int i) { return kFamilyNames[static_cast<std::size_t>(i * 7 % 79) % kFamilyNames.size()]; }

std::string givenName(int i) {
  std::string name = kGivenParts[static_cast<std::size_t>(i * 13) % kGivenParts.size()];
  if (i % 3 != 0) name += kGivenParts[static_cast<std::size_t>(i * 31 + 5) % kGivenParts.size()];
  return name;
}

std::string mobile(int i, int line) { return std::to_string(13800000000LL + i * 3 + line * 1000000LL); }

// The number as people type it into their phones.
std::string written(const std::string& number, int i) {
  switch (i % 5) {
    case 0:
      return number.substr(0, 3) + " " + number.substr(3, 4) + " " + number.substr(7);
    case 1:
      return "+86 " + number.substr(0, 3) + "-" + number.substr(3, 4) + "-" + number.substr(7);
    case 2:
      return "(" + number.substr(0, 3) + ")" + number.substr(3);
    default:
      return number;
  }
}

struct Book {
  std::string file;
  std::vector<std::string> names;  // as the client builds them: family then given
  std::string reply;
  std::string ownPhone;
};

// The vCard 3.0 book: N and FN, a few with FN only, one to three numbers
// (some shared with the card before), e-mail and organisation lines, some
// folded; and, besides the 3000, a nameless card after every hundredth
// (the client leaves those out).
Book makeBook() {
  Book book;
  std::string text;
  Value matches = Value::array();
  for (int i = 0; i < kContacts; ++i) {
    text += "BEGIN:VCARD\r\nVERSION:3.0\r\n";
    const bool latin = i % 25 == 0;
    const std::string family = latin ? "Wang" : familyName(i);
    const std::string given = latin ? "Lily" + std::to_string(i) : givenName(i);
    if (i % 40 == 1) {
      text += "FN:" + family + given + "\r\n";
      book.names.push_back(family + given);
    } else {
      text += "N:" + family + ";" + given + ";;;\r\nFN:" + family + given + "\r\n";
      book.names.push_back(family + given);
    }
    const std::string first = mobile(i, 0);
    text += "TEL;TYPE=CELL:" + written(first, i) + "\r\n";
    if (i % 8 == 0) text += "TEL;TYPE=HOME:" + written(mobile(i, 1), i + 1) + "\r\n";
    if (i % 30 == 0) text += "TEL;TYPE=WORK:" + written(mobile(i, 2), i + 2) + "\r\n";
    if (i % 50 == 49) text += "TEL:" + mobile(i - 1, 0) + "\r\n";
    if (i % 4 == 0) text += "EMAIL;TYPE=INTERNET:friend" + std::to_string(i) + "@mail.example\r\n";
    if (i % 20 == 0) text += "ORG:杭州市第" + std::to_string(i % 14 + 1) + "中学;初二年级\r\n  (3)班\r\n";
    text += "END:VCARD\r\n";
    if (i % 100 == 99) text += "BEGIN:VCARD\r\nVERSION:3.0\r\nTEL:" + mobile(i, 3) + "\r\nEND:VCARD\r\n";
    if (i % kMatchedEvery == 0) {
      matches.push_back({{"phoneNumber", std::stoll(first)},
                         {"userId", std::to_string(50000 + i)},
                         {"picUrl", "http://img.example/head/" + std::to_string(i) + ".jpg"},
                         {"userName", "同学" + std::to_string(i)},
                         {"following", i % 12 == 0 ? 1 : 0}});
    }
  }
  book.ownPhone = mobile(kOwnContact, 0);
  book.file = Sandbox::root() + "/contacts.vcf";
  if (!Files::writeAtomically(book.file, text).ok()) book.file.clear();
  book.reply = Value{{"result",
                      {{"resultCode", {{"code", 0}, {"detail", "ok"}}},
                       {"value", {{"phoneBookFriend", matches}}}}}}
                   .dump();
  return book;
}

const Book& book() {
  static const Book made = makeBook();
  return made;
}

void BM_BookIntoBothSections(benchmark::State& state) {
  const Book& data = book();
  auto store = AddressBookStore::sharedStore();
  store->setAuthorizationStatus(ABAuthorizationStatus::Authorized);
  auto manager = KXAddressBookManager::defaultManager();
  const auto isMyself = [](const User& user) { return user.userId == "me"; };
  std::size_t users = 0;
  std::size_t others = 0;
  for (auto _ : state) {
    if (!store->loadPeopleFromVCardFile(data.file).ok()) {
      state.SkipWithError("the book cannot be read");
      return;
    }
    auto contacts = manager->queryAllAddressBookContacts();
    if (!contacts) {
      state.SkipWithError("no access to the book");
      return;
    }
    AddressBookSections sections;
    sections.setContacts(std::move(*contacts), data.ownPhone);
    const std::string phones = RelationEntryReader::joinedPhones(sections.contacts());
    const auto reply = JsonText::parse(data.reply);
    const Value* list = reply ? DataServiceTool::arrayFromJsonObject(*reply, "result.value.phoneBookFriend") : nullptr;
    if (!list) {
      state.SkipWithError("the reply has no list");
      return;
    }
    sections.addUsers(RelationEntryReader::friendsFromEntries(*list, sections.contacts()), isMyself);
    users = sections.users().size();
    others = sections.others().size();
    benchmark::DoNotOptimize(phones.data());
  }
  state.counters["users"] = static_cast<double>(users);
  state.counters["others"] = static_cast<double>(others);
}
BENCHMARK(BM_BookIntoBothSections)->Unit(benchmark::kMillisecond);

std::unique_ptr<icu::Collator> chineseCollator() {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale("zh"), status));
  if (U_FAILURE(status)) collator.reset();
  return collator;
}

void sortNames(const icu::Collator& collator, std::vector<std::string>& names) {
  std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
    UErrorCode compared = U_ZERO_ERROR;
    return collator.compareUTF8(icu::StringPiece(a.data(), static_cast<std::int32_t>(a.size())),
                                icu::StringPiece(b.data(), static_cast<std::int32_t>(b.size())),
                                compared) == UCOL_LESS;
  });
}

void BM_BareCollationSortOfTheNames(benchmark::State& state) {
  const Book& data = book();
  const auto collator = chineseCollator();
  if (!collator) {
    state.SkipWithError("no collator");
    return;
  }
  for (auto _ : state) {
    std::vector<std::string> names = data.names;
    sortNames(*collator, names);
    benchmark::DoNotOptimize(names.data());
  }
  state.counters["names"] = static_cast<double>(data.names.size());
}
BENCHMARK(BM_BareCollationSortOfTheNames)->Unit(benchmark::kMillisecond);

// The bare sort plus the two readings the tab cannot do without and the
// bare sort leaves out: the book file's bytes and the reply's JSON.
void BM_ReadingsAndCollationSortOfTheNames(benchmark::State& state) {
  const Book& data = book();
  const auto collator = chineseCollator();
  if (!collator) {
    state.SkipWithError("no collator");
    return;
  }
  for (auto _ : state) {
    auto bytes = Files::read(data.file);
    const auto reply = JsonText::parse(data.reply);
    if (!bytes.ok() || !reply) {
      state.SkipWithError("the book or the reply cannot be read");
      return;
    }
    std::vector<std::string> names = data.names;
    sortNames(*collator, names);
    benchmark::DoNotOptimize(names.data());
    benchmark::DoNotOptimize(bytes->data());
  }
  state.counters["names"] = static_cast<double>(data.names.size());
}
BENCHMARK(BM_ReadingsAndCollationSortOfTheNames)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvo

int main(int argc, char** argv) { return kelvo::bench::runInTemporarySandbox(argc, argv); }
