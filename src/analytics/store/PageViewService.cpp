#include "analytics/store/PageViewService.h"

#include <cstdio>

#include "analytics/store/ClientDataService.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"

namespace kelvo {
namespace {

std::int64_t numberAt(const Value& record, const char* key) {
  const auto found = record.find(key);
  return found != record.end() && found->is_number() ? found->get<std::int64_t>() : 0;
}

std::string degreesText(double degrees) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", degrees);
  return text;
}

}  // namespace

std::shared_ptr<PageViewService> PageViewService::getInstance() {
  static const std::shared_ptr<PageViewService> instance(new PageViewService());
  return instance;
}

Value PageViewService::newRunRecord(std::int64_t time) {
  return Value{{"s", time},
               {"e", time},
               {"du", 0},
               {"i", ClientDataService::getInstance()->createClientData()},
               {"ps", Value::array()}};
}

bool PageViewService::isCurrentRun(const Value& record) const {
  return record.is_object() && numberAt(record, "s") == startDate_;
}

void PageViewService::initPageViewArray(std::int64_t startTime) {
  startDate_ = startTime;
  Value run = newRunRecord(startTime);
  runOnStoreQueue([&] {
    Value array = getSaveArray(key());
    array.push_back(std::move(run));
    saveDataArray(array, key());
  });
}

void PageViewService::appEnd(std::int64_t time) {
  runOnStoreQueue([&] {
    Value array = getSaveArray(key());
    if (array.empty()) return;
    Value& last = array.back();
    if (last.is_object()) {
      last["e"] = time;
      if (isCurrentRun(last)) last["du"] = time - startDate_;
    }
    saveDataArray(array, key());
  });
}

void PageViewService::pageViewStart(const std::string& pageName) {
  Value visit{{"n", pageName}, {"t", ClientDataService::getCurrentTimeNumberValue()}, {"d", 0}};
  // Made here: the client record reads the screen, which belongs to the main thread.
  Value fresh = newRunRecord(startDate_);
  enqueueChange([start = startDate_, visit = std::move(visit), fresh = std::move(fresh)](Value& array) mutable {
    if (!array.empty() && array.back().is_object() && numberAt(array.back(), "s") == start) {
      Value& pages = array.back()["ps"];
      if (!pages.is_array()) pages = Value::array();
      pages.push_back(std::move(visit));
      return;
    }
    fresh["ps"].push_back(std::move(visit));
    array.push_back(std::move(fresh));
  });
}

std::optional<std::int64_t> PageViewService::pageViewEnd(const std::string& pageName) {
  const std::int64_t now = ClientDataService::getCurrentTimeNumberValue();
  Value fresh = newRunRecord(startDate_);
  std::optional<std::int64_t> duration;
  runOnStoreQueue([&] {
    Value array = getSaveArray(key());
    if (array.empty() || !isCurrentRun(array.back())) {
      fresh["ps"].push_back(Value{{"n", pageName}, {"t", now}, {"d", 0}});
      array.push_back(std::move(fresh));
      saveDataArray(array, key());
      return;
    }
    Value& pages = array.back()["ps"];
    if (!pages.is_array()) return;
    for (auto visit = pages.rbegin(); visit != pages.rend(); ++visit) {
      const auto name = visit->is_object() ? visit->find("n") : visit->end();
      if (!visit->is_object() || name == visit->end() || !name->is_string() || name->get<std::string>() != pageName) {
        continue;
      }
      const std::int64_t started = numberAt(*visit, "t");
      duration = now - started;
      *visit = Value{{"n", pageName}, {"t", started}, {"d", *duration}};
      saveDataArray(array, key());
      return;
    }
  });
  return duration;
}

void PageViewService::updateLocationInfo(const std::optional<Location>& location) {
  if (!location) return;
  const std::string longitude = degreesText(location->longitude);
  const std::string latitude = degreesText(location->latitude);
  auto defaults = UserDefaults::standardUserDefaults();
  defaults->setString(longitude, "lo");
  defaults->setString(latitude, "la");
  runOnStoreQueue([&] {
    Value array = getSaveArray(key());
    if (!array.empty() && array.back().is_object()) {
      Value& client = array.back()["i"];
      if (!client.is_object()) client = Value::object();
      client["lo"] = longitude;
      client["la"] = latitude;
    }
    saveDataArray(array, key());
  });
}

Value PageViewService::getPostData() {
  const Value stored = readArray();
  const std::int64_t now = ClientDataService::getCurrentTimeNumberValue();
  Value runs = Value::array();
  if (stored.size() == 1) {
    runs = stored;
  } else {
    for (const Value& record : stored) {
      if (isCurrentRun(record)) break;
      runs.push_back(record);
    }
  }
  for (Value& run : runs) {
    if (!run.is_object()) continue;
    if (numberAt(run, "s") == 0) run["s"] = now;
    if (numberAt(run, "e") == 0) run["e"] = now;
    if (!run.contains("du")) run["du"] = 0;
    if (!run.contains("i")) run["i"] = ClientDataService::getInstance()->createClientData();
    if (!run.contains("ps")) run["ps"] = Value::array();
  }
  if (runs.empty()) runs.push_back(newRunRecord(now));
  return runs;
}

Value PageViewService::getEveryPostData() {
  return Value::array({newRunRecord(ClientDataService::getCurrentTimeNumberValue())});
}

void PageViewService::cleanData() {
  Value fresh = newRunRecord(startDate_);
  runOnStoreQueue([&] {
    Value array = getSaveArray(key());
    if (array.empty()) {
      array.push_back(std::move(fresh));
    } else if (array.size() > 1) {
      Value kept = Value::array();
      for (auto record = array.rbegin(); record != array.rend(); ++record) {
        if (isCurrentRun(*record)) {
          kept.push_back(*record);
          break;
        }
      }
      array = std::move(kept);
    }
    saveDataArray(array, key());
  });
}

}  // namespace kelvo
