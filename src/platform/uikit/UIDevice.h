// The phone itself: system name and version, model, identifier for this
// vendor, orientation. Singleton (currentDevice); main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace kelvo {

enum class UIDeviceOrientation {
  Unknown = 0,
  Portrait = 1,
  PortraitUpsideDown = 2,
  LandscapeLeft = 3,
  LandscapeRight = 4,
  FaceUp = 5,
  FaceDown = 6,
};

inline constexpr const char* UIDeviceOrientationDidChangeNotification = "UIDeviceOrientationDidChangeNotification";

// Name ("iPhone OS"), version ("8.0"), model ("iPhone") and identifier are
// the device facts (DeviceFacts), so a value set here or there is seen by
// both. The orientation is kept here (portrait by default); a change posts
// UIDeviceOrientationDidChangeNotification (sender: the device).
class UIDevice {
 public:
  static std::shared_ptr<UIDevice> currentDevice();

  std::string systemName() const;
  void setSystemName(std::string name);
  std::string systemVersion() const;
  void setSystemVersion(std::string version);
  std::string model() const;
  void setModel(std::string model);
  // An upper-case UUID, the same on every launch of the installation;
  // nullopt when the platform has none.
  std::optional<std::string> identifierForVendor() const;
  void setIdentifierForVendor(std::optional<std::string> identifier);

  UIDeviceOrientation orientation() const { return orientation_; }
  void setOrientation(UIDeviceOrientation orientation);

 private:
  UIDeviceOrientation orientation_ = UIDeviceOrientation::Portrait;
};

}  // namespace kelvo
