// Reads the entries of the relation replies into users, for both request
// generations: relation list entries (fans, followed users), asking-help
// entries and address-book friend entries, and joins contact lists into
// the texts the address-book requests send. Fields are read with type
// checks: a text field holding a number, or a number field holding text,
// counts as absent. Class operations only; main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

namespace kelvo {

class Contacts;
class User;

class RelationEntryReader {
 public:
  using Users = std::vector<std::shared_ptr<User>>;
  using ContactList = std::vector<std::shared_ptr<Contacts>>;

  RelationEntryReader() = delete;

  // A user of "userId", "name", "picUrl", "title" and a grade of level
  // "lv"; absent texts stay empty, an absent "lv" gives a grade of level 0.
  static std::shared_ptr<User> userFromRelationEntry(const Value& entry);
  // Whether all five fields of a relation list entry are present.
  static bool hasAllRelationFields(const Value& entry);

  // As a relation list entry, plus "talletId" (its decimal text, only when
  // present), the expert type "starType", "isOnline" (false when absent)
  // and a relation I follow; a missing "picUrl" gives an empty avatar.
  static std::shared_ptr<User> userFromAskingHelpEntry(const Value& entry);
  // Whether "userId", "lv", "title", "name" and "starType" are present.
  static bool hasRequiredAskingHelpFields(const Value& entry);

  // The users of the friend entries of `list` in order: an entry with the
  // texts "userName", "picUrl", "userId" and the numbers "following" and
  // "phoneNumber" whose number equals the phone of a contact (the first one
  // in list order) becomes a user carrying that contact; the others are left
  // out. Empty for an empty contact list or a list that is not an array.
  static Users friendsFromEntries(const Value& list, const ContactList& contacts);

  // The contacts' phones (names) in list order joined by ","; "" for none.
  // Null entries are skipped.
  static std::string joinedPhones(const ContactList& contacts);
  static std::string joinedNames(const ContactList& contacts);

  // The number at `key` of `json` as an integer (true is 1, a fraction cut
  // toward zero, out-of-range reals saturated); 0 when there is none.
  static std::int64_t integerAt(const Value& json, const char* key);
  // Its decimal text.
  static std::string decimalTextAt(const Value& json, const char* key);
};

}  // namespace kelvo
