// The record manager's "ocrRECORDIDs" file: written whole at every
// background, read back by the next launch's manager, and a damaged or
// foreign file read as far as it makes sense.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "photosearch/record/QKOCRMessageManager.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/uikit/UIApplication.h"

namespace kelvo {
namespace {
namespace record_ids_file_test {

using Ids = std::vector<std::string>;

// Posting the did-enter-background notification on the default center is what makes the manager
// write its file, so every test here goes through that real path rather than writing the file
// itself.
void enterBackground() { NotificationCenter::defaultCenter()->post(UIApplicationDidEnterBackgroundNotification); }

TEST(RecordIDsFile, ListsWrittenAtBackgroundAreReadBackInOrder) {
  auto before = QKOCRMessageManager::createForTesting();
  before->setRecordIDsForTesting({"l-2", "l-1", "l-3"}, {"u-9", "u-1"});
  enterBackground();

  // The list order is checked as stored: local comes back as l-2, l-1, l-3, which is not sorted,
  // so the file must keep insertion order.
  const auto stored = PropertyList::readFile(QKOCRMessageManager::recordIDsFilePath());
  ASSERT_TRUE(stored.ok());
  EXPECT_EQ(*stored, (Value{{"local", {"l-2", "l-1", "l-3"}}, {"untreated", {"u-9", "u-1"}}}));

  // The first manager is released before the second is made, so the second sees only what the file
  // holds and not any state the first still has.
  before.reset();
  auto after = QKOCRMessageManager::createForTesting();
  EXPECT_EQ(after->localRecordIDsForTesting(), (Ids{"l-2", "l-1", "l-3"}));
  EXPECT_EQ(after->untreatedRecordIDsForTesting(), (Ids{"u-9", "u-1"}));
}

TEST(RecordIDsFile, EmptyListsAreWrittenToo) {
  const std::string path = QKOCRMessageManager::recordIDsFilePath();
  // The file is seeded with a non-empty "local" list. If a background with two empty lists skipped
  // the write, "old" would still be there and the later comparison would fail.
  ASSERT_TRUE(PropertyList::writeFile(path, Value{{"local", {"old"}}, {"untreated", Value::array()}}).ok());
  auto manager = QKOCRMessageManager::createForTesting();
  manager->setRecordIDsForTesting({}, {});
  enterBackground();
  const auto stored = PropertyList::readFile(path);
  ASSERT_TRUE(stored.ok());
  EXPECT_EQ(*stored, (Value{{"local", Value::array()}, {"untreated", Value::array()}}));
}

TEST(RecordIDsFile, ADamagedOrForeignFileGivesWhatItHoldsOfTextsAndIsReplacedAtBackground) {
  struct Row {
    const char* name;
    std::string bytes;  // the file as found; empty for none
    Ids local, untreated;
  };
  auto plist = [](const Value& value) {
    const auto bytes = PropertyList::write(value);
    return std::string(bytes->begin(), bytes->end());
  };
  // An empty byte string means no file at all, since the loop writes only non-empty bytes. A
  // missing key gives an empty list, entries that are not texts are dropped, and duplicates go.
  // For "an id in both lists", local {"a","a"} reads as {"a"} and untreated {"a","u"} reads as
  // {"u"}, because the id is kept in local only.
  const Row rows[] = {
      {"no file", "", {}, {}},
      {"not a property list", "garbage\x01\x02", {}, {}},
      {"a list cut short", plist(Value{{"local", {"a"}}}).substr(0, 60), {}, {}},
      {"an array at the top", plist(Value::array({"a", "b"})), {}, {}},
      {"lists of another kind", plist(Value{{"local", "a"}, {"untreated", {{"x", "y"}}}}), {}, {}},
      {"one key only", plist(Value{{"untreated", {"u"}}}), {}, {"u"}},
      {"entries that are not texts", plist(Value{{"local", {"a", 5, Value::array(), "b"}}, {"untreated", {true, "u"}}}),
       {"a", "b"}, {"u"}},
      // An id stands in one list only.
      {"an id in both lists", plist(Value{{"local", {"a", "a"}}, {"untreated", {"a", "u"}}}), {"a"}, {"u"}},
  };
  const std::string path = QKOCRMessageManager::recordIDsFilePath();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The file from the row before is removed first, so a row without bytes really starts with no
    // file.
    ASSERT_TRUE(Files::remove(path).ok());
    if (!row.bytes.empty()) {
      ASSERT_TRUE(Files::writeAtomically(path, row.bytes).ok());
    }
    auto manager = QKOCRMessageManager::createForTesting();
    EXPECT_EQ(manager->localRecordIDsForTesting(), row.local);
    EXPECT_EQ(manager->untreatedRecordIDsForTesting(), row.untreated);
    enterBackground();
    const auto stored = PropertyList::readFile(path);
    ASSERT_TRUE(stored.ok());
    // Whatever was found, the background replaces it with a well-formed dictionary whose two list
    // sizes match what the manager read, so no damaged content survives.
    ASSERT_TRUE(stored->is_object());
    EXPECT_EQ(stored->at("local").size(), row.local.size());
    EXPECT_EQ(stored->at("untreated").size(), row.untreated.size());
  }
}

}  // namespace record_ids_file_test
}  // namespace
}  // namespace kelvo
