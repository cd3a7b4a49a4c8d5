#include "platform/device/AddressBookStore.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string_view>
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

// The lines of a vCard text one at a time, folded lines joined (RFC 2425:
// a line break followed by one space or tab is no break), each without its
// line break. A line is a view into the text, or into the reader's own copy
// when it had to be joined; it lasts until the next call.
class UnfoldedLines {
 public:
  explicit UnfoldedLines(std::string_view text) : text_(text) {}

  bool next(std::string_view& line) {
    if (start_ > text_.size()) return false;
    line = physicalLine();
    if (!continues()) return true;
    joined_.assign(line);
    while (continues()) joined_.append(physicalLine().substr(1));
    line = joined_;
    return true;
  }

 private:
  std::string_view physicalLine() {
    std::size_t end = text_.find('\n', start_);
    if (end == std::string_view::npos) end = text_.size();
    std::string_view line = text_.substr(start_, end - start_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    start_ = end + 1;
    return line;
  }
  // Whether the next line continues the one read.
  bool continues() const { return start_ < text_.size() && (text_[start_] == ' ' || text_[start_] == '\t'); }

  std::string_view text_;
  std::size_t start_ = 0;
  std::string joined_;
};

// A text value's components split at unescaped `separator`, escapes undone,
// into `parts` in order; components past the last part are dropped.
void readVCardComponents(std::string_view value, char separator, std::span<std::string> parts) {
  std::size_t part = 0;
  std::size_t run = 0;  // where the text not yet appended starts
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == separator) {
      parts[part].append(value.substr(run, i - run));
      run = i + 1;
      if (++part == parts.size()) return;
    } else if (c == '\\' && i + 1 < value.size()) {
      parts[part].append(value.substr(run, i - run));
      const char next = value[++i];
      parts[part] += next == 'n' || next == 'N' ? '\n' : next;
      run = i + 1;
    }
  }
  parts[part].append(value.substr(run));
}

bool isAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }
char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Whether `text` upper-cases to `upper` (upper-case ASCII) as Text::uppercase
// has it. ASCII is compared letter by letter, without making the copy: while
// every letter before is ASCII, the first that differs settles it. Only text
// with other letters goes through the full upper-casing.
bool upperCasesTo(std::string_view text, std::string_view upper) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!isAscii(text[i])) return Text::uppercase(text) == upper;
    if (i == upper.size() || asciiUpper(text[i]) != upper[i]) return false;
  }
  return text.size() == upper.size();
}

const char* phoneLabelForTypes(std::string_view parameters) {
  std::string nonAscii;
  if (!std::all_of(parameters.begin(), parameters.end(), isAscii)) {
    nonAscii = Text::uppercase(parameters);
    parameters = nonAscii;
  }
  // Whether the (upper-cased) parameters hold `word`.
  const auto holds = [&](std::string_view word) {
    return std::search(parameters.begin(), parameters.end(), word.begin(), word.end(),
                       [](char c, char w) { return asciiUpper(c) == w; }) != parameters.end();
  };
  if (holds("CELL")) return kABPersonPhoneMobileLabel;
  if (holds("HOME")) return kABHomeLabel;
  if (holds("WORK")) return kABWorkLabel;
  return kABPersonPhoneMainLabel;
}

// The names of the card being read, until its end gives them to its record
// (N wins over FN wherever they stand).
struct VCardNames {
  std::array<std::string, 3> name;  // N: family; given; additional
  std::string formattedName;

  void moveInto(ABRecord& person) && {
    if (!name[0].empty() || !name[1].empty() || !name[2].empty()) {
      if (!name[0].empty()) person.setValue(kABPersonLastNameProperty, std::move(name[0]));
      if (!name[1].empty()) person.setValue(kABPersonFirstNameProperty, std::move(name[1]));
      if (!name[2].empty()) person.setValue(kABPersonMiddleNameProperty, std::move(name[2]));
    } else if (!formattedName.empty()) {
      person.setValue(kABPersonFirstNameProperty, std::move(formattedName));
    }
  }
};

}  // namespace

std::shared_ptr<AddressBookStore> AddressBookStore::sharedStore() {
  static const auto store = std::make_shared<AddressBookStore>();
  return store;
}

void AddressBookStore::addPerson(ABRecord person) {
  std::lock_guard lock(mutex_);
  // Lists are handed out only under the lock, so a list nobody else holds
  // now stays unshared while it changes.
  if (people_.use_count() > 1) people_ = std::make_shared<std::vector<ABRecord>>(*people_);
  people_->push_back(std::move(person));
}

void AddressBookStore::removeAllPeople() {
  std::lock_guard lock(mutex_);
  people_ = std::make_shared<std::vector<ABRecord>>();
}

AddressBookPeople AddressBookStore::people() const {
  std::lock_guard lock(mutex_);
  return AddressBookPeople(people_);
}

std::size_t AddressBookStore::personCount() const {
  std::lock_guard lock(mutex_);
  return people_->size();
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
  auto loaded = std::make_shared<std::vector<ABRecord>>(std::move(people));
  std::lock_guard lock(mutex_);
  // The people replaced go with `loaded`, after the lock.
  people_.swap(loaded);
  return {};
}

Result<void> AddressBookStore::loadPeopleFromVCardFile(const std::string& path) {
  auto bytes = Files::read(path);
  if (!bytes.ok()) return bytes.error();
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  std::vector<ABRecord> people;
  // Room for the cards as most files write them, so that the records are
  // not moved while the list grows.
  std::size_t cards = 0;
  for (auto at = text.find("BEGIN:VCARD"); at != std::string_view::npos; at = text.find("BEGIN:VCARD", at + 1)) ++cards;
  people.reserve(cards);
  std::optional<VCardNames> card;
  std::size_t number = 0;
  UnfoldedLines lines(text);
  for (std::string_view line; lines.next(line);) {
    ++number;
    if (line.empty()) continue;
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) return malformed(path + ": line " + std::to_string(number) + " has no value");
    std::string_view name = line.substr(0, colon);
    const std::string_view value = line.substr(colon + 1);
    std::string_view parameters;
    if (const auto semicolon = name.find(';'); semicolon != std::string_view::npos) {
      parameters = name.substr(semicolon + 1);
      name = name.substr(0, semicolon);
    }
    // A group prefix ("item1.TEL") names no other property.
    if (const auto dot = name.rfind('.'); dot != std::string_view::npos) name.remove_prefix(dot + 1);
    if (upperCasesTo(name, "BEGIN") && upperCasesTo(value, "VCARD")) {
      if (card) return malformed(path + ": line " + std::to_string(number) + " begins a card inside a card");
      // The card's record is made in place; its numbers go straight in.
      card.emplace();
      people.emplace_back();
    } else if (!card) {
      return malformed(path + ": line " + std::to_string(number) + " is outside any card");
    } else if (upperCasesTo(name, "END") && upperCasesTo(value, "VCARD")) {
      std::move(*card).moveInto(people.back());
      card.reset();
    } else if (upperCasesTo(name, "N")) {
      card->name = {};
      readVCardComponents(value, ';', card->name);
    } else if (upperCasesTo(name, "FN")) {
      card->formattedName.clear();
      readVCardComponents(value, '\0', std::span(&card->formattedName, 1));
    } else if (upperCasesTo(name, "TEL")) {
      people.back().addPhone(phoneLabelForTypes(parameters), std::string(value));
    }
  }
  if (card) return malformed(path + ": the last card never ends");
  auto loaded = std::make_shared<std::vector<ABRecord>>(std::move(people));
  std::lock_guard lock(mutex_);
  // The people replaced go with `loaded`, after the lock.
  people_.swap(loaded);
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
