#include "account/manager/KXAddressBookManager.h"

#include <algorithm>
#include <array>
#include <bit>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <utility>

#include "account/manager/UserDefaultKeys.h"
#include "account/model/Contacts.h"
#include "foundation/log/KXLog.h"
#include "platform/device/ABAddressBook.h"
#include "platform/foundation/ChineseSortKey.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/uikit/UIAlertView.h"

namespace kelvo {
namespace {

// A leading country prefix written "+86" or "086", and every white space,
// plus sign, hyphen, parenthesis and Latin letter.
constexpr const char* kPhoneNoisePattern = "^\\+86|^086|[\\s\\+\\-\\(\\)A-Za-z]";
// What a bare leading "86" may leave behind to count as a country prefix.
constexpr const char* kMobileNumberPattern = "1[0-9]{10}";

// Which ASCII characters the noise pattern takes out wherever they stand,
// asked of the pattern itself once: a number in ASCII (nearly every one) is
// then cleaned without running the pattern, with the same result.
const std::array<bool, 128>& asciiNoise() {
  static const std::array<bool, 128> table = [] {
    std::array<bool, 128> noise{};
    for (std::size_t c = 0; c < noise.size(); ++c) {
      auto cleaned = Text::replaceAll(std::string(1, static_cast<char>(c)), kPhoneNoisePattern, "");
      noise[c] = cleaned.ok() && cleaned->empty();
    }
    return noise;
  }();
  return table;
}

// The number without its noise when it is all ASCII; nullopt otherwise.
std::optional<std::string> asciiWithoutNoise(std::string_view phone) {
  const auto& noise = asciiNoise();
  // The pattern's prefixes, tried at the start only.
  if (phone.starts_with("+86") || phone.starts_with("086")) phone.remove_prefix(3);
  // Gathered on the stack, so that the text made holds just the digits
  // (a short number needs no allocation at all).
  std::array<char, 32> kept;
  std::size_t length = 0;
  std::string digits;
  for (const char c : phone) {
    const auto code = static_cast<unsigned char>(c);
    if (code >= noise.size()) return std::nullopt;
    if (noise[code]) continue;
    if (length == kept.size()) {
      digits.append(kept.data(), length);
      length = 0;
    }
    kept[length++] = c;
  }
  digits.append(kept.data(), length);
  return digits;
}

// The number without its noise (see formatPhoneNumber); a number the
// pattern cannot clean is kept as it is.
std::string normalisedPhone(std::string_view phone) {
  std::string digits;
  if (auto ascii = asciiWithoutNoise(phone)) {
    digits = std::move(*ascii);
  } else {
    auto cleaned = Text::replaceAll(phone, kPhoneNoisePattern, "");
    if (!cleaned.ok()) {
      KXLog("KXAddressBookManager: %s", cleaned.error().description.c_str());
      return std::string(phone);
    }
    digits = std::move(*cleaned);
  }
  // A bare "86" at the start is a country prefix only when a mobile number
  // follows; a local number that happens to begin with 86 keeps its digits.
  if (phone.starts_with("86") && digits.starts_with("86")) {
    auto mobile = Text::matches(std::string_view(digits).substr(2), kMobileNumberPattern);
    if (mobile.ok() && *mobile) digits.erase(0, 2);
  }
  return digits;
}

// The numbers already listed, each as the index of its contact and its
// hash, in a table of open addressing: one small allocation for a whole
// book, where a node set makes one per number, and a number's text is only
// compared when the hashes agree.
class ListedNumbers {
 public:
  ListedNumbers(const std::vector<std::shared_ptr<Contacts>>& contacts, std::size_t expected)
      : contacts_(contacts), slots_(std::bit_ceil(expected * 2 + 2)) {}

  // Whether `number` is listed already. When it is not, it is listed from
  // now on as the number of contacts[index], which the caller appends
  // before it asks again.
  bool listOnce(std::string_view number, std::size_t index) {
    const auto hash = static_cast<std::uint32_t>(std::hash<std::string_view>{}(number));
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = hash & mask;
    for (; slots_[at].entry != 0; at = (at + 1) & mask) {
      if (slots_[at].hash == hash && contacts_[slots_[at].entry - 1]->phone == number) return true;
    }
    slots_[at] = {static_cast<std::uint32_t>(index + 1), hash};
    // At most half full, so that a search soon meets an empty slot.
    if (++size_ * 2 > slots_.size()) grow();
    return false;
  }

 private:
  struct Slot {
    std::uint32_t entry = 0;  // the contact's index + 1; 0: empty
    std::uint32_t hash = 0;
  };

  void grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (slot.entry == 0) continue;
      std::size_t at = slot.hash & mask;
      while (slots_[at].entry != 0) at = (at + 1) & mask;
      slots_[at] = slot;
    }
  }

  const std::vector<std::shared_ptr<Contacts>>& contacts_;
  std::vector<Slot> slots_;
  std::size_t size_ = 0;
};

// The person's name into `name`: last, middle and first name, each when
// present, with no separators.
void readFullName(const ABRecord& person, std::string& name) {
  name.clear();
  for (ABPropertyID part : {kABPersonLastNameProperty, kABPersonMiddleNameProperty, kABPersonFirstNameProperty}) {
    if (const std::string* value = person.value(part)) name += *value;
  }
}

// The access answer, handed from the platform's queue to the waiting caller.
struct AccessAnswer {
  std::mutex mutex;
  std::condition_variable condition;
  bool answered = false;  // guarded by mutex
  bool granted = false;   // guarded by mutex
};

}  // namespace

std::shared_ptr<KXAddressBookManager> KXAddressBookManager::defaultManager() {
  return std::make_shared<KXAddressBookManager>();
}

std::optional<std::string> KXAddressBookManager::formatPhoneNumber(const std::optional<std::string>& phone) {
  if (!phone || phone->empty()) return phone;
  return normalisedPhone(*phone);
}

std::optional<std::vector<std::shared_ptr<Contacts>>> KXAddressBookManager::queryAllAddressBookContacts() {
  auto addressBook = ABAddressBook::createWithOptions();

  // Access granted before is granted again without asking: the platform
  // would only answer yes on its own queue, and this thread wait for it.
  bool granted = ABAddressBook::getAuthorizationStatus() == ABAuthorizationStatus::Authorized;
  if (!granted) {
    // The platform answers on a queue of its own; this thread waits on the
    // condition, so the answer never needs the main run loop to arrive.
    auto answer = std::make_shared<AccessAnswer>();
    ABAddressBook::requestAccessWithCompletion(addressBook, [answer](bool granted) {
      std::lock_guard lock(answer->mutex);
      answer->granted = granted;
      answer->answered = true;
      answer->condition.notify_one();
    });
    std::unique_lock lock(answer->mutex);
    answer->condition.wait(lock, [&] { return answer->answered; });
    granted = answer->granted;
  }

  if (!granted) {
    makeOpenPermissionAlert();
    setIsUserGrantedAccessAddressBook(false);
    return std::nullopt;
  }
  setIsUserGrantedAccessAddressBook(true);

  std::vector<std::shared_ptr<Contacts>> contacts;
  if (!addressBook) return contacts;
  auto people = addressBook->copyArrayOfAllPeople();
  if (!people) return contacts;

  const std::size_t count = std::min(addressBook->getPersonCount(), people->size());
  // A contact is made per number, and many people have more than one: the
  // lists are made room for once, by the numbers, not grown past the people.
  std::size_t numbers = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (const ABMultiValue* phones = (*people)[i].phoneValue()) numbers += phones->count();
  }
  // As mergeContacts does, a number met again is left out; a table of the
  // numbers listed keeps a big book from comparing every number with every
  // other. Each name's collation key is made once, all in
  // one buffer, and serves every number of its person; the keys order as the
  // names compare, and equal names keep their order.
  contacts.reserve(numbers);
  ListedNumbers listed(contacts, numbers);
  struct Keyed {
    std::size_t offset;
    std::size_t length;
    std::size_t index;
    // The key's first eight bytes as one number (zeros past its end): two
    // keys whose first bytes differ are ordered by one comparison.
    std::uint64_t head;
  };
  std::string keys;
  std::vector<Keyed> order;
  order.reserve(numbers);
  std::string name;
  for (std::size_t i = 0; i < count; ++i) {
    const ABRecord& person = (*people)[i];
    const ABMultiValue* phones = person.phoneValue();
    if (!phones) continue;
    readFullName(person, name);
    if (name.empty()) continue;
    std::optional<Keyed> key;
    for (std::size_t j = 0; j < phones->count(); ++j) {
      const std::string& written = phones->copyValueAtIndex(j);
      if (written.empty()) continue;
      std::string phone = normalisedPhone(written);
      if (phone.empty() || listed.listOnce(phone, contacts.size())) continue;
      if (!key) {
        const std::size_t offset = keys.size();
        Text::appendChineseSortKey(name, keys);
        const std::size_t length = keys.size() - offset;
        std::uint64_t head = 0;
        for (std::size_t b = 0; b < 8; ++b) {
          head = head << 8 | (b < length ? static_cast<unsigned char>(keys[offset + b]) : 0u);
        }
        key = Keyed{offset, length, 0, head};
      }
      order.push_back({key->offset, key->length, contacts.size(), key->head});
      contacts.push_back(Contacts::contactsWithName(name, std::move(phone)));
    }
  }
  const std::string_view allKeys(keys);
  std::sort(order.begin(), order.end(), [&](const Keyed& a, const Keyed& b) {
    if (a.head != b.head) return a.head < b.head;
    const int compared = allKeys.substr(a.offset, a.length).compare(allKeys.substr(b.offset, b.length));
    return compared != 0 ? compared < 0 : a.index < b.index;
  });
  std::vector<std::shared_ptr<Contacts>> sorted;
  sorted.reserve(contacts.size());
  for (const Keyed& entry : order) sorted.push_back(std::move(contacts[entry.index]));
  contacts = std::move(sorted);
  return contacts;
}

bool KXAddressBookManager::isGrantedAccessAddressBook() const { return isUserGrantedAccessAddressBook(); }

bool KXAddressBookManager::isUserGrantedAccessAddressBook() const {
  return UserDefaults::standardUserDefaults()->boolForKey(UserDefaultKeys::kUserGrantedAccessAddressBook);
}

void KXAddressBookManager::setIsUserGrantedAccessAddressBook(bool granted) {
  auto defaults = UserDefaults::standardUserDefaults();
  defaults->setBool(granted, UserDefaultKeys::kUserGrantedAccessAddressBook);
  defaults->synchronize();
}

void KXAddressBookManager::mergeContacts(const std::shared_ptr<Contacts>& contact,
                                         std::vector<std::shared_ptr<Contacts>>& array) const {
  if (!contact) return;
  const bool known = std::any_of(array.begin(), array.end(),
                                 [&](const auto& existing) { return existing && existing->phone == contact->phone; });
  if (!known) array.push_back(contact);
}

void KXAddressBookManager::makeOpenPermissionAlert() const {
  UIAlertView::create(kPermissionAlertTitle, "", nullptr, std::string(kPermissionAlertButtonTitle))->show();
}

}  // namespace kelvo
