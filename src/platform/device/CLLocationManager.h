// The location services stand-in: the platform's location manager, answered
// by the process's location setting. Location services are off unless the
// host (--location LAT,LON) or a test turns them on with a fix, a failure or
// silence (updates started and never answered). The authorization status
// starts undecided (0); a request decides it (always, 3). Delegate calls go
// to the main queue. Held by std::shared_ptr; main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kelvo {

class CLLocationManager;

// A fix: degrees.
struct CLLocation {
  double latitude = 0;
  double longitude = 0;
};

class CLLocationManagerDelegate {
 public:
  virtual ~CLLocationManagerDelegate() = default;
  virtual void locationManagerDidChangeAuthorizationStatus(CLLocationManager& manager, std::int32_t status) {
    (void)manager;
    (void)status;
  }
  virtual void locationManagerDidFailWithError(CLLocationManager& manager, const std::string& error) {
    (void)manager;
    (void)error;
  }
  virtual void locationManagerDidUpdateLocations(CLLocationManager& manager, const std::vector<CLLocation>& locations) {
    (void)manager;
    (void)locations;
  }
};

// What the device's location services do in this process. Thread-safe.
class LocationSetting {
 public:
  enum class Mode { Off, Fix, Failure, Silence };
  static LocationSetting& shared();

  Mode mode() const;
  CLLocation fix() const;
  // Services on, each start answered with `fix`.
  void setFix(CLLocation fix);
  // Services on, each start answered with a failure.
  void setFailure();
  // Services on, starts never answered.
  void setSilence();
  // Services off (the default).
  void setOff();

 private:
  mutable std::mutex mutex_;
  Mode mode_ = Mode::Off;  // guarded by mutex_
  CLLocation fix_;         // guarded by mutex_
};

class CLLocationManager : public std::enable_shared_from_this<CLLocationManager> {
 public:
  static constexpr std::int32_t kCLAuthorizationStatusNotDetermined = 0;
  static constexpr std::int32_t kCLAuthorizationStatusAuthorizedAlways = 3;
  static constexpr double kCLLocationAccuracyBest = -1;

  static std::shared_ptr<CLLocationManager> create();
  static bool locationServicesEnabled();
  static std::int32_t authorizationStatus();
  // Back to undecided (a fresh installation).
  static void resetAuthorizationForTesting();

  void setDelegate(std::weak_ptr<CLLocationManagerDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<CLLocationManagerDelegate> delegate() const { return delegate_.lock(); }
  // Each decides an undecided status and reports the change to the delegate.
  void requestAlwaysAuthorization();
  void requestWhenInUseAuthorization();
  double desiredAccuracy() const { return desiredAccuracy_; }
  void setDesiredAccuracy(double accuracy) { desiredAccuracy_ = accuracy; }
  double distanceFilter() const { return distanceFilter_; }
  void setDistanceFilter(double meters) { distanceFilter_ = meters; }
  // Answers on the main queue as the location setting says.
  void startUpdatingLocation();
  void stopUpdatingLocation() { updating_ = false; }
  bool isUpdating() const { return updating_; }

 private:
  CLLocationManager() = default;
  void requestAuthorization();

  std::weak_ptr<CLLocationManagerDelegate> delegate_;
  double desiredAccuracy_ = 0;
  double distanceFilter_ = 0;
  bool updating_ = false;
};

}  // namespace kelvo
