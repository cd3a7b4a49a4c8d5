// What the demo service's community, daily, message and store routes share:
// the service's clock and its relative time texts, starting times made real,
// paging of a list, and a user as the community records show one. Free
// functions over the store; any thread.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "DemoStore.h"
#include "platform/foundation/Value.h"

namespace kelvo::demo {

// The service's code for a request it refuses (the detail says why).
inline constexpr long kRefusedCode = -1;

// Whether `text` is shaped as the service's ids of bank questions
// ("S30125") and photo-search records ("P2081712001"): letters and digits,
// at least one.
bool isServiceId(std::string_view text);

// Milliseconds since 1970 UTC on this machine's clock.
std::int64_t nowMillis();

// How long ago `thenMillis` was at `nowMillis`, as the service writes it:
// "刚刚" under a minute (and for a time ahead of now), "N分钟前" under an
// hour, "N小时前" under a day, "N天前" under 30 days, else the date
// "yyyy-MM-dd" in China's time (UTC+8).
std::string agoText(std::int64_t thenMillis, std::int64_t nowMillis);

// A time field of the records of a kind, kept in `unitMillis` milliseconds
// a unit (1000: seconds); `alsoIn`, when not empty, is a second field given
// the same time.
struct TimeField {
  std::string_view kind;
  std::string_view field;
  std::int64_t unitMillis = 1;
  std::string_view alsoIn = {};
};

// Starting-data files give times as minutes before the store's first use
// ("<field>MinutesAgo", a number): for each of `fields`, each record of its
// kind holding one gets the field = now minus those minutes, in the field's
// unit, and loses the relative key, so times stay put across runs on one
// sandbox. Records without the key are left alone.
void settleStartingTimes(DemoStore& store, std::initializer_list<TimeField> fields);

// The records from `offset` on, at most `limit` of them (a negative offset
// counts as 0; a limit of 0 or less gives none).
std::vector<Value> pageOf(std::vector<Value> records, long long offset, long long limit);

// The number field `field` of `record` as a whole number; `fallback` when
// absent or not a number (a text of digits counts).
long long numberField(const Value& record, std::string_view field, long long fallback = 0);

// Whether the array field `field` of `record` holds `userId` (as text or
// number); false when the field is absent or not an array.
bool listsUser(const Value& record, std::string_view field, const std::string& userId);
// Adds `userId` to that array (made when absent); whether it was not there.
bool addUser(Value& record, std::string_view field, const std::string& userId);
// Takes `userId` out of it; whether it was there.
bool removeUser(Value& record, std::string_view field, const std::string& userId);

// A user as community records carry one: {"uId", "uName", "uPicUrl",
// "type", "starType", "fromMtClient"}; an unknown id gets a plain name.
Value communityUser(const DemoStore& store, const std::string& userId);

}  // namespace kelvo::demo
