#include "platform/device/AddressBookStore.h"

#include <algorithm>
#include <array>
#include <iostream>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/Charset.h"
#include "platform/foundation/Digest.h"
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

// The lines of a vCard file one at a time, folded lines joined (RFC 2425:
// a line break followed by one space or tab is no break), each without its
// line break. The file is read a block at a time, so that a big book is
// never held whole. A line is a view into the reader's block, or into its
// own copy when it had to be joined; it lasts until the next call. A read
// that fails ends the lines and is kept in error().
class UnfoldedLines {
 public:
  explicit UnfoldedLines(Files::BlockReader& file) : file_(file) {}

  bool next(std::string_view& line) {
    if (!physicalLine(line)) return false;
    if (!continues()) return true;
    joined_.assign(line);
    for (std::string_view more; continues() && physicalLine(more);) joined_.append(more.substr(1));
    line = joined_;
    return true;
  }
  // The next line as it stands (a quoted-printable value's soft line break
  // continues on it whatever it starts with); leaves the last line given
  // by next() as it was.
  bool nextPhysical(std::string_view& line) { return physicalLine(line); }

  const std::optional<Error>& error() const { return error_; }

 private:
  // Enough of the file to hold a line of a usual book many times over, and
  // well below what an allocator maps apart.
  static constexpr std::size_t kBlock = 64 * 1024;

  // The line from start_ and, unless the file ends with it, the first byte
  // of the line after (to tell whether that one continues it). The text
  // after the last line break is a last line, empty or not.
  bool physicalLine(std::string_view& line) {
    for (;;) {
      const std::size_t end = buffer_.find('\n', searched_);
      if (end != std::string::npos && (end + 1 < buffer_.size() || ended_)) {
        give(end, line);
        return true;
      }
      if (ended_) {
        if (start_ > buffer_.size()) return false;
        give(buffer_.size(), line);
        return true;
      }
      searched_ = end != std::string::npos ? end : buffer_.size();
      readOn();
    }
  }
  void give(std::size_t end, std::string_view& line) {
    line = std::string_view(buffer_).substr(start_, end - start_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    start_ = searched_ = end + 1;
  }
  // Drops what was given and reads on: up to a block in all while the line
  // not yet given is short, so that the buffer keeps its first size; a
  // block more for a line that is not.
  void readOn() {
    buffer_.erase(0, start_);
    searched_ -= start_;
    start_ = 0;
    const std::size_t room = buffer_.size() <= kBlock / 2 ? kBlock - buffer_.size() : kBlock;
    auto read = file_.appendTo(buffer_, room);
    if (!read.ok()) error_ = read.error();
    if (!read.ok() || *read == 0) ended_ = true;
  }
  // Whether the next line continues the one read.
  bool continues() const {
    return start_ < buffer_.size() && (buffer_[start_] == ' ' || buffer_[start_] == '\t');
  }

  Files::BlockReader& file_;
  std::string buffer_;
  std::size_t start_ = 0;     // where the next line starts
  std::size_t searched_ = 0;  // up to where buffer_ holds no line break past start_
  bool ended_ = false;
  std::optional<Error> error_;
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

// The properties the store reads; every other one is passed over.
enum class VCardProperty { kBegin, kEnd, kName, kFormattedName, kTelephone, kOther };

// Which property `name` (without group or parameters) is, in any case as
// upperCasesTo has it. An ASCII name is upper-cased once, in place, and
// compared whole; only a name with other letters goes through upperCasesTo.
VCardProperty propertyNamed(std::string_view name) {
  static constexpr std::pair<std::string_view, VCardProperty> kNames[] = {
      {"TEL", VCardProperty::kTelephone}, {"N", VCardProperty::kName},   {"FN", VCardProperty::kFormattedName},
      {"BEGIN", VCardProperty::kBegin},   {"END", VCardProperty::kEnd}};
  if (!std::all_of(name.begin(), name.end(), isAscii)) {
    for (const auto& [upper, property] : kNames) {
      if (upperCasesTo(name, upper)) return property;
    }
    return VCardProperty::kOther;
  }
  std::array<char, 5> letters{};
  const std::size_t length = name.size();
  if (length > letters.size()) return VCardProperty::kOther;
  for (std::size_t i = 0; i < length; ++i) letters[i] = asciiUpper(name[i]);
  const std::string_view upperName(letters.data(), length);
  for (const auto& [upper, property] : kNames) {
    if (upperName == upper) return property;
  }
  return VCardProperty::kOther;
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

// How a property's value is written, from its parameters: vCard 2.1 names
// the encoding bare ("QUOTED-PRINTABLE") or as ENCODING=, 3.0 writes base64
// as ENCODING=b; CHARSET (2.1, and phones write it in 3.0 too) names the
// character set of the decoded bytes.
struct VCardValueForm {
  enum class Encoding { kNone, kQuotedPrintable, kBase64, kUnknown };
  Encoding encoding = Encoding::kNone;
  std::string charset;   // empty: none named (UTF-8)
  std::string encodingName;  // as written, for the log of an unknown one
};

std::string_view unquoted(std::string_view text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
  return text;
}

VCardValueForm::Encoding encodingNamed(std::string_view name) {
  if (upperCasesTo(name, "QUOTED-PRINTABLE")) return VCardValueForm::Encoding::kQuotedPrintable;
  if (upperCasesTo(name, "BASE64") || upperCasesTo(name, "B")) return VCardValueForm::Encoding::kBase64;
  if (upperCasesTo(name, "7BIT") || upperCasesTo(name, "8BIT")) return VCardValueForm::Encoding::kNone;
  return VCardValueForm::Encoding::kUnknown;
}

VCardValueForm valueFormOf(std::string_view parameters) {
  VCardValueForm form;
  while (!parameters.empty()) {
    const auto semicolon = parameters.find(';');
    const std::string_view parameter = parameters.substr(0, semicolon);
    parameters = semicolon == std::string_view::npos ? std::string_view() : parameters.substr(semicolon + 1);
    const auto equals = parameter.find('=');
    if (equals == std::string_view::npos) {
      // A bare type (CELL, HOME) or a bare 2.1 encoding.
      const auto encoding = encodingNamed(parameter);
      if (encoding == VCardValueForm::Encoding::kQuotedPrintable || encoding == VCardValueForm::Encoding::kBase64) {
        form.encoding = encoding;
      }
      continue;
    }
    const std::string_view name = parameter.substr(0, equals);
    const std::string_view value = unquoted(parameter.substr(equals + 1));
    if (upperCasesTo(name, "ENCODING")) {
      form.encoding = encodingNamed(value);
      form.encodingName = value.substr(0, 40);
    } else if (upperCasesTo(name, "CHARSET")) {
      form.charset = value;
    }
  }
  return form;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Quoted-printable: "=XX" is the byte XX; an "=" with no two hex digits
// after it is what is left of a soft line break (a folded one, or the last
// of the value) and stands for nothing.
std::string decodeQuotedPrintable(std::string_view value) {
  std::string bytes;
  bytes.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '=') {
      bytes += value[i];
      continue;
    }
    const int high = i + 1 < value.size() ? hexDigit(value[i + 1]) : -1;
    const int low = i + 2 < value.size() ? hexDigit(value[i + 2]) : -1;
    if (high < 0 || low < 0) continue;
    bytes += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return bytes;
}

// The value of a property the store reads, as UTF-8 text; an error names
// why it cannot be read (the card is then left out, never shown encoded).
// A value written as it stands in UTF-8 (nearly every one) is answered as
// a view of itself; one that had to be decoded lives in `decoded`.
Result<std::string_view> decodeVCardValue(std::string_view value, const VCardValueForm& form, std::string& decoded) {
  std::string_view bytes;
  switch (form.encoding) {
    case VCardValueForm::Encoding::kNone:
      bytes = value;
      break;
    case VCardValueForm::Encoding::kQuotedPrintable:
      decoded = decodeQuotedPrintable(value);
      bytes = decoded;
      break;
    case VCardValueForm::Encoding::kBase64: {
      std::string packed;
      for (const char c : value) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') packed += c;
      }
      auto unpacked = Digest::base64Decode(packed);
      if (!unpacked) return malformed("a base64 value does not decode");
      decoded.assign(unpacked->begin(), unpacked->end());
      bytes = decoded;
      break;
    }
    case VCardValueForm::Encoding::kUnknown:
      return malformed("the encoding \"" + form.encodingName + "\" is unknown");
  }
  if (form.charset.empty()) {
    if (!Text::isValidUtf8(bytes)) return malformed("a value is not UTF-8 and names no CHARSET");
    return bytes;
  }
  auto text = Charset::toUtf8(bytes, form.charset);
  if (!text) return malformed(text.error().description);
  decoded = std::move(text).value();
  return std::string_view(decoded);
}

// The number of a TEL value: a "tel:" address's number, without what
// follows its first ";" (";ext=5", ";phone-context=..."): parameters of the
// number, never part of what is dialled or sent.
std::string telephoneNumberOf(std::string_view value) {
  if (value.size() >= 4 && upperCasesTo(value.substr(0, 4), "TEL:")) value.remove_prefix(4);
  value = value.substr(0, value.find(';'));
  // The ";" escaped as 3.0 writes it.
  if (!value.empty() && value.back() == '\\') value.remove_suffix(1);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  return std::string(value);
}

// The names of the card being read, until its end gives them to its record
// (N wins over FN wherever they stand), and why the card is left out, if it
// is.
struct VCardNames {
  std::array<std::string, 3> name;  // N: family; given; additional
  std::string formattedName;
  std::string refusal;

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

ABRecordList::ABRecordList(const ABRecordList& other) {
  for (std::size_t i = 0; i < other.size(); ++i) push_back(other[i]);
}

ABRecord& ABRecordList::emplace_back() {
  if (size_ == blocks_.size() * kBlock) blocks_.push_back(std::make_unique<ABRecord[]>(kBlock));
  return (*this)[size_++];
}

void ABRecordList::pop_back() {
  // The place is made empty again for the next person put there.
  back() = ABRecord();
  --size_;
}

std::shared_ptr<AddressBookStore> AddressBookStore::sharedStore() {
  static const auto store = std::make_shared<AddressBookStore>();
  return store;
}

void AddressBookStore::addPerson(ABRecord person) {
  std::lock_guard lock(mutex_);
  // Lists are handed out only under the lock, so a list nobody else holds
  // now stays unshared while it changes.
  if (people_.use_count() > 1) people_ = std::make_shared<ABRecordList>(*people_);
  people_->push_back(std::move(person));
}

void AddressBookStore::removeAllPeople() {
  std::lock_guard lock(mutex_);
  people_ = std::make_shared<ABRecordList>();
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
  ABRecordList people;
  for (std::size_t i = 0; i < list->size(); ++i) {
    auto person = readPerson((*list)[i]);
    if (!person) return malformed(path + ": person " + std::to_string(i) + " is malformed");
    people.push_back(std::move(*person));
  }
  auto loaded = std::make_shared<ABRecordList>(std::move(people));
  std::lock_guard lock(mutex_);
  // The people replaced go with `loaded`, after the lock.
  people_.swap(loaded);
  return {};
}

Result<void> AddressBookStore::loadPeopleFromVCardFile(const std::string& path) {
  auto file = Files::BlockReader::open(path);
  if (!file.ok()) return file.error();
  ABRecordList people;
  std::optional<VCardNames> card;
  std::size_t number = 0;
  // Where a value that had to be decoded is kept while it is read.
  std::string decodedValue;
  // A line's name and parameters, kept while the lines after it are read.
  std::string heldHead;
  UnfoldedLines lines(*file);
  for (std::string_view line; lines.next(line);) {
    ++number;
    if (line.empty()) continue;
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) return malformed(path + ": line " + std::to_string(number) + " has no value");
    std::string_view name;
    std::string_view parameters;
    const auto splitHead = [&](std::string_view head) {
      name = head;
      parameters = {};
      if (const auto semicolon = head.find(';'); semicolon != std::string_view::npos) {
        parameters = head.substr(semicolon + 1);
        name = head.substr(0, semicolon);
      }
    };
    splitHead(line.substr(0, colon));
    std::string_view value = line.substr(colon + 1);
    const VCardValueForm form = valueFormOf(parameters);
    // A quoted-printable value ending in "=" goes on on the next line,
    // whatever that line starts with.
    std::string softBroken;
    if (form.encoding == VCardValueForm::Encoding::kQuotedPrintable && value.ends_with('=')) {
      softBroken.assign(value);
      // Reading on moves the line read; its head is kept apart.
      heldHead.assign(line.substr(0, colon));
      splitHead(heldHead);
      for (std::string_view more; softBroken.ends_with('=') && lines.nextPhysical(more);) {
        ++number;
        softBroken.pop_back();
        softBroken.append(more);
      }
      value = softBroken;
    }
    // A group prefix ("item1.TEL") names no other property.
    if (const auto dot = name.rfind('.'); dot != std::string_view::npos) name.remove_prefix(dot + 1);
    const VCardProperty property = propertyNamed(name);
    if (property == VCardProperty::kBegin && upperCasesTo(value, "VCARD")) {
      if (card) return malformed(path + ": line " + std::to_string(number) + " begins a card inside a card");
      // The card's record is made in place; its numbers go straight in.
      card.emplace();
      people.emplace_back();
    } else if (!card) {
      return malformed(path + ": line " + std::to_string(number) + " is outside any card");
    } else if (property == VCardProperty::kEnd && upperCasesTo(value, "VCARD")) {
      if (card->refusal.empty()) {
        std::move(*card).moveInto(people.back());
      } else {
        std::cerr << "AddressBookStore: " << path << ": the card ending at line " << number
                  << " is left out: " << card->refusal << "\n";
        people.pop_back();
      }
      card.reset();
    } else if (property == VCardProperty::kName || property == VCardProperty::kFormattedName ||
               property == VCardProperty::kTelephone) {
      auto decoded = decodeVCardValue(value, form, decodedValue);
      if (!decoded) {
        if (card->refusal.empty()) card->refusal = decoded.error().description;
        continue;
      }
      if (property == VCardProperty::kName) {
        card->name = {};
        readVCardComponents(*decoded, ';', card->name);
      } else if (property == VCardProperty::kFormattedName) {
        card->formattedName.clear();
        readVCardComponents(*decoded, '\0', std::span(&card->formattedName, 1));
      } else if (std::string number = telephoneNumberOf(*decoded); !number.empty()) {
        people.back().addPhone(phoneLabelForTypes(parameters), std::move(number));
      }
    }
  }
  if (lines.error()) return *lines.error();
  if (card) return malformed(path + ": the last card never ends");
  auto loaded = std::make_shared<ABRecordList>(std::move(people));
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
