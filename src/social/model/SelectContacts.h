// One address-book contact without an account, with whether the user ticked
// it for an SMS invitation. The tick lives here, not in the row, so it
// survives row reuse. Owned by the address-book tab's list. Main thread.
#pragma once

#include <memory>
#include <utility>

namespace kelvo {

class Contacts;

class SelectContacts {
 public:
  SelectContacts(std::shared_ptr<Contacts> contacts, bool isSelected)
      : contacts(std::move(contacts)), isSelected(isSelected) {}

  std::shared_ptr<Contacts> contacts;
  bool isSelected = false;
};

}  // namespace kelvo
