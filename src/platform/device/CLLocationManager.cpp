/*
 * Answers location managers from the process-wide location setting and one authorization status
 * shared by every manager. Requests and starts first check that services are on, then post the
 * delegate's answer to the main queue through a weak reference, so a manager released before the
 * block runs gets no call. The status moves from undecided to always once, by compare-and-swap,
 * and only the test reset moves it back.
 */
#include "platform/device/CLLocationManager.h"

#include <atomic>

#include "platform/foundation/Dispatch.h"

namespace kelvo {
namespace {

// One status for the whole process, so a second manager sees the first one's decision; atomic so
// the compare-and-swap below decides it exactly once.
std::atomic<std::int32_t> gAuthorizationStatus{CLLocationManager::kCLAuthorizationStatusNotDetermined};

}  // namespace

LocationSetting& LocationSetting::shared() {
  // Never deleted, so calls made while static objects are being destroyed still find the setting.
  static LocationSetting* setting = new LocationSetting();
  return *setting;
}

LocationSetting::Mode LocationSetting::mode() const {
  std::lock_guard lock(mutex_);
  return mode_;
}

CLLocation LocationSetting::fix() const {
  std::lock_guard lock(mutex_);
  return fix_;
}

void LocationSetting::setFix(CLLocation fix) {
  std::lock_guard lock(mutex_);
  mode_ = Mode::Fix;
  fix_ = fix;
}

void LocationSetting::setFailure() {
  std::lock_guard lock(mutex_);
  mode_ = Mode::Failure;
}

void LocationSetting::setSilence() {
  std::lock_guard lock(mutex_);
  mode_ = Mode::Silence;
}

void LocationSetting::setOff() {
  std::lock_guard lock(mutex_);
  mode_ = Mode::Off;
}

std::shared_ptr<CLLocationManager> CLLocationManager::create() {
  return std::shared_ptr<CLLocationManager>(new CLLocationManager());
}

bool CLLocationManager::locationServicesEnabled() { return LocationSetting::shared().mode() != LocationSetting::Mode::Off; }

std::int32_t CLLocationManager::authorizationStatus() { return gAuthorizationStatus.load(); }

void CLLocationManager::resetAuthorizationForTesting() { gAuthorizationStatus = kCLAuthorizationStatusNotDetermined; }

void CLLocationManager::requestAlwaysAuthorization() { requestAuthorization(); }

void CLLocationManager::requestWhenInUseAuthorization() { requestAuthorization(); }

void CLLocationManager::requestAuthorization() {
  if (!locationServicesEnabled()) return;
  std::int32_t undecided = kCLAuthorizationStatusNotDetermined;
  // Only the request that finds the status undecided changes it and notifies; later requests
  // return without a delegate call, as do any made while services are off.
  if (!gAuthorizationStatus.compare_exchange_strong(undecided, kCLAuthorizationStatusAuthorizedAlways)) return;
  std::weak_ptr<CLLocationManager> weak = weak_from_this();
  dispatchMainAsync([weak] {
    auto self = weak.lock();
    if (!self) return;
    if (auto delegate = self->delegate()) {
      delegate->locationManagerDidChangeAuthorizationStatus(*self, kCLAuthorizationStatusAuthorizedAlways);
    }
  });
}

void CLLocationManager::startUpdatingLocation() {
  if (!locationServicesEnabled()) return;
  // Set before the Silence check, so a silenced manager still reports isUpdating() as true.
  updating_ = true;
  const auto& setting = LocationSetting::shared();
  const auto mode = setting.mode();
  if (mode == LocationSetting::Mode::Silence) return;
  // Mode and fix are read now and captured, so a setting changed before the block runs does not
  // alter this answer.
  const CLLocation fix = setting.fix();
  std::weak_ptr<CLLocationManager> weak = weak_from_this();
  dispatchMainAsync([weak, mode, fix] {
    auto self = weak.lock();
    // A stopUpdatingLocation() between the start and this block cancels the answer.
    if (!self || !self->updating_) return;
    auto delegate = self->delegate();
    if (!delegate) return;
    if (mode == LocationSetting::Mode::Failure) {
      delegate->locationManagerDidFailWithError(*self, "kCLErrorLocationUnknown");
    } else {
      delegate->locationManagerDidUpdateLocations(*self, {fix});
    }
  });
}

}  // namespace kelvo
