#include "social/model/AddressBookSections.h"

#include <algorithm>
#include <utility>

#include "account/model/Contacts.h"
#include "account/model/User.h"
#include "social/model/SelectContacts.h"

namespace kelvo {

void AddressBookSections::setContacts(ContactList contacts, const std::string& ownPhone) {
  contacts_ = std::move(contacts);
  if (ownPhone.empty()) return;
  // The book holds each number once.
  const auto mine = std::find_if(contacts_.begin(), contacts_.end(),
                                 [&](const auto& contact) { return contact && contact->phone == ownPhone; });
  if (mine != contacts_.end()) contacts_.erase(mine);
}

void AddressBookSections::addUsers(const Users& users, const std::function<bool(const User&)>& isMyself) {
  for (const auto& user : users) {
    if (!user || (isMyself && isMyself(*user))) continue;
    users_.push_back(user);
    if (user->contactsMsg) matchedPhones_.insert(user->contactsMsg->phone);
  }
  rebuildOthers();
}

void AddressBookSections::rebuildOthers() {
  others_.clear();
  // Every entry lives in one block, each handed out by a pointer that shares
  // the block's ownership: a big book makes one allocation, not one per
  // contact, and an entry still held (by a row) keeps the block.
  auto entries = std::make_shared<std::vector<SelectContacts>>();
  entries->reserve(contacts_.size());
  for (const auto& contact : contacts_) {
    if (!contact || matchedPhones_.contains(contact->phone)) continue;
    entries->emplace_back(contact, false);
  }
  others_.reserve(entries->size());
  for (SelectContacts& entry : *entries) others_.emplace_back(entries, &entry);
}

}  // namespace kelvo
