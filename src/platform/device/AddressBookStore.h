// The phone's contacts database and its privacy setting, standing in for the
// device: the people the host or a test puts there (addPerson, or a fixture
// list), whether the app may read them, and what the user answers when the
// system asks. sharedStore() is the process-wide instance that ABAddressBook
// handles read. Thread-safe (every member locks): access answers are decided
// on the platform's own queue.
#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/device/ABRecord.h"
#include "platform/foundation/Result.h"

namespace kelvo {

// The app's standing with the contacts privacy setting.
enum class ABAuthorizationStatus { NotDetermined, Restricted, Denied, Authorized };

// People kept in blocks of a fixed count rather than in one array: a big
// book is never one large allocation (which an allocator maps and unmaps
// apart at each load), and a person added never moves the others.
class ABRecordList {
 public:
  ABRecordList() = default;
  ABRecordList(const ABRecordList& other);
  ABRecordList& operator=(const ABRecordList&) = delete;
  ABRecordList(ABRecordList&&) noexcept = default;
  ABRecordList& operator=(ABRecordList&&) noexcept = default;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // Requires: index < size().
  ABRecord& operator[](std::size_t index) { return blocks_[index / kBlock][index % kBlock]; }
  const ABRecord& operator[](std::size_t index) const { return blocks_[index / kBlock][index % kBlock]; }
  // Requires: !empty().
  ABRecord& back() { return (*this)[size_ - 1]; }

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = ABRecord;
    using difference_type = std::ptrdiff_t;
    using pointer = const ABRecord*;
    using reference = const ABRecord&;

    const_iterator() = default;
    const_iterator(const ABRecordList* list, std::size_t index) : list_(list), index_(index) {}
    reference operator*() const { return (*list_)[index_]; }
    pointer operator->() const { return &(*list_)[index_]; }
    const_iterator& operator++() {
      ++index_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator was = *this;
      ++index_;
      return was;
    }
    bool operator==(const const_iterator&) const = default;

   private:
    const ABRecordList* list_ = nullptr;
    std::size_t index_ = 0;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size_}; }

  // A person with no names and no numbers, at the end.
  ABRecord& emplace_back();
  void push_back(ABRecord person) { emplace_back() = std::move(person); }
  // Requires: !empty().
  void pop_back();

 private:
  static constexpr std::size_t kBlock = 128;
  std::vector<std::unique_ptr<ABRecord[]>> blocks_;
  std::size_t size_ = 0;
};

// The store's people as they were when handed out, shared with the store
// instead of copied: the store never changes a list it has handed out (a
// later change makes it a list of its own), so a reader keeps a list that
// holds still however long it reads. A value; any thread.
class AddressBookPeople {
 public:
  AddressBookPeople() = default;
  explicit AddressBookPeople(std::shared_ptr<const ABRecordList> people) : people_(std::move(people)) {}

  std::size_t size() const { return people_ ? people_->size() : 0; }
  bool empty() const { return size() == 0; }
  // Requires: index < size().
  const ABRecord& operator[](std::size_t index) const { return (*people_)[index]; }
  ABRecordList::const_iterator begin() const { return people_ ? people_->begin() : ABRecordList::const_iterator(); }
  ABRecordList::const_iterator end() const { return people_ ? people_->end() : ABRecordList::const_iterator(); }

 private:
  std::shared_ptr<const ABRecordList> people_;
};

class AddressBookStore {
 public:
  static constexpr const char* kErrorDomain = "AddressBookStore";
  static constexpr long kMalformedListError = 1;

  static std::shared_ptr<AddressBookStore> sharedStore();
  AddressBookStore() = default;

  // The people in the order they were added (the address book's order).
  void addPerson(ABRecord person);
  void removeAllPeople();
  AddressBookPeople people() const;
  std::size_t personCount() const;

  // Replaces the people with those of a property list (XML or binary): an
  // array of dictionaries with optional texts "firstName", "middleName",
  // "lastName" and an optional array "phones" of {"label", "value"} texts.
  // A missing, damaged or mistyped list is an error and changes nothing.
  Result<void> loadPeopleFromFile(const std::string& path);

  // Replaces the people with those of a vCard 2.1 or 3.0 file: one person
  // per BEGIN:VCARD ... END:VCARD, the name parts from N (family; given;
  // additional) or, when N names nobody, FN as the given name, and every TEL
  // line as a phone labelled by its TYPE (CELL mobile, HOME, WORK, else
  // main) whose number is the value up to its first ";" (";ext=5" is no
  // part of it; a "tel:" address gives its number). Folded lines (a line
  // starting with a space or tab continues the one before) are joined and
  // the text escapes (\, \; \, \n) undone. The values of N, FN and TEL
  // are decoded as their parameters say: quoted-printable (a value ending
  // in "=" goes on on the next line), base64 (ENCODING=BASE64 or b), then
  // CHARSET (UTF-8 when none is named). A card with such a value that does
  // not decode (an unknown encoding or character set, bytes that are not
  // text in it) is left out with a line on the error stream; the others
  // load. A missing file, a card that never ends or a line outside any
  // card is an error and changes nothing.
  Result<void> loadPeopleFromVCardFile(const std::string& path);

  // NotDetermined until the first access request is answered.
  ABAuthorizationStatus authorizationStatus() const;
  void setAuthorizationStatus(ABAuthorizationStatus status);
  // What the user answers when asked (grants by default).
  void setUserAnswer(bool grants);
  // Whether the platform hands out address-book handles (true by default;
  // false stands for a device whose contacts database cannot be opened).
  bool handlesAvailable() const;
  void setHandlesAvailable(bool available);

  // Decides one access request: while NotDetermined the user is asked (the
  // status then follows the answer); Authorized grants; Denied and Restricted
  // refuse.
  bool answerAccessRequest();
  // How many times the user has been asked.
  int promptCountForTesting() const;

 private:
  mutable std::mutex mutex_;
  // Every field below is guarded by mutex_.
  // Shared with the lists handed out; copied before a change while any is.
  std::shared_ptr<ABRecordList> people_ = std::make_shared<ABRecordList>();
  ABAuthorizationStatus status_ = ABAuthorizationStatus::NotDetermined;
  bool userGrants_ = true;
  bool handlesAvailable_ = true;
  int prompts_ = 0;
};

}  // namespace kelvo
