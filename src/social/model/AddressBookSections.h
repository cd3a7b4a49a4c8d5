// The two lists of the address-book tab. Section 0: the contacts who already
// have an account, as the server's replies name them, in reply order,
// gathered over every reply and never cleared, never the user himself.
// Section 1: every other contact of the book, in book order, each with its
// tick, rebuilt from the book after each reply. A user stands for the
// contact whose phone number he carries. Held by the tab; main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace kelvo {

class Contacts;
class SelectContacts;
class User;

class AddressBookSections {
 public:
  using ContactList = std::vector<std::shared_ptr<Contacts>>;
  using Users = std::vector<std::shared_ptr<User>>;

  // The contacts as read from the phone, less the one with `ownPhone` (the
  // user's own number is nobody to invite; "" removes none).
  void setContacts(ContactList contacts, const std::string& ownPhone);
  const ContactList& contacts() const { return contacts_; }

  // A reply's users join section 0, less the null ones and those for whom
  // `isMyself` answers true; then section 1 is rebuilt.
  void addUsers(const Users& users, const std::function<bool(const User&)>& isMyself);
  // Section 1 anew: one unticked entry per contact, in book order, whose
  // number no user of section 0 carries.
  void rebuildOthers();

  const Users& users() const { return users_; }
  const std::vector<std::shared_ptr<SelectContacts>>& others() const { return others_; }

 private:
  ContactList contacts_;
  Users users_;
  std::vector<std::shared_ptr<SelectContacts>> others_;
  // The numbers the users of section 0 carry.
  std::unordered_set<std::string> matchedPhones_;
};

}  // namespace kelvo
