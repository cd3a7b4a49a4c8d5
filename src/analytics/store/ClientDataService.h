// The client record that describes the device and the app in every run
// record, and the clock of every analytics time stamp. One process-wide
// instance (getInstance); any thread.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/foundation/Value.h"

namespace kelvo {

class ClientDataService {
 public:
  static std::shared_ptr<ClientDataService> getInstance();

  // createClientData: the 13-key client record, every field read now from
  // the app identity, the device facts and user defaults ("lo", "la").
  Value createClientData() const;
  // getCurrentTimeNumberValue: milliseconds since 1970 (seconds times 1000,
  // truncated); writes "00000" on the console when that gives 0.
  static std::int64_t getCurrentTimeNumberValue();
  // getNetType: 0 on Wi-Fi, else 1.
  static std::int32_t getNetType();

 private:
  ClientDataService() = default;
};

}  // namespace kelvo
