/*
 * Keeps the notification switches as bool members and maps their string keys to those members, so
 * rows read from a property list can address them by name. awakeFromNib loads the sections and
 * rows from the list, then reads the current values; the table methods turn index paths into
 * titles, values and position codes. A flip writes the member, then either sends the daily state
 * to DailyService or registers every message switch with MessageSettingService. On failure both
 * paths restore earlier values and reload localTable_. The destructor cancels outstanding requests
 * and writes the members back to storage.
 */
#include "settings/screen/notification/NotificationSettingDataSource.h"

#include <array>
#include <mutex>

#include "account/app/AppManager.h"
#include "account/manager/UserDefaultHandler.h"
#include "analytics/KXUMSAgent.h"
#include "daily/service/DailyService.h"
#include "foundation/json/JsonDeserializer.h"
#include "foundation/service/ServiceResultObject.h"
#include "kit/modal/KXAlertView.h"
#include "messages/MessageSettingService.h"
#include "messages/MessageSwitchManager.h"
#include "messages/model/NotifySettingInfo.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/PropertyList.h"
#include "platform/uikit/UINib.h"

namespace kelvo {
namespace {

using Member = bool NotificationSettingDataSource::*;

// Pairs a row's key with the member it reads and writes, through a pointer-to-member.
struct NotifSwitchField {
  const char* key;
  Member member;
};

// The eleven switches a row may name.
constexpr std::array<NotifSwitchField, 11> kNotifSwitchFields{{
    {"allAble", &NotificationSettingDataSource::allAble},
    {"soundRemind", &NotificationSettingDataSource::soundRemind},
    {"vibrateRemind", &NotificationSettingDataSource::vibrateRemind},
    {"answerMeRemind", &NotificationSettingDataSource::answerMeRemind},
    {"askHelpRemind", &NotificationSettingDataSource::askHelpRemind},
    {"adoptRemind", &NotificationSettingDataSource::adoptRemind},
    {"discussRemind", &NotificationSettingDataSource::discussRemind},
    {"bestAnswerRemind", &NotificationSettingDataSource::bestAnswerRemind},
    {"systemRemind", &NotificationSettingDataSource::systemRemind},
    {"cameraRemind", &NotificationSettingDataSource::cameraRemind},
    {NotificationSettingDataSource::kDailyKey, &NotificationSettingDataSource::dailyRemind},
}};

// A linear search over the eleven entries, returning a pointer into the static array. An unknown
// key gives nullptr, so switchValue reads false and setSwitchValue does nothing.
const Member* notifMemberOf(const std::string& key) {
  for (const auto& field : kNotifSwitchFields) {
    if (key == field.key) return &field.member;
  }
  return nullptr;
}

}  // namespace

void NotificationSettingDataSource::registerClass() {
  static std::once_flag once;
  // call_once keeps the class and its properties from being defined twice, while the cell's nib
  // registration runs on every call.
  std::call_once(once, [] {
    NotifySettingInfo::registerClasses();
    auto builder = ClassRegistry::define<NotificationSettingDataSource>("NotificationSettingDataSource");
    // Each key becomes a property bound to the same member, so key-value access and switchValue
    // always agree.
    for (const auto& field : kNotifSwitchFields) builder.property(field.key, field.member);
  });
  NotificationSettingCell::registerNib();
}

// Pending requests are stopped before the members are saved; token registration is stopped only
// while one is outstanding.
NotificationSettingDataSource::~NotificationSettingDataSource() {
  auto daily = DailyService::getInstance();
  daily->cancelSetDailySwitchState(this);
  daily->clearSetDailySwitchStateDelegate(this);
  if (registering_) MessageSettingService::getInstance()->stopRegisterToken();
  saveSwitchValues();
}

void NotificationSettingDataSource::awakeFromNib() {
  // Cleared first, so a missing or unreadable list leaves zero sections rather than stale ones.
  settingData_.clear();
  const std::string path = Bundle::mainBundle()->pathForResource(kTitlesList, "plist");
  if (!path.empty()) {
    auto list = PropertyList::readFile(path);
    // The file must parse, and its top level must be an object; otherwise the table stays empty.
    if (list.ok() && list->is_object()) {
      settingData_ = JsonDeserializer::shareDeserializer()->deserialize(*list, kMappingName).objectsAs<NotifySettingInfo>();
    }
  }
  // Values are loaded even when the titles failed to load.
  initializeSwitchValues();
}

void NotificationSettingDataSource::initializeSwitchValues() {
  auto switches = MessageSwitchManager::sharedManager();
  allAble = switches->allAbleNotify();
  soundRemind = switches->soundNotify();
  vibrateRemind = switches->vibrateNotify();
  answerMeRemind = switches->answerMeNotify();
  askHelpRemind = switches->askHelpNotify();
  adoptRemind = switches->adoptMeNotify();
  discussRemind = switches->discussNotify();
  bestAnswerRemind = switches->ratedAsBestNotify();
  systemRemind = switches->systemNotify();
  cameraRemind = switches->cameraNotify();
  // The daily switch is kept by UserDefaultHandler, not by MessageSwitchManager.
  dailyRemind = UserDefaultHandler::dailySwitchState();
}

void NotificationSettingDataSource::saveSwitchValues() {
  auto switches = MessageSwitchManager::sharedManager();
  switches->setAnswerMeNotify(answerMeRemind);
  switches->setSystemNotify(systemRemind);
  switches->setAdoptMeNotify(adoptRemind);
  switches->setRatedAsBestNotify(bestAnswerRemind);
  switches->setDiscussNotify(discussRemind);
  switches->setAskHelpNotify(askHelpRemind);
  switches->setAllAbleNotify(allAble);
  switches->setVibrateNotify(vibrateRemind);
  switches->setSoundNotify(soundRemind);
  UserDefaultHandler::setDailySwitchState(dailyRemind);
  switches->setCameraNotify(cameraRemind);
}

bool NotificationSettingDataSource::switchValue(const std::string& key) const {
  const Member* member = notifMemberOf(key);
  // Dereferences the pointer-to-member on this object; an unknown key reads false.
  return member ? this->*(*member) : false;
}

void NotificationSettingDataSource::setSwitchValue(const std::string& key, bool on) {
  if (const Member* member = notifMemberOf(key)) this->*(*member) = on;
}

void NotificationSettingDataSource::sendDailySwitchStateToServer() {
  const std::string token = AppManager::sharedManager()->getApplicationToken();
  // Without an application token nothing is sent, and the local value already set stays as it is.
  if (token.empty()) return;
  auto daily = DailyService::getInstance();
  // Any earlier request is cancelled so that only the latest state is in flight; the delegate is
  // set before the request starts.
  daily->cancelSetDailySwitchState();
  daily->setSetDailySwitchStateDelegate(sharedFromThisAs<NotificationSettingDataSource>());
  // Sends the stored state, which notificationSettingCell has just written.
  daily->startSetDailySwitchState(UserDefaultHandler::dailySwitchState(), token);
}

void NotificationSettingDataSource::sendMessageToService() {
  const std::string token = AppManager::sharedManager()->getApplicationToken();
  if (token.empty()) return;
  std::weak_ptr<NotificationSettingDataSource> weak = sharedFromThisAs<NotificationSettingDataSource>();
  // registering_ stays true until the callback runs, so the destructor knows whether to stop the
  // request.
  registering_ = true;
  MessageSettingService::getInstance()->startRegisterToken(
      token, false, answerMeRemind, systemRemind, bestAnswerRemind, discussRemind, askHelpRemind, adoptRemind, allAble,
      soundRemind, vibrateRemind, cameraRemind, [weak](const std::shared_ptr<ServiceResultObject>& result) {
        auto self = weak.lock();
        if (!self) return;
        self->registering_ = false;
        // Only a successful reply saves the members; a null or failed result falls through to the
        // revert path.
        if (result && result->success()) {
          self->saveSwitchValues();
          return;
        }
        KXAlertView::initWithTitle(kRegisterFailTitle, kRegisterFailMessage, "稍后再试")->show();
        // Reloading from MessageSwitchManager brings back the last saved values, and the table
        // reload flips the switches back on screen.
        self->initializeSwitchValues();
        if (auto table = self->localTable_.lock()) table->reloadData();
      });
}

// Nothing to do on success: UserDefaultHandler already holds the value.
void NotificationSettingDataSource::didSetDailySwitchStateSuccess(bool) {}

void NotificationSettingDataSource::didSetDailySwitchStateFail(const std::shared_ptr<ServiceResultObject>&,
                                                               bool state) {
  KXAlertView::initWithTitle(kDailyFailTitle, "", "好的")->show();
  // Reverts the flip. For example, turning daily on sends true, and a failure stores false in both
  // the member and UserDefaultHandler, then reloads to show the switch off.
  dailyRemind = !state;
  UserDefaultHandler::setDailySwitchState(!state);
  if (auto table = localTable_.lock()) table->reloadData();
}

std::shared_ptr<NotifySwitchInfo> NotificationSettingDataSource::rowAt(const NSIndexPath& indexPath) const {
  // Returns nullptr for any section or row out of range, so the title and value helpers fall back
  // to an empty title and false.
  if (indexPath.section < 0 || static_cast<std::size_t>(indexPath.section) >= settingData_.size()) return nullptr;
  const auto& rows = settingData_[static_cast<std::size_t>(indexPath.section)]->notifySwitchInfos;
  if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= rows.size()) return nullptr;
  return rows[static_cast<std::size_t>(indexPath.row)];
}

std::string NotificationSettingDataSource::cellTitle(const NSIndexPath& indexPath) const {
  auto row = rowAt(indexPath);
  return row ? row->title : std::string();
}

bool NotificationSettingDataSource::cellSwitchValue(const NSIndexPath& indexPath) const {
  auto row = rowAt(indexPath);
  return row && switchValue(row->switchKey);
}

int NotificationSettingDataSource::cellPositionType(const NSIndexPath& indexPath) const {
  // With three rows, row 0 is first, row 2 is last and row 1 is middle; a single row is kOnlyRow.
  const auto count = static_cast<std::int64_t>(settingData_[static_cast<std::size_t>(indexPath.section)]->notifySwitchInfos.size());
  if (count == 1) return NotificationSettingCell::kOnlyRow;
  if (indexPath.row == 0) return NotificationSettingCell::kFirstRow;
  if (indexPath.row == count - 1) return NotificationSettingCell::kLastRow;
  return NotificationSettingCell::kMiddleRow;
}

std::int64_t NotificationSettingDataSource::numberOfSectionsInTableView(UITableView&) {
  return static_cast<std::int64_t>(settingData_.size());
}

std::int64_t NotificationSettingDataSource::tableViewNumberOfRowsInSection(UITableView&, std::int64_t section) {
  // A section out of range has zero rows.
  if (section < 0 || static_cast<std::size_t>(section) >= settingData_.size()) return 0;
  return static_cast<std::int64_t>(settingData_[static_cast<std::size_t>(section)]->notifySwitchInfos.size());
}

std::shared_ptr<UITableViewCell> NotificationSettingDataSource::tableViewCellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<NotificationSettingCell>(
      tableView.dequeueReusableCellWithIdentifier(NotificationSettingCell::kReuseIdentifier));
  if (!cell) {
    // Loads the cell's nib with this data source as owner and takes its first object. localCell
    // holds the cell only for this step and is then cleared.
    auto objects = loadNibNamed(NotificationSettingCell::kNibName, shared_from_this());
    localCell = objects.empty() ? nullptr : std::dynamic_pointer_cast<NotificationSettingCell>(objects.front());
    cell = localCell;
    localCell = nullptr;
  }
  // The delegate and content are set on every use, whether the cell is new or reused.
  cell->setDelegate(sharedFromThisAs<NotificationSettingDataSource>());
  cell->setContentData(cellTitle(indexPath), cellSwitchValue(indexPath), cellPositionType(indexPath));
  return cell;
}

void NotificationSettingDataSource::notificationSettingCell(NotificationSettingCell& cell, bool value) {
  auto table = localTable_.lock();
  if (!table) return;
  // The row is found from the table, since a reused cell carries no index path of its own.
  auto indexPath = table->indexPathForCell(std::static_pointer_cast<UITableViewCell>(cell.shared_from_this()));
  if (!indexPath) return;
  auto row = rowAt(*indexPath);
  if (!row) return;
  if (row->needLogEvent()) {
    // Logs the event id for the new state, on or off.
    const std::string& id = value ? row->onEventId : row->offEventId;
    KXUMSAgent::getInstance()->logEvent(id, id);
  }
  setSwitchValue(row->switchKey, value);
  // The daily switch is also written straight to UserDefaultHandler before sending, because
  // sendDailySwitchStateToServer reads it from there.
  if (row->switchKey == kDailyKey) {
    UserDefaultHandler::setDailySwitchState(value);
    sendDailySwitchStateToServer();
  } else {
    sendMessageToService();
  }
}

}  // namespace kelvo
