/*
 * Keeps one search record per keyword and remembers, for each record, how many positions the last
 * payload sent. addSearchData queues a change that runs on the store queue together with the other
 * changes of this turn. getPostData reads through the queue and notes each record's position count
 * in sentPositions_. cleanData then trims exactly that many leading positions from each record, so
 * positions logged between the read and the clear survive. cleanData removes nothing unless a
 * getPostData came before it.
 */
#include "analytics/store/SearchDataService.h"

#include <algorithm>
#include <utility>

#include "platform/foundation/Json.h"

namespace kelvo {

std::shared_ptr<SearchDataService> SearchDataService::getInstance() {
  static const std::shared_ptr<SearchDataService> instance(new SearchDataService());
  return instance;
}

Value SearchDataService::createSearchData(const std::string& keyword, std::int32_t position) {
  return Value{{"kw", keyword}, {"pos", Value::array({position})}};
}

void SearchDataService::addSearchData(const std::string& keyword, std::int32_t position) {
  // keyword and position are captured by value because the change runs later on the store queue,
  // after this call has returned.
  enqueueChange([keyword, position](Value& array) {
    for (Value& record : array) {
      if (!record.is_object()) continue;
      const auto kw = record.find("kw");
      // Only a record whose "kw" is a string equal to keyword takes the position; any other record
      // is passed over.
      if (kw == record.end() || !kw->is_string() || kw->get<std::string>() != keyword) continue;
      Value& positions = record["pos"];
      if (!positions.is_array()) positions = Value::array();
      positions.push_back(position);
      return;
    }
    array.push_back(createSearchData(keyword, position));
  });
}

Value SearchDataService::getPostData() {
  Value array = readArray();
  sentPositions_.clear();
  for (const Value& record : array) {
    const auto pos = record.is_object() ? record.find("pos") : record.end();
    // A record that is not an object, or has no array "pos", counts 0, so sentPositions_ stays
    // aligned index by index with the stored array.
    sentPositions_.push_back(record.is_object() && pos != record.end() && pos->is_array() ? pos->size() : 0);
  }
  // Filling comes after counting, so a filled-in "pos" [0] is never counted as sent.
  fillMissing(array, Value{{"kw", ""}, {"pos", Value::array({0})}});
  return array;
}

void SearchDataService::cleanData() {
  // The counts are taken and reset before the job runs, so a second cleanData with no new
  // getPostData keeps everything.
  const auto sent = std::exchange(sentPositions_, {});
  runOnStoreQueue([&] {
    Value array = getSaveArray(key());
    Value kept = Value::array();
    for (std::size_t i = 0; i < array.size(); ++i) {
      Value record = array[i];
      // Records past the counted ones were added after the payload and stay whole.
      if (i >= sent.size()) {
        kept.push_back(std::move(record));
        continue;
      }
      // The record was in the payload: what was added to it in flight stays.
      Value& positions = record["pos"];
      // Example: "pos" [3,5,8] with 2 sent keeps [8]; with 3 sent, nothing is left and the record
      // is dropped, as is a record whose "pos" is not an array.
      if (!positions.is_array() || positions.size() <= sent[i]) continue;
      positions.erase(positions.begin(), positions.begin() + static_cast<std::ptrdiff_t>(sent[i]));
      kept.push_back(std::move(record));
    }
    saveDataArray(kept, key());
  });
}

}  // namespace kelvo
