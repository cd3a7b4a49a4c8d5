// The facts about the phone that have no equivalent on the host: system name
// and version, model and hardware model code, the vendor and advertising
// identifiers, the SIM carrier's codes, the network interfaces' addresses, and
// the system sounds (vibration). Each fact starts at a fixture default and can
// be set by the host or a test. sharedFacts() is the process-wide instance
// that the device classes read; thread-safe (every member locks).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kelvo {

class DeviceFacts {
 public:
  // The SIM carrier's codes; an empty code is one the carrier does not give.
  struct CarrierCodes {
    std::string mobileCountryCode;
    std::string mobileNetworkCode;
  };

  // One address of one network interface, as the system's interface list
  // reports it.
  struct InterfaceAddress {
    enum class Family { IPv4, IPv6 };
    std::string name;  // "en0" is Wi-Fi, "pdp_ip0" cellular, "lo0" loopback
    Family family = Family::IPv4;
    std::string address;
    bool isLoopback = false;
  };

  // The system sound that makes the phone vibrate.
  static constexpr std::uint32_t kVibrateSystemSoundID = 4095;

  static std::shared_ptr<DeviceFacts> sharedFacts();
  // A separate instance with the fixture defaults, keeping its vendor
  // identifier in `vendorIdentifierPath` (used to stand for a relaunch).
  static std::shared_ptr<DeviceFacts> create(std::string vendorIdentifierPath);
  // Where the shared instance keeps the vendor identifier: a file under the
  // sandbox's Library folder.
  static std::string defaultVendorIdentifierPath();

  // "iPhone OS", "8.0" (the newest system the client knows), "iPhone" by
  // default.
  std::string systemName() const;
  void setSystemName(std::string name);
  std::string systemVersion() const;
  void setSystemVersion(std::string version);
  std::string model() const;
  void setModel(std::string model);
  // The hardware model code, as the machine field of the system's
  // identification call gives it ("iPhone6,2" by default).
  std::string machine() const;
  void setMachine(std::string machine);

  // The identifier for this vendor: an upper-case UUID made on the first
  // question and kept in the sandbox, so it is the same on every launch of
  // the installation. A kept file that does not hold a UUID is replaced by a
  // new one. nullopt when the platform has none (setIdentifierForVendor).
  std::optional<std::string> identifierForVendor();
  // nullopt: the platform has no identifier. A value replaces the kept one
  // for this instance only (nothing is written).
  void setIdentifierForVendor(std::optional<std::string> identifier);

  // Ad tracking allowed (true by default) and the advertising identifier (an
  // upper-case UUID; a fixture value by default).
  bool isAdvertisingTrackingEnabled() const;
  void setAdvertisingTrackingEnabled(bool enabled);
  std::string advertisingIdentifier() const;
  void setAdvertisingIdentifier(std::string identifier);

  // The SIM carrier ("460" / "00" by default); nullopt without a SIM.
  std::optional<CarrierCodes> subscriberCellularProvider() const;
  void setSubscriberCellularProvider(std::optional<CarrierCodes> carrier);

  // The addresses of the network interfaces, in the system's order. By
  // default the loopback "lo0", the cellular "pdp_ip0" and the Wi-Fi "en0",
  // each with an IPv4 address.
  std::vector<InterfaceAddress> interfaceAddresses() const;
  void setInterfaceAddresses(std::vector<InterfaceAddress> addresses);

  // Plays a system sound; there is no speaker or motor, so it is recorded.
  void playSystemSound(std::uint32_t soundId);
  std::vector<std::uint32_t> playedSystemSoundsForTesting() const;
  // Every fact back at its fixture default, the vendor identifier to be
  // read again from its file (between tests, as a new process has them).
  void resetForTesting();

 private:
  explicit DeviceFacts(std::string vendorIdentifierPath);

  const std::string vendorIdentifierPath_;
  mutable std::mutex mutex_;
  // Every field below is guarded by mutex_.
  std::string systemName_;
  std::string systemVersion_;
  std::string model_;
  std::string machine_;
  bool vendorIdentifierSet_ = false;  // identifierForVendor_ was set or loaded
  std::optional<std::string> identifierForVendor_;
  bool advertisingTrackingEnabled_ = true;
  std::string advertisingIdentifier_;
  std::optional<CarrierCodes> carrier_;
  std::vector<InterfaceAddress> interfaceAddresses_;
  std::vector<std::uint32_t> playedSounds_;
};

}  // namespace kelvo
