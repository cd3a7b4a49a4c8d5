#include "account/model/Contacts.h"

#include <gtest/gtest.h>

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Json.h"

namespace kelvo {
namespace {

TEST(Contacts, APhoneGivenAsANumberIsStoredAsItsDigits) {
  Contacts contact;
  contact.setPhoneNumber(13800138000);
  EXPECT_EQ(contact.phone, "13800138000");

  // The mapper hands a reply's number to the text property the same way.
  Contacts::registerClass();
  Contacts mapped;
  ClassRegistry::setValueForKey(mapped, "phone", Value(15900001111));
  EXPECT_EQ(mapped.phone, "15900001111");
}

}  // namespace
}  // namespace kelvo
