#include "platform/foundation/NSKeyedArchiver.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"

namespace kelvo {
namespace {
namespace ns_keyed_archiver_test {

// A small archivable record with a nested one.
class ArchivedNote : public KVCObject, public NSCoding {
 public:
  static void registerClass() {
    static const bool once = [] {
      ClassRegistry::define<ArchivedNote>("ArchivedNote").property("title", &ArchivedNote::title);
      return true;
    }();
    (void)once;
  }
  void encodeWithCoder(NSKeyedArchiver& coder) const override {
    coder.encodeString(title, "keyTitle");
    coder.encodeInteger(count, "keyCount");
    coder.encodeDate(written, "keyWritten");
    coder.encodeObject(reply, "keyReply");
  }
  void initWithCoder(NSKeyedUnarchiver& coder) override {
    title = coder.decodeString("keyTitle").value_or("");
    count = coder.decodeInteger("keyCount");
    written = coder.decodeDate("keyWritten");
    reply = std::dynamic_pointer_cast<ArchivedNote>(coder.decodeObject("keyReply"));
  }

  std::string title;
  std::int64_t count = 0;
  std::optional<double> written;
  std::shared_ptr<ArchivedNote> reply;
};

std::string scratch(const std::string& name) { return Sandbox::tmpPath() + "/" + name; }

std::shared_ptr<ArchivedNote> note(const std::string& title, std::int64_t count, std::optional<double> written) {
  auto n = std::make_shared<ArchivedNote>();
  n->title = title;
  n->count = count;
  n->written = written;
  return n;
}

TEST(NSKeyedArchiver, ObjectsComeBackByClassNameWithTheirKeysAndPlistDates) {
  ArchivedNote::registerClass();
  auto first = note("兑换", 3, 1700000000.0);
  first->reply = note("回复", 1, std::nullopt);
  const std::string path = scratch("notes.archive");
  ASSERT_TRUE(NSKeyedArchiver::archiveRootObjects({first, note("", 0, std::nullopt)}, "keyNotes", path).ok());

  // The documented form: the root, the top, objects named by class with the
  // keys they encoded, dates as property-list dates (whole seconds).
  auto root = PropertyList::readFile(path);
  ASSERT_TRUE(root.ok());
  EXPECT_EQ((*root)["$archiver"], "KelvoKeyedArchiver");
  const Value& stored = (*root)["$top"]["keyNotes"][0];
  EXPECT_EQ(stored["$class"], "ArchivedNote");
  EXPECT_EQ(stored["keyTitle"], "兑换");
  EXPECT_TRUE(PropertyList::isDate(stored["keyWritten"]));
  EXPECT_EQ(stored["keyReply"]["$class"], "ArchivedNote");
  EXPECT_FALSE(stored["keyReply"].contains("keyWritten"));

  auto unarchiver = NSKeyedUnarchiver::unarchiverWithFile(path);
  ASSERT_TRUE(unarchiver.ok());
  const auto objects = unarchiver->decodeObjects("keyNotes");
  ASSERT_TRUE(objects);
  ASSERT_EQ(objects->size(), 2u);
  auto back = std::dynamic_pointer_cast<ArchivedNote>((*objects)[0]);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->title, "兑换");
  EXPECT_EQ(back->count, 3);
  EXPECT_EQ(back->written, 1700000000.0);
  ASSERT_NE(back->reply, nullptr);
  EXPECT_EQ(back->reply->title, "回复");
  EXPECT_FALSE(back->reply->written);
  EXPECT_FALSE(unarchiver->decodeObjects("keyOther"));
}

TEST(NSKeyedArchiver, DamagedOrForeignFilesAreErrorsAndUnknownClassesReadAsNull) {
  ArchivedNote::registerClass();
  struct Row {
    const char* name;
    std::optional<std::string> content;  // nullopt: no file
    bool opens;
  };
  const Row rows[] = {
      {"missing", std::nullopt, false},
      {"truncated", std::string("<?xml version=\"1.0\"?><plist><dict><key>$top"), false},
      {"a plist of another kind", std::string("<plist><array/></plist>"), false},
      {"an unknown class", std::string("<plist><dict><key>$archiver</key><string>KelvoKeyedArchiver</string>"
                                       "<key>$top</key><dict><key>k</key><array><dict><key>$class</key>"
                                       "<string>NoSuchClass</string></dict></array></dict></dict></plist>"),
       true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::string path = scratch("damaged.archive");
    (void)Files::remove(path);
    if (r.content) {
      ASSERT_TRUE(Files::writeAtomically(path, *r.content).ok());
    }
    auto unarchiver = NSKeyedUnarchiver::unarchiverWithFile(path);
    ASSERT_EQ(unarchiver.ok(), r.opens);
    if (r.opens) {
      const auto objects = unarchiver->decodeObjects("k");
      ASSERT_TRUE(objects);
      ASSERT_EQ(objects->size(), 1u);
      EXPECT_EQ((*objects)[0], nullptr);
    }
  }
}

}  // namespace ns_keyed_archiver_test
}  // namespace
}  // namespace kelvo
