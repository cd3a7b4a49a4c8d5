/*
 * Holds the shared record helpers: time stamps and their relative Chinese texts, the one-time
 * conversion of starting data's "minutes ago" fields into absolute times, paging, lenient number
 * reading, and lists of user ids inside records. The user-list helpers compare ids through
 * DemoStore::keyOf, so a number and its text match alike. settleStartingTimes() rewrites each
 * converted record through the store under one DemoStore::Hold. communityUser() reads a stored
 * user record and fills in defaults for an unknown id.
 */
#include "DemoRecords.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <ctime>

#include "platform/foundation/Json.h"

namespace kelvo::demo {
namespace {

constexpr std::int64_t kMinute = 60 * 1000;
constexpr std::int64_t kHour = 60 * kMinute;
constexpr std::int64_t kDay = 24 * kHour;
// China keeps UTC+8 all year, so a fixed offset is enough.
constexpr std::int64_t kChinaOffset = 8 * kHour;

}  // namespace

bool isServiceId(std::string_view text) {
  // Only ASCII letters and digits pass, and the empty text does not.
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
}

std::int64_t nowMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string agoText(std::int64_t thenMillis, std::int64_t now) {
  const std::int64_t age = now - thenMillis;
  // A negative age, meaning a time ahead of now, also lands here.
  if (age < kMinute) return "刚刚";
  // Integer division rounds down: an age of 119 minutes gives "1小时前" on the next line, not two.
  if (age < kHour) return std::to_string(age / kMinute) + "分钟前";
  if (age < kDay) return std::to_string(age / kHour) + "小时前";
  if (age < 30 * kDay) return std::to_string(age / kDay) + "天前";
  // The offset is added before gmtime_r, so the UTC calendar fields read as China's date. For
  // example, 20:00 UTC falls on the next day's date.
  const std::time_t seconds = static_cast<std::time_t>((thenMillis + kChinaOffset) / 1000);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[16];
  // "yyyy-MM-dd" needs 11 bytes with its terminator, which fits the 16-byte buffer for four-digit
  // years.
  std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
  return text;
}

void settleStartingTimes(DemoStore& store, std::initializer_list<TimeField> fields) {
  const auto now = nowMillis();
  DemoStore::Hold hold(store);
  for (const auto& [kind, field, unitMillis, alsoIn] : fields) {
    const std::string relativeKey = std::string(field) + "MinutesAgo";
    // Each record is a copy, changed and then written back with put().
    for (Value record : store.list(kind)) {
      auto minutes = record.find(relativeKey);
      if (minutes == record.end() || !minutes->is_number()) continue;
      // Fractional minutes are allowed. For example, 90 minutes with unitMillis 1000 gives (now -
      // 5,400,000) / 1000 seconds.
      const std::int64_t time = (now - static_cast<std::int64_t>(minutes->get<double>() * kMinute)) / unitMillis;
      record[std::string(field)] = time;
      if (!alsoIn.empty()) record[std::string(alsoIn)] = time;
      // Removing the key is what makes a later run skip this record and keep its settled time.
      record.erase(relativeKey);
      store.put(kind, DemoStore::keyOf(record["id"]), record);
    }
  }
}

std::vector<Value> pageOf(std::vector<Value> records, long long offset, long long limit) {
  offset = std::max(offset, 0LL);
  if (limit <= 0 || offset >= static_cast<long long>(records.size())) return {};
  // Added without overflow: a limit from a request may be any number.
  const auto end = offset + std::min(static_cast<long long>(records.size()) - offset, limit);
  // `records` is this function's own copy, so its elements can be moved out.
  return {std::make_move_iterator(records.begin() + offset), std::make_move_iterator(records.begin() + end)};
}

long long numberField(const Value& record, std::string_view field, long long fallback) {
  auto found = record.find(std::string(field));
  if (found == record.end()) return fallback;
  // A number that is not whole is read through get<long long>().
  if (found->is_number()) return found->get<long long>();
  if (found->is_string()) {
    const auto& text = found->get_ref<const std::string&>();
    long long number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Only a text that parses whole counts; "12x" gives the fallback.
    if (error == std::errc() && end == text.data() + text.size()) return number;
  }
  return fallback;
}

bool listsUser(const Value& record, std::string_view field, const std::string& userId) {
  // A record that is not an object, or an array, holds no users.
  const auto found = record.is_object() ? record.find(field) : record.end();
  if (found == record.end() || !found->is_array()) return false;
  return std::any_of(found->begin(), found->end(), [&](const Value& id) { return DemoStore::keyOf(id) == userId; });
}

bool addUser(Value& record, std::string_view field, const std::string& userId) {
  if (listsUser(record, field, userId)) return false;
  Value& users = record[std::string(field)];
  // A field that is present but not an array is replaced by a new array.
  if (!users.is_array()) users = Value::array();
  users.push_back(userId);
  return true;
}

bool removeUser(Value& record, std::string_view field, const std::string& userId) {
  if (!listsUser(record, field, userId)) return false;
  Value& users = record[std::string(field)];
  Value kept = Value::array();
  // Every matching entry is removed, duplicates included, and the others keep their order.
  for (auto& id : users) {
    if (DemoStore::keyOf(id) != userId) kept.push_back(std::move(id));
  }
  users = std::move(kept);
  return true;
}

Value communityUser(const DemoStore& store, const std::string& userId) {
  const auto user = store.get("user", userId);
  if (!user) {
    // A missing user gets a plain name, no picture and zero flags, so community lists still show
    // an entry.
    return Value{{"uId", userId}, {"uName", "同学"}, {"uPicUrl", ""}, {"type", 0}, {"starType", 0}, {"fromMtClient", 0}};
  }
  return Value{{"uId", userId},
               {"uName", user->value("uName", "同学")},
               {"uPicUrl", user->value("upicUrl", "")},
               {"type", numberField(*user, "type")},
               {"starType", numberField(*user, "starType")},
               {"fromMtClient", numberField(*user, "fromMtClient")}};
}

}  // namespace kelvo::demo
