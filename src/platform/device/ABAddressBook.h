// A handle on the phone's contacts (the address-book framework's
// ABAddressBookRef): created by the client for one reading, it asks for
// access and reads the people of AddressBookStore::sharedStore(). The
// access answer comes on a global dispatch queue, never on the caller's
// thread, so a caller may block waiting for it. Held by std::shared_ptr;
// any thread.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/device/ABRecord.h"
#include "platform/device/AddressBookStore.h"

namespace kelvo {

class ABAddressBook {
 public:
  // Receives whether access is granted; runs on a global queue thread.
  using AccessCompletion = std::function<void(bool granted)>;

  // ABAddressBookCreateWithOptions (no options): null when the platform gives
  // no handle.
  static std::shared_ptr<ABAddressBook> createWithOptions();
  // ABAddressBookGetAuthorizationStatus.
  static ABAuthorizationStatus getAuthorizationStatus();
  // ABAddressBookRequestAccessWithCompletion: asks the user when access is
  // not yet determined, else answers from the privacy setting; `completion`
  // runs exactly once, on a global queue. The answer does not depend on the
  // handle, which may be null.
  static void requestAccessWithCompletion(const std::shared_ptr<ABAddressBook>& addressBook,
                                          AccessCompletion completion);

  // ABAddressBookCopyArrayOfAllPeople: the people now in the store, in their
  // order (the store's list, shared, not copied); nullopt while access is not
  // granted.
  std::optional<AddressBookPeople> copyArrayOfAllPeople() const;
  // ABAddressBookGetPersonCount: the number of people now in the store (0
  // while access is not granted).
  std::size_t getPersonCount() const;

  explicit ABAddressBook(std::shared_ptr<AddressBookStore> store);

 private:
  std::shared_ptr<AddressBookStore> store_;
};

}  // namespace kelvo
