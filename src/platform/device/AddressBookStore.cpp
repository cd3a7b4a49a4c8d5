#include "platform/device/AddressBookStore.h"

#include <optional>
#include <utility>
#include <vector>

#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Text.h"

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

// The lines of a vCard text with folded lines joined (RFC 2425: a line
// break followed by one space or tab is no break).
std::vector<std::string> unfoldedLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && (line[0] == ' ' || line[0] == '\t') && !lines.empty()) {
      lines.back() += line.substr(1);
    } else {
      lines.push_back(std::move(line));
    }
    start = end + 1;
  }
  return lines;
}

// A text value's components split at unescaped `separator`, escapes undone.
std::vector<std::string> vCardComponents(const std::string& value, char separator) {
  std::vector<std::string> parts(1);
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '\\' && i + 1 < value.size()) {
      const char next = value[++i];
      parts.back() += next == 'n' || next == 'N' ? '\n' : next;
    } else if (c == separator) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

const char* phoneLabelForTypes(const std::string& parameters) {
  const std::string types = Text::uppercase(parameters);
  if (types.find("CELL") != std::string::npos) return kABPersonPhoneMobileLabel;
  if (types.find("HOME") != std::string::npos) return kABHomeLabel;
  if (types.find("WORK") != std::string::npos) return kABWorkLabel;
  return kABPersonPhoneMainLabel;
}

struct VCardPerson {
  std::vector<std::string> name;  // N: family; given; additional
  std::string formattedName;
  std::vector<std::pair<std::string, std::string>> phones;

  ABRecord record() const {
    ABRecord person;
    const auto part = [&](std::size_t i) { return i < name.size() ? name[i] : std::string(); };
    const bool named = !part(0).empty() || !part(1).empty() || !part(2).empty();
    if (named) {
      if (!part(0).empty()) person.setValue(kABPersonLastNameProperty, part(0));
      if (!part(1).empty()) person.setValue(kABPersonFirstNameProperty, part(1));
      if (!part(2).empty()) person.setValue(kABPersonMiddleNameProperty, part(2));
    } else if (!formattedName.empty()) {
      person.setValue(kABPersonFirstNameProperty, formattedName);
    }
    for (const auto& [label, number] : phones) person.addPhone(label, number);
    return person;
  }
};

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

Result<void> AddressBookStore::loadPeopleFromVCardFile(const std::string& path) {
  auto bytes = Files::read(path);
  if (!bytes.ok()) return bytes.error();
  std::vector<ABRecord> people;
  std::optional<VCardPerson> card;
  std::size_t number = 0;
  for (const auto& line : unfoldedLines(std::string(bytes->begin(), bytes->end()))) {
    ++number;
    if (line.empty()) continue;
    const auto colon = line.find(':');
    if (colon == std::string::npos) return malformed(path + ": line " + std::to_string(number) + " has no value");
    std::string property = line.substr(0, colon);
    const std::string value = line.substr(colon + 1);
    std::string parameters;
    if (const auto semicolon = property.find(';'); semicolon != std::string::npos) {
      parameters = property.substr(semicolon + 1);
      property.resize(semicolon);
    }
    // A group prefix ("item1.TEL") names no other property.
    if (const auto dot = property.rfind('.'); dot != std::string::npos) property.erase(0, dot + 1);
    property = Text::uppercase(property);
    if (property == "BEGIN" && Text::uppercase(value) == "VCARD") {
      if (card) return malformed(path + ": line " + std::to_string(number) + " begins a card inside a card");
      card.emplace();
    } else if (!card) {
      return malformed(path + ": line " + std::to_string(number) + " is outside any card");
    } else if (property == "END" && Text::uppercase(value) == "VCARD") {
      people.push_back(card->record());
      card.reset();
    } else if (property == "N") {
      card->name = vCardComponents(value, ';');
    } else if (property == "FN") {
      card->formattedName = vCardComponents(value, '\0').front();
    } else if (property == "TEL") {
      card->phones.emplace_back(phoneLabelForTypes(parameters), value);
    }
  }
  if (card) return malformed(path + ": the last card never ends");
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
