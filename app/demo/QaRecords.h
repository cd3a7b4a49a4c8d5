// What the question and answer routes share: the user a request acts for,
// the service's clock texts, paging, and the records of one question as the
// replies carry them. Free functions over the store; any thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "DemoContext.h"
#include "DemoStore.h"
#include "platform/foundation/Value.h"
#include "support/RecordedRequest.h"

namespace kelvo::demo::qa {

// The codes of the service's refusals, each sent with the text a person reads.
inline constexpr long kRefused = 2;
inline constexpr long kNotFound = 404;

// The number at `field` of a record; 0 when it is absent or not a number.
long long numberOf(const Value& record, const char* field);
// Whether `field` of a record holds true or a number other than 0.
bool truthy(const Value& record, const char* field);

// The user record of `userId` ("user" records, shaped as the profile reply:
// "uId", "uName", "pibbet"...); a user the store does not know yet is the
// demo account's defaults for the logged-in user, else a bare record.
Value user(const DemoStore& store, const DemoContext& context, const std::string& userId);
// Seconds since 1970, this machine's clock.
long long now();
// The text the service shows for a time `seconds` ago, as agoText() of
// DemoRecords.h writes it ("刚刚", "N分钟前", "N小时前", "N天前", a date).
std::string agoText(long long seconds);
// `record` with its "submitTimeString" brought up to date when it was made
// by the service (it has "postedAt"); starting texts stay as written.
Value freshened(Value record);
// The records [offset, offset + limit) of `records`; limit 0 or less: to the end.
std::vector<Value> page(const std::vector<Value>& records, long long offset, long long limit);

// The page a request asks for with "offset" and "limit" (absent: from the
// start, to the end).
struct Paging {
  long long offset = 0;
  long long limit = 0;
};
// The most records one page is asked for, and the furthest it may start.
inline constexpr long long kMostPerPage = 1000;
inline constexpr long long kFurthestOffset = 100'000'000;
inline constexpr const char* kBadPaging = "分页参数不对";
// The request's paging; nullopt when a number is negative or beyond the
// bounds above (refused with kBadPaging).
std::optional<Paging> requestedPaging(const testing::RecordedRequest& request);
// The records of a kind that `userId` posted ("uId"), newest first, the page
// the request asks for; nullopt when its paging is refused (kBadPaging).
std::optional<std::vector<Value>> newestBy(const DemoStore& store, const char* kind, const std::string& userId,
                                           const testing::RecordedRequest& request);
// The page of `records` `paging` asks for.
std::vector<Value> page(const std::vector<Value>& records, const Paging& paging);
Value toArray(const std::vector<Value>& records);
// Records of a kind that belong to a question ("questionId"), oldest first.
std::vector<Value> ofQuestion(const DemoStore& store, const char* kind, const std::string& questionId);
// The photo, voice and text of a post: its "imgUrl" and "voiceUrl" kept as
// the store writes addresses. Fills "content", "imgUrl", "voice".
void putContent(Value& record, const testing::RecordedRequest& request, const DemoStore& store,
                const DemoContext& context);
// Whether a post carries nothing: no text, picture or voice.
bool emptyPost(const testing::RecordedRequest& request);
// Removes a question and every record that hangs off it.
void removeQuestion(DemoStore& store, const std::string& questionId);

}  // namespace kelvo::demo::qa
