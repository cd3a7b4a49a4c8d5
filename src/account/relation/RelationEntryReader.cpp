#include "account/relation/RelationEntryReader.h"

#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "account/model/Contacts.h"
#include "account/model/User.h"
#include "account/model/UserGrade.h"
#include "account/model/UserRelation.h"
#include "foundation/data/DictionaryExtension.h"
#include "foundation/legacy/DataServiceTool.h"
#include "platform/foundation/Json.h"

namespace kelvo {
namespace {

std::string joined(const RelationEntryReader::ContactList& contacts, std::string Contacts::*field) {
  std::size_t length = 0;
  for (const auto& contact : contacts) {
    if (contact) length += ((*contact).*field).size() + 1;
  }
  std::string text;
  text.reserve(length);
  bool first = true;
  for (const auto& contact : contacts) {
    if (!contact) continue;
    if (!first) text += ",";
    text += (*contact).*field;
    first = false;
  }
  return text;
}

// Whether `key` holds a text (as stringFromJsonObject reads it), without
// copying it out.
bool hasText(const Value& entry, std::string_view key) {
  const Value* value = DataServiceTool::idFromJsonObject(entry, key);
  return value && value->is_string();
}

}  // namespace

std::int64_t RelationEntryReader::integerAt(const Value& json, const char* key) {
  return DictionaryExtension::integerForPath(json, key);
}

std::string RelationEntryReader::decimalTextAt(const Value& json, const char* key) {
  const Value* number = DataServiceTool::numberFromJsonObject(json, key);
  if (number && number->is_number_unsigned()) return std::to_string(number->get<std::uint64_t>());
  return std::to_string(integerAt(json, key));
}

std::shared_ptr<User> RelationEntryReader::userFromRelationEntry(const Value& entry) {
  auto user = std::make_shared<User>();
  if (auto userId = DataServiceTool::stringFromJsonObject(entry, "userId")) user->userId = *userId;
  if (auto name = DataServiceTool::stringFromJsonObject(entry, "name")) user->setUsername(*name);
  if (auto picUrl = DataServiceTool::stringFromJsonObject(entry, "picUrl")) user->headURL = *picUrl;
  if (auto title = DataServiceTool::stringFromJsonObject(entry, "title")) user->title = *title;
  // Every entry's user has a grade: without "lv" it is the grade of level 0,
  // so screens that show the level never meet a user without one.
  user->grade = std::make_shared<UserGrade>();
  user->grade->setLevel(integerAt(entry, "lv"));
  return user;
}

bool RelationEntryReader::hasAllRelationFields(const Value& entry) {
  return DataServiceTool::stringFromJsonObject(entry, "userId") && DataServiceTool::stringFromJsonObject(entry, "name") &&
         DataServiceTool::stringFromJsonObject(entry, "picUrl") &&
         DataServiceTool::stringFromJsonObject(entry, "title") && DataServiceTool::numberFromJsonObject(entry, "lv");
}

std::shared_ptr<User> RelationEntryReader::userFromAskingHelpEntry(const Value& entry) {
  auto user = userFromRelationEntry(entry);
  if (DataServiceTool::numberFromJsonObject(entry, "talletId")) user->talletId = decimalTextAt(entry, "talletId");
  user->masterType = integerAt(entry, "starType");
  user->relation = std::make_shared<UserRelation>();
  user->relation->isFollowing = true;
  user->isOnline = DataServiceTool::booleanFromJsonObject(entry, "isOnline");
  return user;
}

bool RelationEntryReader::hasRequiredAskingHelpFields(const Value& entry) {
  return DataServiceTool::stringFromJsonObject(entry, "userId") && DataServiceTool::numberFromJsonObject(entry, "lv") &&
         DataServiceTool::stringFromJsonObject(entry, "title") && DataServiceTool::stringFromJsonObject(entry, "name") &&
         DataServiceTool::numberFromJsonObject(entry, "starType");
}

RelationEntryReader::Users RelationEntryReader::friendsFromEntries(const Value& list, const ContactList& contacts) {
  Users friends;
  if (!list.is_array() || contacts.empty()) return friends;
  // The complete entries and their numbers; then, in one pass over the long
  // contact list, the first contact of each of those numbers.
  struct Entry {
    const Value* entry;
    std::string phone;
  };
  std::vector<Entry> complete;
  complete.reserve(list.size());
  std::unordered_map<std::string_view, const std::shared_ptr<Contacts>*> firstContact;
  firstContact.reserve(list.size());
  for (const Value& entry : list) {
    if (!hasText(entry, "userName") || !hasText(entry, "picUrl") || !hasText(entry, "userId") ||
        !DataServiceTool::numberFromJsonObject(entry, "following") ||
        !DataServiceTool::numberFromJsonObject(entry, "phoneNumber")) {
      continue;
    }
    complete.push_back({&entry, decimalTextAt(entry, "phoneNumber")});
  }
  for (const auto& entry : complete) firstContact.emplace(entry.phone, nullptr);
  for (const auto& contact : contacts) {
    if (!contact) continue;
    const auto found = firstContact.find(contact->phone);
    if (found != firstContact.end() && !found->second) found->second = &contact;
  }
  for (const auto& [entry, phone] : complete) {
    const std::shared_ptr<Contacts>* contact = firstContact.at(phone);
    if (!contact) continue;
    auto user = std::make_shared<User>();
    user->userId = DataServiceTool::stringFromJsonObject(*entry, "userId").value_or("");
    user->setUsername(DataServiceTool::stringFromJsonObject(*entry, "userName").value_or(""));
    user->headURL = DataServiceTool::stringFromJsonObject(*entry, "picUrl").value_or("");
    user->contactsMsg = *contact;
    user->relation = std::make_shared<UserRelation>();
    user->relation->isFollowing = DataServiceTool::booleanFromJsonObject(*entry, "following");
    friends.push_back(std::move(user));
  }
  return friends;
}

std::string RelationEntryReader::joinedPhones(const ContactList& contacts) { return joined(contacts, &Contacts::phone); }

std::string RelationEntryReader::joinedNames(const ContactList& contacts) { return joined(contacts, &Contacts::name); }

}  // namespace kelvo
