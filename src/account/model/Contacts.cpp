#include "account/model/Contacts.h"

#include <mutex>
#include <utility>

#include "platform/foundation/ClassRegistry.h"

namespace kelvo {

void Contacts::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    ClassRegistry::define<Contacts>("Contacts")
        .property("name", &Contacts::name)
        .property("phone", &Contacts::phone);
  });
}

std::shared_ptr<Contacts> Contacts::contactsWithName(std::string name, std::string phone) {
  return std::make_shared<Contacts>(std::move(name), std::move(phone));
}

Contacts::Contacts(std::string name, std::string phone) : name(std::move(name)), phone(std::move(phone)) {}

void Contacts::setPhoneNumber(std::int64_t number) { phone = std::to_string(number); }

}  // namespace kelvo
