#include "platform/device/ABAddressBook.h"

#include <utility>

#include "platform/foundation/Dispatch.h"

namespace kelvo {

ABAddressBook::ABAddressBook(std::shared_ptr<AddressBookStore> store) : store_(std::move(store)) {}

std::shared_ptr<ABAddressBook> ABAddressBook::createWithOptions() {
  auto store = AddressBookStore::sharedStore();
  if (!store->handlesAvailable()) return nullptr;
  return std::make_shared<ABAddressBook>(std::move(store));
}

ABAuthorizationStatus ABAddressBook::getAuthorizationStatus() {
  return AddressBookStore::sharedStore()->authorizationStatus();
}

void ABAddressBook::requestAccessWithCompletion(const std::shared_ptr<ABAddressBook>& addressBook,
                                                AccessCompletion completion) {
  auto store = addressBook ? addressBook->store_ : AddressBookStore::sharedStore();
  // The system decides (and asks the user) on its own queue, as the device
  // does; the caller's thread is never used for the answer.
  dispatchGlobalAsync([store = std::move(store), completion = std::move(completion)] {
    const bool granted = store->answerAccessRequest();
    if (completion) completion(granted);
  });
}

std::optional<AddressBookPeople> ABAddressBook::copyArrayOfAllPeople() const {
  if (store_->authorizationStatus() != ABAuthorizationStatus::Authorized) return std::nullopt;
  return store_->people();
}

std::size_t ABAddressBook::getPersonCount() const {
  if (store_->authorizationStatus() != ABAuthorizationStatus::Authorized) return 0;
  return store_->personCount();
}

}  // namespace kelvo
