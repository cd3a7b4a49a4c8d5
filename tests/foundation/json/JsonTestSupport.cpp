#include "json/JsonTestSupport.h"

#include <gtest/gtest.h>

#include "foundation/data/DecryptPlist.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/PropertyList.h"
#include "support/TestSandbox.h"

namespace kelvo::testing {

void registerJsonTestModels() {
  ClassRegistry::define<TGrade>("TGrade").property("level", &TGrade::level);
  ClassRegistry::define<TUser>("TUser")
      .property("name", &TUser::name)
      .property("level", &TUser::level)
      .property("vip", &TUser::vip)
      .property("score", &TUser::score)
      .property("tags", &TUser::tags)
      .property("grade", &TUser::grade)
      .property("friends", &TUser::friends);
  ClassRegistry::define<TShape>("TShape").property("label", &TShape::label).property("sides", &TShape::sides);
  ClassRegistry::define<TCircle>("TCircle").superclass<TShape>();
  ClassRegistry::define<TSquare>("TSquare").superclass<TShape>();
}

namespace {

Value describeObject(const KVCObject& object) {
  const std::string className = object.className();
  Value out = {{"@class", className}};
  std::shared_ptr<KVCObject> fresh = ClassRegistry::create(className);
  for (const std::string& key : ClassRegistry::propertyNames(className)) {
    switch (*ClassRegistry::propertyKind(className, key)) {
      case PropertyKind::Object:
        if (auto child = ClassRegistry::objectForKey(object, key)) out[key] = describeObject(*child);
        break;
      case PropertyKind::ObjectArray: {
        ObjectArray children = ClassRegistry::objectsForKey(object, key);
        if (children.empty()) break;
        Value array = Value::array();
        for (const auto& child : children) array.push_back(child ? describeObject(*child) : Value());
        out[key] = std::move(array);
        break;
      }
      default: {
        Value now = ClassRegistry::valueForKey(object, key);
        if (!fresh || now != ClassRegistry::valueForKey(*fresh, key)) out[key] = std::move(now);
        break;
      }
    }
  }
  return out;
}

}  // namespace

Value describe(const JsonMappedValue& value) {
  switch (value.kind()) {
    case JsonMappedValue::Kind::Nothing:
      return nullptr;
    case JsonMappedValue::Kind::Json:
      return *value.json();
    case JsonMappedValue::Kind::Object:
      return describeObject(*value.object());
    case JsonMappedValue::Kind::Array: {
      Value array = Value::array();
      for (const JsonMappedValue& element : value.elements()) array.push_back(describe(element));
      return array;
    }
    case JsonMappedValue::Kind::Dictionary: {
      Value entries = Value::object();
      for (const auto& [key, entry] : value.entries()) entries[key] = describe(entry);
      return {{"@dictionary", std::move(entries)}};
    }
  }
  return nullptr;
}

std::string writeScrambledList(const std::string& name, const Value& list) {
  const std::string path = sandboxRoot() + "/" + name + ".plist";
  auto serialised = PropertyList::write(list, PropertyList::Format::Binary);
  EXPECT_TRUE(serialised.ok());
  auto scrambled = DecryptPlist::encrypt(*serialised);
  EXPECT_TRUE(scrambled.ok());
  EXPECT_TRUE(Files::writeAtomically(path, *scrambled).ok());
  return path;
}

}  // namespace kelvo::testing
