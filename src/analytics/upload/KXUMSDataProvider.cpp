/*
 * Gathers each store's getPostData into the JSON objects the uploads send, tagged by "dt". The
 * shown stores (search, share, papers) note what a getPostData read, and their clear removes only
 * that. cleanPostData should therefore follow the getNormalPostData whose upload it confirms.
 * createNewData starts every store, with the page store opened for startTime, and recordAppEnd
 * passes the run's end to the page store.
 */
#include "analytics/upload/KXUMSDataProvider.h"

#include "analytics/crash/ErrorDataService.h"
#include "analytics/store/ClientDataService.h"
#include "analytics/store/EventService.h"
#include "analytics/store/PageViewService.h"
#include "analytics/store/SearchDataService.h"
#include "analytics/store/UMSCommomDataService.h"
#include "analytics/store/UMSShareDataService.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"

namespace kelvo {
namespace {

// The logged-in user's id as the account services keep it under "uid".
std::string storedUserId() { return UserDefaults::standardUserDefaults()->stringForKey("uid").value_or(""); }

}  // namespace

std::shared_ptr<KXUMSDataProvider> KXUMSDataProvider::getInstance() {
  static const std::shared_ptr<KXUMSDataProvider> instance(new KXUMSDataProvider());
  return instance;
}

Value KXUMSDataProvider::getNormalPostData() {
  // "uid" is empty when no "uid" string is stored, and "data" is the daily-paper array read
  // through the common store.
  return Value{{"ex", ErrorDataService::getInstance()->getPostData()},
               {"ev", EventService::getInstance()->getPostData()},
               {"sc", SearchDataService::getInstance()->getPostData()},
               {"share", UMSShareDataService::getInstance()->getPostData()},
               {"pr", PageViewService::getInstance()->getPostData()},
               {"dt", "data"},
               {"uid", storedUserId()},
               {"net", ClientDataService::getNetType()},
               {"data", UMSCommomDataService::getInstance()->getPostData()}};
}

Value KXUMSDataProvider::getFirstPostData() {
  Value runs = PageViewService::getInstance()->getPostData();
  // The first run's "i" value, when the front run is an object holding one, is sent a second time
  // on its own as "first"; otherwise "first" is an empty object. It is copied before runs is moved
  // into "pr".
  Value client = runs.front().is_object() && runs.front().contains("i") ? runs.front()["i"] : Value::object();
  return Value{{"pr", std::move(runs)},
               {"dt", "first"},
               {"first", std::move(client)},
               {"net", ClientDataService::getNetType()}};
}

Value KXUMSDataProvider::getEveryPostData() {
  // The daily payload takes the page store's getEveryPostData rather than its stored runs.
  return Value{{"pr", PageViewService::getInstance()->getEveryPostData()},
               {"uid", storedUserId()},
               {"dt", "daily"},
               {"net", ClientDataService::getNetType()}};
}

Value KXUMSDataProvider::getRealTimePostData(const std::optional<Value>& event, const std::optional<Value>& search) {
  // Only the given event and search go out, each as a one-element array, and an absent one gives
  // an empty array. The other store arrays are sent empty, so none of their stored records leave
  // here.
  return Value{{"ex", Value::array()},
               {"ev", event ? Value::array({*event}) : Value::array()},
               {"sc", search ? Value::array({*search}) : Value::array()},
               {"share", Value::array()},
               {"pr", PageViewService::getInstance()->getPostData()},
               {"dt", "data"},
               {"net", ClientDataService::getNetType()},
               {"uid", storedUserId()},
               {"data", Value::array()}};
}

void KXUMSDataProvider::createNewData(std::int64_t startTime) {
  // The common start is the paper store's loadAndResave, which saves an empty array when "dp" is
  // absent or not an array.
  UMSCommomDataService::getInstance()->initCommomArray();
  EventService::getInstance()->initEventArray();
  ErrorDataService::getInstance()->initExArray();
  SearchDataService::getInstance()->initSearchArray();
  PageViewService::getInstance()->initPageViewArray(startTime);
  UMSShareDataService::getInstance()->initShareArray();
}

void KXUMSDataProvider::cleanPostData() {
  // Each clear removes what that store's last payload read noted; the search clear trims positions
  // rather than whole records.
  ErrorDataService::getInstance()->cleanData();
  PageViewService::getInstance()->cleanData();
  UMSShareDataService::getInstance()->cleanData();
  SearchDataService::getInstance()->cleanData();
  EventService::getInstance()->cleanData();
  UMSCommomDataService::getInstance()->cleanData();
}

void KXUMSDataProvider::recordAppEnd(std::int64_t time) { PageViewService::getInstance()->appEnd(time); }

}  // namespace kelvo
