#include "analytics/KXUMSAgent.h"

#include <any>
#include <utility>

#include "analytics/crash/ErrorDataService.h"
#include "analytics/store/ClientDataService.h"
#include "analytics/store/EventService.h"
#include "analytics/store/PageViewService.h"
#include "analytics/store/SearchDataService.h"
#include "analytics/store/UMSPaperDataService.h"
#include "analytics/store/UMSShareDataService.h"
#include "analytics/upload/KXUMSDataProvider.h"
#include "analytics/upload/PostRealTimeDataService.h"
#include "analytics/upload/PostStatisticsService.h"
#include "analytics/upload/PostUMSDataService.h"
#include "analytics/upload/UMSResultObject.h"
#include "foundation/ExceptionGuard.h"
#include "foundation/http/HttpRequestClient.h"
#include "foundation/log/KXLog.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/uikit/UIApplication.h"

namespace kelvo {
namespace {

// The logged-in user's id, as the account services keep it; its absence
// marks a fresh installation.
constexpr const char* kUidKey = "uid";
constexpr const char* kAppEndNotification = "AppEnd";

std::shared_ptr<KXUMSAgent>& sharedAgent() {
  // Kept past the statics' destruction: a crash handler may still reach it.
  static auto* instance = new std::shared_ptr<KXUMSAgent>();
  return *instance;
}

}  // namespace

std::shared_ptr<KXUMSAgent> KXUMSAgent::getInstance() {
  auto& instance = sharedAgent();
  if (!instance) {
    instance.reset(new KXUMSAgent());
    instance->addObservers();
  }
  return instance;
}

void KXUMSAgent::resetInstanceForTesting() { sharedAgent().reset(); }

KXUMSAgent::KXUMSAgent() {
  auto defaults = UserDefaults::standardUserDefaults();
  isFirst_ = !defaults->hasObjectForKey(kUidKey);
  if (isFirst_) {
    defaults->setString("", kUidKey);
    defaults->synchronize();
  }
  ErrorDataService::getInstance()->setTopControllerName("null");
  auto table = PropertyList::readFile(Bundle::mainBundle()->pathForResource("ViewControllerNames", "plist"));
  if (table && table->is_object()) {
    for (const auto& [className, pageName] : table->items()) {
      if (pageName.is_string()) pageViewDic_[className] = pageName.get<std::string>();
    }
  }
}

KXUMSAgent::~KXUMSAgent() {
  auto center = NotificationCenter::defaultCenter();
  for (auto token : observers_) center->removeObserver(token);
  if (locationManager_) locationManager_->setDelegate({});
}

void KXUMSAgent::addObservers() {
  auto center = NotificationCenter::defaultCenter();
  std::weak_ptr<KXUMSAgent> weak = weak_from_this();
  observers_.push_back(center->addObserver(UIApplicationDidBecomeActiveNotification, nullptr, [weak](const Notification&) {
    if (auto self = weak.lock()) self->postUserData();
  }));
  observers_.push_back(center->addObserver(kAppEndNotification, nullptr, [weak](const Notification&) {
    if (auto self = weak.lock()) self->recordAppEnd();
  }));
  observers_.push_back(
      center->addObserver(kNSExceptionDidOccurNotification, nullptr, [weak](const Notification& notification) {
        auto self = weak.lock();
        if (!self) return;
        if (const auto* exception = std::any_cast<Exception>(&notification.object)) self->logException(*exception);
      }));
}

void KXUMSAgent::startWithHttpRequestClient(const std::shared_ptr<HttpRequestClient>& client,
                                            const std::string& firstEventId) {
  firstEventId_ = firstEventId;
  startWithHttpRequestClient(client);
}

void KXUMSAgent::startWithHttpRequestClient(const std::shared_ptr<HttpRequestClient>& client) {
  KXLogText("start");
  started_ = true;
  client_ = client;
  PostStatisticsService::getInstance()->useHttpClient(client);
  locationManager_ = CLLocationManager::create();
  const bool locating = CLLocationManager::locationServicesEnabled();
  if (locating) {
    locationManager_->setDelegate(weak_from_this());
    locationManager_->requestAlwaysAuthorization();
    locationManager_->setDesiredAccuracy(CLLocationManager::kCLLocationAccuracyBest);
    locationManager_->setDistanceFilter(1000.0);
  }
  startDate_ = ClientDataService::getCurrentTimeNumberValue();
  KXUMSDataProvider::getInstance()->createNewData(startDate_);
  if (isFirst_ && !firstEventId_.empty()) logEvent(firstEventId_, firstEventId_);
  if (locating) {
    KXLogText("开始获取地理信息");
    locationManager_->startUpdatingLocation();
  } else {
    KXLogText("直接记录位置");
    postLaunchData(std::nullopt);
  }
}

void KXUMSAgent::locationManagerDidChangeAuthorizationStatus(CLLocationManager& manager, std::int32_t status) {
  KXLogText("获取位置信息回调");
  if (status == CLLocationManager::kCLAuthorizationStatusNotDetermined) manager.requestWhenInUseAuthorization();
}

void KXUMSAgent::locationManagerDidFailWithError(CLLocationManager& manager, const std::string& error) {
  KXLog("获取位置信息失败 %s", error.c_str());
  manager.stopUpdatingLocation();
  manager.setDelegate({});
  postLaunchData(std::nullopt);
}

void KXUMSAgent::locationManagerDidUpdateLocations(CLLocationManager& manager,
                                                   const std::vector<CLLocation>& locations) {
  KXLogText("获取位置信息成功");
  manager.stopUpdatingLocation();
  manager.setDelegate({});
  postLaunchData(locations.empty() ? std::nullopt : std::optional<CLLocation>(locations.back()));
}

void KXUMSAgent::postLaunchData(const std::optional<CLLocation>& location) {
  KXLogText("开始发送统计数据");
  if (location) {
    PageViewService::getInstance()->updateLocationInfo(PageViewService::Location{location->latitude, location->longitude});
  }
  std::weak_ptr<KXUMSAgent> weak = weak_from_this();
  const std::string series = isFirst_ ? "first" : "daily";
  KXLogText(series);
  auto done = [weak, series](const std::shared_ptr<UMSResultObject>& result) {
    if (auto self = weak.lock()) self->handleOpenDataResult(series, result);
  };
  if (isFirst_) {
    PostUMSFirstDataService::getInstance()->postData(done);
  } else {
    PostUMSDailyDataService::getInstance()->postData(done);
  }
}

void KXUMSAgent::handleOpenDataResult(const std::string& series, const std::shared_ptr<UMSResultObject>& result) {
  isFirst_ = false;
  canPostDaily_ = true;
  if (result->isSuccess()) {
    KXLogText("发送数据成功");
    KXUMSDataProvider::getInstance()->cleanPostData();
  }
  if (launchUploadHandler_) launchUploadHandler_(series, *result);
}

void KXUMSAgent::postUserData() {
  if (!canPostDaily_) return;
  PostUMSUserDataService::getInstance()->postData(nullptr);
}

void KXUMSAgent::logUserId(const std::string& userId) {
  if (!userId.empty()) postUserData();
}

void KXUMSAgent::logEvent(const std::string& eventId, const std::string& eventLabel) { logEvent(eventId, eventLabel, 1); }

void KXUMSAgent::logEvent(const std::string& eventId, const std::string& eventLabel, std::int64_t duTime) {
  EventService::getInstance()->addEventRecord(eventId, eventLabel, duTime);
}

void KXUMSAgent::logRequestIfFail(const std::string& eventId, std::int64_t resultCode) {
  if (resultCode == -2) logEvent(eventId, eventId);
}

void KXUMSAgent::logRealTimeEvent(const std::string& eventId, const std::string& eventLabel) {
  postRealTime(std::make_pair(eventId, eventLabel), std::nullopt);
}

void KXUMSAgent::logRealTimeSearch(const std::string& keyword, std::int32_t index, const std::string& eventId,
                                   const std::string& eventLabel) {
  postRealTime(std::make_pair(eventId, eventLabel), std::make_pair(keyword, index));
}

void KXUMSAgent::postRealTime(const std::optional<std::pair<std::string, std::string>>& event,
                              const std::optional<std::pair<std::string, std::int32_t>>& search) {
  std::optional<Value> eventRecord;
  std::optional<Value> searchRecord;
  if (event) {
    eventRecord = EventService::createEventRecord(event->first, event->second, 1);
    realTimeEvents_.push_back({event->first, event->second, 1});
  }
  if (search) {
    searchRecord = SearchDataService::createSearchData(search->first, search->second);
    realTimeSearches_.push_back({search->first, search->second});
  }
  std::weak_ptr<KXUMSAgent> weak = weak_from_this();
  PostRealTimeDataService::getInstance()->postRealData(
      eventRecord, searchRecord, [event, search](const std::shared_ptr<UMSResultObject>& result) {
        if (result->isSuccess()) {
          KXLogText("发送数据成功");
          return;
        }
        KXLogText("发送数据失败");
        // Back into the batch: the next launch upload sends them.
        if (event) EventService::getInstance()->addEventRecord(event->first, event->second, 1);
        if (search) SearchDataService::getInstance()->addSearchData(search->first, search->second);
      });
}

void KXUMSAgent::logSearch(const std::string& keyword, std::int32_t index) {
  SearchDataService::getInstance()->addSearchData(keyword, index);
}

void KXUMSAgent::logShare(const std::string& shareId, const std::string& shareKey) {
  UMSShareDataService::getInstance()->addShareData(shareId, shareKey);
}

void KXUMSAgent::logPaperId(std::int64_t paperId) { UMSPaperDataService::getInstance()->addPaperData(paperId); }

void KXUMSAgent::logPageStart(const std::string& className) {
  const auto named = pageViewDic_.find(className);
  if (named == pageViewDic_.end()) return;
  PageViewService::getInstance()->pageViewStart(named->second);
}

void KXUMSAgent::logPageEnd(const std::string& className) {
  const auto named = pageViewDic_.find(className);
  if (named == pageViewDic_.end()) return;
  if (auto duration = PageViewService::getInstance()->pageViewEnd(named->second)) {
    logEvent(named->second, named->second, *duration);
  }
}

void KXUMSAgent::recordAppEnd() {
  KXUMSDataProvider::getInstance()->recordAppEnd(ClientDataService::getCurrentTimeNumberValue());
}

void KXUMSAgent::logPageArray(const std::vector<std::string>& classNames) {
  lastPageArray_ = classNames;
  recordAppEnd();
  for (const auto& name : classNames) logPageEnd(name);
}

void KXUMSAgent::logException(const Exception& exception) { ErrorDataService::getInstance()->addException(exception); }

void KXUMSAgent::setTopViewController(const std::string& className) {
  ErrorDataService::getInstance()->setTopControllerName(className);
}

std::string KXUMSAgent::topViewController() const { return ErrorDataService::getInstance()->topControllerName(); }

std::vector<KXUMSAgent::EventRecord> KXUMSAgent::events() const {
  std::vector<EventRecord> records;
  for (const Value& record : EventService::getInstance()->storedRecords()) {
    if (!record.is_object()) continue;
    EventRecord event;
    const auto text = [&record](const char* key) {
      const auto found = record.find(key);
      return found != record.end() && found->is_string() ? found->get<std::string>() : std::string();
    };
    event.eventId = text("evid");
    event.label = text("evla");
    const auto duration = record.find("evd");
    event.duration = duration != record.end() && duration->is_number() ? duration->get<double>() : 1;
    records.push_back(std::move(event));
  }
  return records;
}

}  // namespace kelvo
