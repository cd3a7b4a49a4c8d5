// The client identity string that requests carry in "User-Agent" and "KX-UA"
// and that web pages and analytics use: nine fields joined by "_" (platform,
// OS version, version code, version name, channel, maker, model, vendor
// identifier, app id). Class operations only, no state; main thread.
#pragma once

#include <string>

namespace kelvo {

class UserAgentProvider {
 public:
  UserAgentProvider() = delete;

  // Built anew on every call from the app identity record and the device.
  // Every "_" inside a text field becomes "-", so the eight joining "_" are
  // the only ones and the string always splits into exactly nine fields.
  // Fields the record lacks (before it is loaded) are empty; the version
  // code is then 0.
  static std::string getUserAgent();
  // `agent` with every "_" replaced by "-".
  static std::string filterAgent(std::string agent);
};

}  // namespace kelvo
