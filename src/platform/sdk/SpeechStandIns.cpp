// The speech library's stand-ins: they record their set-up calls.
#include "platform/sdk/IFlySetting.h"
#include "platform/sdk/IFlySpeechUtility.h"
#include "platform/sdk/SdkCallLog.h"

namespace kelvo {
namespace {

// Parameters of the most recent createUtility call; each call replaces them.
std::string& utilityParameters() {
  static std::string parameters;
  return parameters;
}

// True from the first createUtility call until resetForTesting.
bool& utilityCreated() {
  static bool created = false;
  return created;
}

}  // namespace

// The setting calls only add log lines and keep no state.
void IFlySetting::setLogFile(int level) { SdkCallLog::record("IFlySetting setLogFile " + std::to_string(level)); }
void IFlySetting::showLogcat(bool show) { SdkCallLog::record(std::string("IFlySetting showLogcat ") + (show ? "YES" : "NO")); }
void IFlySetting::setLogFilePath(const std::string& path) { SdkCallLog::record("IFlySetting setLogFilePath " + path); }

void IFlySpeechUtility::createUtility(const std::string& parameters) {
  utilityParameters() = parameters;
  utilityCreated() = true;
  SdkCallLog::record("IFlySpeechUtility createUtility " + parameters);
}
const std::string& IFlySpeechUtility::lastParameters() { return utilityParameters(); }
bool IFlySpeechUtility::created() { return utilityCreated(); }
// Clears the utility state but leaves its lines in SdkCallLog; clearing those takes a separate
// SdkCallLog::clear.
void IFlySpeechUtility::resetForTesting() {
  utilityParameters().clear();
  utilityCreated() = false;
}

}  // namespace kelvo
