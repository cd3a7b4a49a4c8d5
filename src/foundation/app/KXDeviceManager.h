// Answers questions about the phone: identifiers, maker and model, OS
// version, screen size in pixels, carrier codes, whether Wi-Fi is up; and
// makes it vibrate. Reads the platform's device facts and main screen; holds
// no state. One process-wide instance (sharedManager). Never fails: a fact
// the platform lacks is the empty string. Main thread (the screen is read there).
#pragma once

#include <memory>
#include <string>

namespace kelvo {

class KXDeviceManager {
 public:
  // Created once, thread-safely.
  static std::shared_ptr<KXDeviceManager> sharedManager();

  // The identifier for this vendor as an upper-case UUID; empty when the
  // platform has none.
  std::string getUUID() const;
  // The advertising identifier as an upper-case UUID when the user allows ad
  // tracking; empty otherwise.
  std::string getIFA() const;
  // Always "Apple".
  std::string getManufacturer() const;
  // The hardware model code ("iPhone6,2").
  std::string getMachineModel() const;
  // The OS version ("7.1"); empty when unavailable.
  std::string getSystemVersion() const;
  // "<width>*<height>" of the main screen in whole pixels (points times
  // scale, each truncated), width first: "640*1136".
  std::string getMachineResolution() const;
  // The SIM's mobile country code followed by its network code ("46000");
  // empty without a carrier or when either code is missing.
  std::string getMachineMccmnc() const;
  // True when the interface "en0" has an IPv4 address and is not a loopback.
  bool isWifiAvailable() const;
  // Plays the vibration system sound.
  void makeVibrate() const;

 private:
  KXDeviceManager() = default;
};

}  // namespace kelvo
