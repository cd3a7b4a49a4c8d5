#include "platform/device/AddressBookStore.h"

#include <optional>
#include <utility>

#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"

namespace kelvo {
namespace {

Error malformed(const std::string& why) {
  return makeError(AddressBookStore::kErrorDomain, AddressBookStore::kMalformedListError, why);
}

// An optional text member: absent is fine, anything but text is not.
bool readName(const Value& person, const char* key, ABPropertyID property, ABRecord& record) {
  auto it = person.find(key);
  if (it == person.end()) return true;
  if (!it->is_string()) return false;
  record.setValue(property, it->get<std::string>());
  return true;
}

std::optional<ABRecord> readPerson(const Value& person) {
  if (!person.is_object()) return std::nullopt;
  ABRecord record;
  if (!readName(person, "firstName", kABPersonFirstNameProperty, record) ||
      !readName(person, "middleName", kABPersonMiddleNameProperty, record) ||
      !readName(person, "lastName", kABPersonLastNameProperty, record)) {
    return std::nullopt;
  }
  auto phones = person.find("phones");
  if (phones == person.end()) return record;
  if (!phones->is_array()) return std::nullopt;
  for (const auto& phone : *phones) {
    if (!phone.is_object()) return std::nullopt;
    auto label = phone.find("label");
    auto value = phone.find("value");
    if (value == phone.end() || !value->is_string()) return std::nullopt;
    if (label != phone.end() && !label->is_string()) return std::nullopt;
    record.addPhone(label == phone.end() ? std::string() : label->get<std::string>(), value->get<std::string>());
  }
  return record;
}

}  // namespace

std::shared_ptr<AddressBookStore> AddressBookStore::sharedStore() {
  static const auto store = std::make_shared<AddressBookStore>();
  return store;
}

void AddressBookStore::addPerson(ABRecord person) {
  std::lock_guard lock(mutex_);
  people_.push_back(std::move(person));
}

void AddressBookStore::removeAllPeople() {
  std::lock_guard lock(mutex_);
  people_.clear();
}

std::vector<ABRecord> AddressBookStore::people() const {
  std::lock_guard lock(mutex_);
  return people_;
}

Result<void> AddressBookStore::loadPeopleFromFile(const std::string& path) {
  auto list = PropertyList::readFile(path);
  if (!list.ok()) return list.error();
  if (!list->is_array()) return malformed(path + ": not an array of people");
  std::vector<ABRecord> people;
  for (std::size_t i = 0; i < list->size(); ++i) {
    auto person = readPerson((*list)[i]);
    if (!person) return malformed(path + ": person " + std::to_string(i) + " is malformed");
    people.push_back(std::move(*person));
  }
  std::lock_guard lock(mutex_);
  people_ = std::move(people);
  return {};
}

ABAuthorizationStatus AddressBookStore::authorizationStatus() const {
  std::lock_guard lock(mutex_);
  return status_;
}

void AddressBookStore::setAuthorizationStatus(ABAuthorizationStatus status) {
  std::lock_guard lock(mutex_);
  status_ = status;
}

void AddressBookStore::setUserAnswer(bool grants) {
  std::lock_guard lock(mutex_);
  userGrants_ = grants;
}

bool AddressBookStore::handlesAvailable() const {
  std::lock_guard lock(mutex_);
  return handlesAvailable_;
}

void AddressBookStore::setHandlesAvailable(bool available) {
  std::lock_guard lock(mutex_);
  handlesAvailable_ = available;
}

bool AddressBookStore::answerAccessRequest() {
  std::lock_guard lock(mutex_);
  if (status_ == ABAuthorizationStatus::NotDetermined) {
    ++prompts_;
    status_ = userGrants_ ? ABAuthorizationStatus::Authorized : ABAuthorizationStatus::Denied;
  }
  return status_ == ABAuthorizationStatus::Authorized;
}

int AddressBookStore::promptCountForTesting() const {
  std::lock_guard lock(mutex_);
  return prompts_;
}

}  // namespace kelvo
