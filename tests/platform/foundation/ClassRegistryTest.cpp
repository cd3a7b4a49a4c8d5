#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Json.h"

namespace kelvo {
namespace {

class Profile : public KVCObject {
 public:
  std::string city;
  int level = 0;
  Value extra;
  // Any registered object; lets a test build a reference cycle.
  std::shared_ptr<KVCObject> owner;
};

class Person : public KVCObject {
 public:
  std::string name;
  std::int64_t uid = 0;
};

class User : public Person {
 public:
  int age = 0;
  long score = 0;
  unsigned coins = 0;
  double rating = 0;
  float ratio = 0;
  bool vip = false;
  Value raw;
  std::shared_ptr<Profile> profile;
  std::vector<std::shared_ptr<Profile>> history;

  const std::string& nickname() const { return nickname_; }
  void setNickname(const std::string& nickname) { setValueNotifying("nickname", nickname_, nickname); }
  std::string greeting() const { return "hi " + nickname_; }

 private:
  std::string nickname_;
};

void registerClasses() {
  ClassRegistry::define<Profile>("Profile")
      .property("city", &Profile::city)
      .property("level", &Profile::level)
      .property("extra", &Profile::extra)
      .property("owner", &Profile::owner);
  ClassRegistry::define<Person>("Person").property("name", &Person::name).property("uid", &Person::uid);
  ClassRegistry::define<User>("User")
      .superclass<Person>()
      .property("age", &User::age)
      .property("score", &User::score)
      .property("coins", &User::coins)
      .property("rating", &User::rating)
      .property("ratio", &User::ratio)
      .property("vip", &User::vip)
      .property("raw", &User::raw)
      .property("profile", &User::profile)
      .property("history", &User::history)
      .property("nickname", &User::nickname, &User::setNickname)
      .property("greeting", &User::greeting);
}

class ClassRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { registerClasses(); }

  std::shared_ptr<User> newUser() { return std::static_pointer_cast<User>(ClassRegistry::create("User")); }
};

TEST_F(ClassRegistryTest, CreatesRegisteredClassesByName) {
  std::shared_ptr<KVCObject> object = ClassRegistry::create("User");
  ASSERT_NE(object, nullptr);
  EXPECT_NE(dynamic_cast<User*>(object.get()), nullptr);
  EXPECT_EQ(object->className(), "User");
  EXPECT_EQ(ClassRegistry::create("Profile")->className(), "Profile");

  EXPECT_TRUE(ClassRegistry::isRegistered("Person"));
  EXPECT_FALSE(ClassRegistry::isRegistered("Teacher"));
  EXPECT_EQ(ClassRegistry::create("Teacher"), nullptr);
}

TEST_F(ClassRegistryTest, SetValueForKeyConvertsLikeThePlatform) {
  struct Row {
    const char* name;
    const char* key;
    Value input;
    Value expected;
  };
  const std::vector<Row> rows = {
      {"integer into string", "name", 12, "12"},
      {"integral double into string has no .0", "name", 12.0, "12"},
      {"fraction into string", "name", 3.5, "3.5"},
      {"bool into string", "name", true, "1"},
      {"null into string", "name", nullptr, ""},
      {"text into int", "age", "12", 12},
      {"leading number with blanks and sign", "age", "  -7 apples", -7},
      {"integer stops at the point", "age", "3.9", 3},
      {"no number is zero", "age", "abc", 0},
      {"null into int", "age", nullptr, 0},
      {"double into int truncates", "age", 41.9, 41},
      {"too large text clamps to int", "age", "99999999999", INT_MAX},
      {"array into int", "age", Value::array({1, 2}), 0},
      // 2^53 + 1 is not a double: the text must not go through one.
      {"int64 text keeps every digit", "uid", "9007199254740993", 9007199254740993LL},
      {"long from number", "score", -40, -40},
      {"text into double", "rating", "3.5", 3.5},
      {"leading fraction", "rating", ".5kg", 0.5},
      {"exponent", "rating", "1e3x", 1000.0},
      {"no number into double", "rating", "abc", 0.0},
      {"null into double", "rating", nullptr, 0.0},
      {"text into float", "ratio", "0.25", 0.25},
      {"unsigned from text", "coins", "300", 300u},
      {"negative into unsigned is zero", "coins", "-5", 0u},
      {"bool from true", "vip", "true", true},
      {"bool from YES", "vip", "YES", true},
      {"bool from 1", "vip", "1", true},
      {"bool from zero-padded digit", "vip", "007", true},
      {"bool from no", "vip", "no", false},
      {"bool from 0", "vip", "0", false},
      {"bool from false", "vip", "false", false},
      {"bool from number", "vip", 2, true},
      {"bool from null", "vip", nullptr, false},
      {"raw value kept", "raw", Value::parse(R"({"a":[1,"x"],"b":null})"), Value::parse(R"({"a":[1,"x"],"b":null})")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto user = newUser();
    // Start from a non-default value so that "null gives zero" is a real change.
    user->name = "before";
    user->age = 5;
    user->rating = 9;
    user->vip = true;
    ClassRegistry::setValueForKey(*user, row.key, row.input);
    EXPECT_EQ(ClassRegistry::valueForKey(*user, row.key), row.expected);
  }
}

TEST_F(ClassRegistryTest, FieldsReceiveTheConvertedValue) {
  auto user = newUser();
  ClassRegistry::setValueForKey(*user, "age", "12");
  ClassRegistry::setValueForKey(*user, "rating", "3.5");
  ClassRegistry::setValueForKey(*user, "name", 7);
  ClassRegistry::setValueForKey(*user, "nickname", "Kit");
  EXPECT_EQ(user->age, 12);
  EXPECT_DOUBLE_EQ(user->rating, 3.5);
  EXPECT_EQ(user->name, "7");
  EXPECT_EQ(user->nickname(), "Kit");
}

TEST_F(ClassRegistryTest, UnknownKeyRaisesUndefinedKeyException) {
  auto user = newUser();
  try {
    ClassRegistry::setValueForKey(*user, "shoeSize", 42);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.name(), "NSUnknownKeyException");
    EXPECT_EQ(e.reason(),
              "[<User> setValue:forUndefinedKey:]: this class is not key value coding-compliant for the key shoeSize.");
  }
  try {
    (void)ClassRegistry::valueForKey(*user, "shoeSize");
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.name(), kUndefinedKeyException);
    EXPECT_EQ(e.reason(),
              "[<User> valueForUndefinedKey:]: this class is not key value coding-compliant for the key shoeSize.");
  }
  // A read-only property has no setter.
  EXPECT_THROW(ClassRegistry::setValueForKey(*user, "greeting", "x"), Exception);
  // An unknown step of a key path raises too, naming the object it reached.
  user->profile = std::make_shared<Profile>();
  try {
    ClassRegistry::setValueForKeyPath(*user, "profile.street", "x");
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.name(), kUndefinedKeyException);
    EXPECT_NE(e.reason().find("[<Profile> setValue:forUndefinedKey:]"), std::string::npos) << e.reason();
  }
}

TEST_F(ClassRegistryTest, SubclassInheritsTheSuperclassProperties) {
  auto user = newUser();
  ClassRegistry::setValueForKey(*user, "name", "Ann");
  EXPECT_EQ(user->name, "Ann");

  std::vector<std::string> names = ClassRegistry::propertyNames("User");
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(names[0], "name");
  EXPECT_EQ(names[1], "uid");
  EXPECT_EQ(names[2], "age");
  EXPECT_EQ(ClassRegistry::propertyKind("User", "uid"), PropertyKind::Integer);

  // Inheritance goes one way only.
  EXPECT_EQ(ClassRegistry::propertyKind("Person", "age"), std::nullopt);
  auto person = ClassRegistry::create("Person");
  EXPECT_THROW(ClassRegistry::setValueForKey(*person, "age", 3), Exception);
}

// A C++ subclass nobody registered (a screen's own view, say) is still an
// instance of its registered base: it answers for the base's keys and can be
// observed through them, while naming its own type in errors.
class UnregisteredUser : public User {};

TEST_F(ClassRegistryTest, AnUnregisteredSubclassAnswersForItsRegisteredBase) {
  auto user = std::make_shared<UnregisteredUser>();
  EXPECT_EQ(user->className(), "");
  ClassRegistry::setValueForKey(*user, "name", "Bo");
  ClassRegistry::setValueForKey(*user, "age", 9);
  EXPECT_EQ(user->name, "Bo");
  EXPECT_EQ(ClassRegistry::valueForKey(*user, "age"), 9);

  std::vector<Value> heard;
  int observer = 0;
  ClassRegistry::addObserver(*user, &observer, "nickname", nullptr,
                             [&](const KeyValueChange& change) { heard.push_back(change.newValue); });
  user->setNickname("b");
  EXPECT_EQ(heard, (std::vector<Value>{"b"}));
  ClassRegistry::removeObserver(*user, &observer, "nickname");

  try {
    ClassRegistry::valueForKey(*user, "shoeSize");
    ADD_FAILURE() << "an unknown key must raise";
  } catch (const Exception& e) {
    EXPECT_EQ(e.name(), kUndefinedKeyException);
    EXPECT_NE(e.reason().find("UnregisteredUser"), std::string::npos) << e.reason();
  }
}

TEST_F(ClassRegistryTest, DescribesPropertyKindsAndElementClasses) {
  struct Row {
    const char* key;
    std::optional<PropertyKind> kind;
    const char* className;
  };
  const std::vector<Row> rows = {
      {"name", PropertyKind::String, ""},
      {"age", PropertyKind::Integer, ""},
      {"score", PropertyKind::Integer, ""},
      {"coins", PropertyKind::Unsigned, ""},
      {"rating", PropertyKind::Double, ""},
      {"ratio", PropertyKind::Double, ""},
      {"vip", PropertyKind::Bool, ""},
      {"raw", PropertyKind::Value, ""},
      {"profile", PropertyKind::Object, "Profile"},
      {"history", PropertyKind::ObjectArray, "Profile"},
      {"nickname", PropertyKind::String, ""},
      {"missing", std::nullopt, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    EXPECT_EQ(ClassRegistry::propertyKind("User", row.key), row.kind);
    EXPECT_EQ(ClassRegistry::propertyClassName("User", row.key), row.className);
  }
  // An element typed as any object names no class.
  EXPECT_EQ(ClassRegistry::propertyClassName("Profile", "owner"), "");
}

TEST_F(ClassRegistryTest, KeyPathsWalkObjectsArraysAndDictionaries) {
  auto user = newUser();
  // Through a null object: nothing is set, nothing is found.
  ClassRegistry::setValueForKeyPath(*user, "profile.city", "Wuhan");
  EXPECT_TRUE(ClassRegistry::valueForKeyPath(*user, "profile.city").is_null());

  user->profile = std::static_pointer_cast<Profile>(ClassRegistry::create("Profile"));
  ClassRegistry::setValueForKeyPath(*user, "profile.level", "4");
  EXPECT_EQ(user->profile->level, 4);
  EXPECT_EQ(ClassRegistry::valueForKeyPath(*user, "profile.level"), 4);

  // Into the dictionaries of a Value property.
  user->profile->extra = Value::parse(R"({"style":{"color":"red"}})");
  EXPECT_EQ(ClassRegistry::valueForKeyPath(*user, "profile.extra.style.color"), "red");
  ClassRegistry::setValueForKeyPath(*user, "profile.extra.style.size", 3);
  EXPECT_EQ(user->profile->extra, Value::parse(R"({"style":{"color":"red","size":3}})"));
  EXPECT_TRUE(ClassRegistry::valueForKeyPath(*user, "profile.extra.missing.color").is_null());
  ClassRegistry::setValueForKeyPath(*user, "profile.extra.missing.color", "blue");
  EXPECT_EQ(user->profile->extra, Value::parse(R"({"style":{"color":"red","size":3}})"));

  // Through an array of objects: every element.
  auto a = std::make_shared<Profile>();
  auto b = std::make_shared<Profile>();
  a->city = "Xi'an";
  b->city = "Hefei";
  ClassRegistry::setObjectsForKey(*user, "history", {a, b});
  EXPECT_EQ(ClassRegistry::valueForKeyPath(*user, "history.city"), Value::array({"Xi'an", "Hefei"}));
  ClassRegistry::setValueForKeyPath(*user, "history.level", 2);
  EXPECT_EQ(a->level, 2);
  EXPECT_EQ(b->level, 2);
}

TEST_F(ClassRegistryTest, ObjectPropertiesTakeOnlyTheirClass) {
  auto user = newUser();
  auto profile = std::make_shared<Profile>();
  ClassRegistry::setObjectForKey(*user, "profile", profile);
  EXPECT_EQ(user->profile, profile);
  EXPECT_EQ(ClassRegistry::objectForKey(*user, "profile"), profile);

  struct Row {
    const char* name;
    std::function<void()> act;
  };
  const std::vector<Row> rows = {
      {"object of another class",
       [&] { ClassRegistry::setObjectForKey(*user, "profile", std::make_shared<Person>()); }},
      {"array element of another class",
       [&] {
         ClassRegistry::setObjectsForKey(*user, "history", {profile, std::make_shared<Person>()});
       }},
      {"dictionary into an object property",
       [&] { ClassRegistry::setValueForKey(*user, "profile", Value::parse(R"({"city":"x"})")); }},
      {"object into a string property", [&] { ClassRegistry::setObjectForKey(*user, "name", profile); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    try {
      row.act();
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.name(), kInvalidArgumentException);
    }
    EXPECT_EQ(user->profile, profile);
    EXPECT_TRUE(user->history.empty());
  }

  // Null clears an object property.
  ClassRegistry::setValueForKey(*user, "profile", nullptr);
  EXPECT_EQ(user->profile, nullptr);
}

TEST_F(ClassRegistryTest, ObjectValuesAreDictionariesAndCyclesEndInNull) {
  auto user = newUser();
  user->profile = std::make_shared<Profile>();
  user->profile->city = "Wuhan";
  user->profile->owner = user;  // a cycle back to the user
  Value profile = ClassRegistry::valueForKey(*user, "profile");
  EXPECT_EQ(profile, Value::parse(R"({"city":"Wuhan","level":0,"extra":null,"owner":null})"));
  user->profile->owner.reset();
}

TEST_F(ClassRegistryTest, ObserversHearEachSetWithNewAndOldValues) {
  auto user = newUser();
  int observer = 0;
  int context = 0;
  std::vector<std::pair<Value, Value>> heard;
  ClassRegistry::addObserver(*user, &observer, "age", &context, [&](const KeyValueChange& change) {
    EXPECT_EQ(&change.object, user.get());
    EXPECT_EQ(change.key, "age");
    EXPECT_EQ(change.context, &context);
    heard.emplace_back(change.newValue, change.oldValue);
  });

  ClassRegistry::setValueForKey(*user, "age", "12");
  ClassRegistry::setValueForKeyPath(*user, "age", 13);
  ClassRegistry::setValueForKey(*user, "score", 1);  // another key: not heard
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0], std::make_pair(Value(12), Value(0)));
  EXPECT_EQ(heard[1], std::make_pair(Value(13), Value(12)));

  ClassRegistry::removeObserver(*user, &observer, "age", &context);
  ClassRegistry::setValueForKey(*user, "age", 14);
  EXPECT_EQ(heard.size(), 2u);

  try {
    ClassRegistry::removeObserver(*user, &observer, "age");
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.name(), kRangeException);
  }
}

TEST_F(ClassRegistryTest, ObserversHearTheClassOwnSetters) {
  auto user = newUser();
  int observer = 0;
  std::vector<std::pair<Value, Value>> heard;
  ClassRegistry::addObserver(*user, &observer, "nickname", nullptr, [&](const KeyValueChange& change) {
    heard.emplace_back(change.newValue, change.oldValue);
  });
  user->setNickname("Kit");
  user->setNickname("Kat");
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0], std::make_pair(Value("Kit"), Value("")));
  EXPECT_EQ(heard[1], std::make_pair(Value("Kat"), Value("Kit")));

  // A bare didChange reports no old value.
  user->didChangeValueForKey("nickname");
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[2], std::make_pair(Value("Kat"), Value()));
}

TEST_F(ClassRegistryTest, ObserverRemovedDuringANotificationIsNotCalled) {
  auto user = newUser();
  int first = 0;
  int second = 0;
  int third = 0;
  std::vector<std::string> calls;
  ClassRegistry::addObserver(*user, &first, "vip", nullptr, [&](const KeyValueChange&) {
    calls.push_back("first");
    ClassRegistry::removeObserver(*user, &second, "vip");
    ClassRegistry::removeObserver(*user, &first, "vip");
  });
  ClassRegistry::addObserver(*user, &second, "vip", nullptr, [&](const KeyValueChange&) { calls.push_back("second"); });
  ClassRegistry::addObserver(*user, &third, "vip", nullptr, [&](const KeyValueChange&) { calls.push_back("third"); });

  ClassRegistry::setValueForKey(*user, "vip", true);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
  ClassRegistry::setValueForKey(*user, "vip", false);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "third"}));
}

TEST_F(ClassRegistryTest, ObserverMayReleaseTheLastReference) {
  auto user = newUser();
  std::weak_ptr<User> weak = user;
  int observer = 0;
  int calls = 0;
  ClassRegistry::addObserver(*user, &observer, "age", nullptr, [&](const KeyValueChange&) {
    ++calls;
    user.reset();
  });
  // The object must still be alive for the observers after the first.
  ClassRegistry::addObserver(*user, &observer, "age", nullptr, [&](const KeyValueChange& change) {
    ++calls;
    EXPECT_EQ(ClassRegistry::valueForKey(change.object, "age"), 1);
  });
  User& object = *user;
  ClassRegistry::setValueForKey(object, "age", 1);
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(weak.expired());
}

TEST_F(ClassRegistryTest, AddingAnObserverForAnUnknownKeyRaises) {
  auto user = newUser();
  int observer = 0;
  EXPECT_THROW(ClassRegistry::addObserver(*user, &observer, "shoeSize", nullptr, [](const KeyValueChange&) {}),
               Exception);
}

}  // namespace
}  // namespace kelvo

namespace kelvo {
namespace {

class Draftish : public KVCObject {
 public:
  std::optional<std::string> title;
  std::optional<double> time;
};

TEST(ClassRegistry, OptionalPropertiesTellNullApartFromEmpty) {
  ClassRegistry::define<Draftish>("Draftish").property("title", &Draftish::title).property("time", &Draftish::time);
  Draftish draft;
  ClassRegistry::setValueForKey(draft, "title", Value(""));
  ClassRegistry::setValueForKey(draft, "time", Value(12));
  ASSERT_TRUE(draft.title.has_value());
  EXPECT_EQ(*draft.title, "");
  EXPECT_EQ(draft.time, 12.0);
  // A number into an optional text converts as for a plain text.
  ClassRegistry::setValueForKey(draft, "title", Value(7));
  EXPECT_EQ(draft.title, "7");
  ClassRegistry::setValueForKey(draft, "title", Value(nullptr));
  ClassRegistry::setValueForKey(draft, "time", Value(nullptr));
  EXPECT_FALSE(draft.title.has_value());
  EXPECT_FALSE(draft.time.has_value());
  EXPECT_TRUE(ClassRegistry::valueForKey(draft, "title").is_null());
  EXPECT_EQ(ClassRegistry::propertyKind("Draftish", "time"), PropertyKind::Double);
}

class Notice : public KVCObject {
 public:
  std::string text;
};

class UrgentNotice : public Notice {};

// Registration the launch leaves for later runs before the first lookup
// that misses answers, in the order given, once; a lookup that finds what
// it asks for, or one made off the main thread, runs nothing.
TEST(ClassRegistry, UnitsRegisteredLaterRunAtTheFirstMissOnTheMainThreadOnly) {
  std::vector<std::string> ran;
  ClassRegistry::define<Person>("Person").property("name", &Person::name);
  ClassRegistry::registerLater([&] {
    ran.push_back("notice");
    ClassRegistry::define<Notice>("Notice").property("text", &Notice::text);
  });
  ClassRegistry::registerLater([&] {
    ran.push_back("urgent");
    // Its superclass comes from the unit before it.
    ClassRegistry::define<UrgentNotice>("UrgentNotice").superclass<Notice>();
  });

  EXPECT_NE(ClassRegistry::create("Person"), nullptr);
  bool seenElsewhere = true;
  std::thread([&] { seenElsewhere = ClassRegistry::isRegistered("UrgentNotice"); }).join();
  EXPECT_FALSE(seenElsewhere);
  EXPECT_TRUE(ran.empty());

  // Found by the name of the later unit's class, with the earlier unit's
  // property through its superclass.
  auto urgent = ClassRegistry::create("UrgentNotice");
  ASSERT_NE(urgent, nullptr);
  ClassRegistry::setValueForKey(*urgent, "text", Value("fire drill"));
  EXPECT_EQ(static_cast<UrgentNotice&>(*urgent).text, "fire drill");
  EXPECT_EQ((std::vector<std::string>{"notice", "urgent"}), ran);

  EXPECT_EQ(ClassRegistry::create("NoSuchNotice"), nullptr);
  EXPECT_FALSE(ClassRegistry::completeDeferred());
  EXPECT_EQ(ran.size(), 2u);
}

// An object whose class waits in a later unit still knows its class name:
// a lookup by type misses and runs the unit too.
TEST(ClassRegistry, AnObjectOfALaterClassFindsItsName) {
  class Memo : public KVCObject {};
  ClassRegistry::registerLater([] { ClassRegistry::define<Memo>("Memo"); });
  Memo memo;
  EXPECT_EQ(memo.className(), "Memo");
}

}  // namespace
}  // namespace kelvo
