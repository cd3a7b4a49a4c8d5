/*
 * Keeps the facts the app reads about its phone (system name and version, model, vendor and
 * advertising identifiers, carrier, network interfaces) behind one mutex, with setters for the
 * host and tests, and records the system sounds played. Defaults live in the constructor;
 * resetForTesting restores them by building a fresh instance. The vendor identifier is found
 * lazily: the first read takes it from a file in the sandbox library, or makes a random one and
 * schedules its write, and later reads return the cached value until a set or a reset.
 */
#include "platform/device/DeviceFacts.h"

#include <cctype>
#include <cstdio>
#include <random>
#include <utility>

#include "platform/foundation/Files.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/SandboxFiles.h"

namespace kelvo {
namespace {

// A fixed advertising identifier, as the fixture phone reports it.
constexpr const char* kDefaultAdvertisingIdentifier = "5D3C8E2A-7B41-4F0E-9A6C-2E8B1F4D7C90";

// Eight-four-four-four-twelve hexadecimal digits.
bool isUuid(const std::string& text) {
  // 32 hexadecimal digits plus four dashes make 36 characters.
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    // The cast keeps isxdigit defined for bytes above 127.
    if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

std::string upper(std::string text) {
  // Lets a lower-case identifier in the file pass the check and come back in upper case.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string trimmed(const std::string& text) {
  const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  std::size_t begin = 0, end = text.size();
  while (begin < end && blank(text[begin])) ++begin;
  while (end > begin && blank(text[end - 1])) --end;
  // All-blank text leaves begin equal to end and gives an empty string, which isUuid rejects.
  return text.substr(begin, end - begin);
}

// A random (version 4) UUID in upper case.
std::string makeUuid() {
  std::random_device device;
  std::uniform_int_distribution<unsigned> byte(0, 255);
  unsigned char bytes[16];
  for (auto& b : bytes) b = static_cast<unsigned char>(byte(device));
  // Forces the version nibble to 4, e.g. 0xA7 becomes 0x47.
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
  // Forces the top two bits to 10, e.g. 0xFF becomes 0xBF.
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
  std::string text;
  char pair[3];
  for (int i = 0; i < 16; ++i) {
    // Dashes before bytes 4, 6, 8 and 10 give groups of 4, 2, 2, 2 and 6 bytes, that is 8-4-4-4-12
    // digits.
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    // Two digits and the terminator fill the three-byte buffer.
    std::snprintf(pair, sizeof pair, "%02X", bytes[i]);
    text += pair;
  }
  return text;
}

// The kept identifier, or a new one written in its place when there is none
// or the file holds something else. When the file cannot be written the new
// identifier still serves this process.
std::string loadOrCreateVendorIdentifier(const std::string& path) {
  // One made by an earlier instance is on the disk before it is read.
  Files::waitForLaterWrite(path);
  // Trimming first accepts the trailing newline written below; a missing or unreadable file falls
  // through to a new identifier.
  if (auto text = Files::readText(path); text.ok()) {
    std::string kept = upper(trimmed(*text));
    if (isUuid(kept)) return kept;
  }
  std::string made = makeUuid();
  // Kept in memory from now on: the first launch does not wait for the disk.
  const std::string line = made + "\n";
  // The failure handler only reports; the identifier returned is the same whether or not the write
  // succeeds.
  Files::writeLater(path, Bytes(line.begin(), line.end()), false, [path](const Error& error) {
    std::fprintf(stderr, "DeviceFacts: cannot keep the vendor identifier at %s: %s\n", path.c_str(),
                 error.description.c_str());
  });
  return made;
}

}  // namespace

std::shared_ptr<DeviceFacts> DeviceFacts::sharedFacts() {
  // The path is found when the identifier is first asked for, after the host
  // or the test has chosen the sandbox.
  static const std::shared_ptr<DeviceFacts> facts(new DeviceFacts(std::string()));
  return facts;
}

std::shared_ptr<DeviceFacts> DeviceFacts::create(std::string vendorIdentifierPath) {
  return std::shared_ptr<DeviceFacts>(new DeviceFacts(std::move(vendorIdentifierPath)));
}

std::string DeviceFacts::defaultVendorIdentifierPath() {
  return Sandbox::libraryPath() + "/Device/identifierForVendor";
}

DeviceFacts::DeviceFacts(std::string vendorIdentifierPath)
    : vendorIdentifierPath_(std::move(vendorIdentifierPath)),
      systemName_("iPhone OS"),
      systemVersion_("8.0"),
      model_("iPhone"),
      machine_("iPhone6,2"),
      advertisingIdentifier_(kDefaultAdvertisingIdentifier),
      carrier_(CarrierCodes{"460", "00"}),
      interfaceAddresses_{
          {"lo0", InterfaceAddress::Family::IPv4, "127.0.0.1", true},
          {"pdp_ip0", InterfaceAddress::Family::IPv4, "10.64.12.7", false},
          {"en0", InterfaceAddress::Family::IPv4, "192.168.1.23", false},
      } {}

void DeviceFacts::resetForTesting() {
  // Built before the lock is taken and with the same path, so the constructor stays the one place
  // defaults are written; the constructor touches no file.
  const DeviceFacts fresh(vendorIdentifierPath_);
  std::lock_guard lock(mutex_);
  systemName_ = fresh.systemName_;
  systemVersion_ = fresh.systemVersion_;
  model_ = fresh.model_;
  machine_ = fresh.machine_;
  // Clearing the flag makes the next identifierForVendor() read the file, or make a new
  // identifier, again.
  vendorIdentifierSet_ = false;
  identifierForVendor_.reset();
  advertisingTrackingEnabled_ = fresh.advertisingTrackingEnabled_;
  advertisingIdentifier_ = fresh.advertisingIdentifier_;
  carrier_ = fresh.carrier_;
  interfaceAddresses_ = fresh.interfaceAddresses_;
  playedSounds_.clear();
}

std::string DeviceFacts::systemName() const {
  std::lock_guard lock(mutex_);
  return systemName_;
}

void DeviceFacts::setSystemName(std::string name) {
  std::lock_guard lock(mutex_);
  systemName_ = std::move(name);
}

std::string DeviceFacts::systemVersion() const {
  std::lock_guard lock(mutex_);
  return systemVersion_;
}

void DeviceFacts::setSystemVersion(std::string version) {
  std::lock_guard lock(mutex_);
  systemVersion_ = std::move(version);
}

std::string DeviceFacts::model() const {
  std::lock_guard lock(mutex_);
  return model_;
}

void DeviceFacts::setModel(std::string model) {
  std::lock_guard lock(mutex_);
  model_ = std::move(model);
}

std::string DeviceFacts::machine() const {
  std::lock_guard lock(mutex_);
  return machine_;
}

void DeviceFacts::setMachine(std::string machine) {
  std::lock_guard lock(mutex_);
  machine_ = std::move(machine);
}

std::optional<std::string> DeviceFacts::identifierForVendor() {
  std::lock_guard lock(mutex_);
  // The flag, not the optional, decides: after setIdentifierForVendor(std::nullopt) the empty
  // value is returned and no file is read.
  if (!vendorIdentifierSet_) {
    const std::string path = vendorIdentifierPath_.empty() ? defaultVendorIdentifierPath() : vendorIdentifierPath_;
    // Loaded under the lock, so threads that reach the first read together all get one identifier
    // and only one file write is scheduled.
    identifierForVendor_ = loadOrCreateVendorIdentifier(path);
    vendorIdentifierSet_ = true;
  }
  return identifierForVendor_;
}

void DeviceFacts::setIdentifierForVendor(std::optional<std::string> identifier) {
  std::lock_guard lock(mutex_);
  identifierForVendor_ = std::move(identifier);
  vendorIdentifierSet_ = true;
}

bool DeviceFacts::isAdvertisingTrackingEnabled() const {
  std::lock_guard lock(mutex_);
  return advertisingTrackingEnabled_;
}

void DeviceFacts::setAdvertisingTrackingEnabled(bool enabled) {
  std::lock_guard lock(mutex_);
  advertisingTrackingEnabled_ = enabled;
}

std::string DeviceFacts::advertisingIdentifier() const {
  std::lock_guard lock(mutex_);
  return advertisingIdentifier_;
}

void DeviceFacts::setAdvertisingIdentifier(std::string identifier) {
  std::lock_guard lock(mutex_);
  advertisingIdentifier_ = std::move(identifier);
}

std::optional<DeviceFacts::CarrierCodes> DeviceFacts::subscriberCellularProvider() const {
  std::lock_guard lock(mutex_);
  return carrier_;
}

void DeviceFacts::setSubscriberCellularProvider(std::optional<CarrierCodes> carrier) {
  std::lock_guard lock(mutex_);
  carrier_ = std::move(carrier);
}

std::vector<DeviceFacts::InterfaceAddress> DeviceFacts::interfaceAddresses() const {
  std::lock_guard lock(mutex_);
  return interfaceAddresses_;
}

void DeviceFacts::setInterfaceAddresses(std::vector<InterfaceAddress> addresses) {
  std::lock_guard lock(mutex_);
  interfaceAddresses_ = std::move(addresses);
}

void DeviceFacts::playSystemSound(std::uint32_t soundId) {
  std::lock_guard lock(mutex_);
  // Nothing is played; tests read the ids back in the order they came.
  playedSounds_.push_back(soundId);
}

std::vector<std::uint32_t> DeviceFacts::playedSystemSoundsForTesting() const {
  std::lock_guard lock(mutex_);
  return playedSounds_;
}

}  // namespace kelvo
