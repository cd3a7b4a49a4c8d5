// One person of the phone's contacts as the client sends it to the server
// (name and normalised phone number), and also a user's bound phone record.
// A plain model; KXAddressBookManager makes the contact list, User holds the
// bound phone as contactsMsg. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class Contacts : public KVCObject {
 public:
  // Registers the class and its properties with the class registry (once).
  static void registerClass();

  static std::shared_ptr<Contacts> contactsWithName(std::string name, std::string phone);

  Contacts() = default;
  Contacts(std::string name, std::string phone);

  // Stores the number's decimal digits in `phone` (a reply gives the bound
  // phone as a number).
  void setPhoneNumber(std::int64_t number);

  std::string name;   // as shown
  std::string phone;  // digits after normalisation
};

}  // namespace kelvo
