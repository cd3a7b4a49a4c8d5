/*
 * Tests the cache package record and the package list. A record's target falls back to its source,
 * while copy() writes the target in explicitly and builds its result through the overridable
 * makeEmpty(), so a subclass copy keeps its class but not its own fields. The list keeps insertion
 * order, answers nullptr past its end, can stop enumeration through a flag, and raises an "Invalid
 * Object" exception when a stored element is null.
 */
#include "web/cache/KXWebLocalCacheSource.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Exception.h"
#include "web/cache/KXWebLocalCacheSourceList.h"

namespace kelvo {
namespace {

// A record with no target set, version "3" and md5 "ABC".
std::shared_ptr<KXWebLocalCacheSource> makeSource(const std::string& url) {
  auto source = std::make_shared<KXWebLocalCacheSource>();
  source->setSourceURL(url);
  source->setVersion("3");
  source->setMd5("ABC");
  return source;
}

// A subclass with a field of its own, as the application makes.
class TaggedSource : public KXWebLocalCacheSource {
 public:
  std::string tag;

 protected:
  // Overriding makeEmpty makes copy() return a TaggedSource, into which only the base record's
  // fields are copied.
  std::shared_ptr<KXWebLocalCacheSource> makeEmpty() const override { return std::make_shared<TaggedSource>(); }
};

TEST(KXWebLocalCacheSource, TargetFallsBackToSourceAndTheCopyStoresIt) {
  auto source = makeSource("http://files.example.test/a.js");
  // With no target set, targetURL answers the source URL.
  EXPECT_EQ(source->targetURL(), "http://files.example.test/a.js");

  auto copied = source->copy();
  source->setSourceURL("http://files.example.test/changed.js");
  // The copy kept the old target after the source changed, so copy() stored the target itself
  // rather than relying on the fallback.
  EXPECT_EQ(copied->targetURL(), "http://files.example.test/a.js") << "the copy holds the target written in";
  EXPECT_EQ(copied->sourceURL(), "http://files.example.test/a.js");
  EXPECT_EQ(copied->version(), "3");
  EXPECT_EQ(copied->md5(), "ABC");
}

TEST(KXWebLocalCacheSource, CopyIsOfTheSameClassWithoutTheSubclassFields) {
  TaggedSource source;
  source.setSourceURL("http://files.example.test/a.js");
  source.setTargetURL("http://pages.example.test/a.js");
  source.tag = "kept out";
  auto copied = std::dynamic_pointer_cast<TaggedSource>(source.copy());
  ASSERT_NE(copied, nullptr);
  // The subclass field comes back empty in the copy.
  EXPECT_EQ(copied->tag, "");
  EXPECT_EQ(copied->targetURL(), "http://pages.example.test/a.js");
}

TEST(KXWebLocalCacheSourceList, KeepsOrderAndAnswersNothingPastTheEnd) {
  KXWebLocalCacheSourceList list;
  list.addSource(makeSource("http://files.example.test/1.js"));
  // A null pointer inside the array is skipped, so the list holds 3 entries, not 4, and index 2 is
  // 3.js.
  list.addSourceFromArray({makeSource("http://files.example.test/2.js"), nullptr,
                           makeSource("http://files.example.test/3.js")});
  ASSERT_EQ(list.count(), 3U);
  EXPECT_EQ(list.sourceAtIndex(2)->sourceURL(), "http://files.example.test/3.js");
  // An index past the end answers nullptr instead of throwing.
  EXPECT_EQ(list.sourceAtIndex(3), nullptr);

  std::vector<std::string> seen;
  list.enumerateSourcesUsingBlock([&](const auto& source, std::size_t index, bool& stop) {
    seen.push_back(std::to_string(index) + " " + source->sourceURL().value_or(""));
    // Setting stop at index 1 ends the walk after two entries.
    stop = index == 1;
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"0 http://files.example.test/1.js", "1 http://files.example.test/2.js"}));
}

TEST(KXWebLocalCacheSourceList, ElementThatIsNotAPackageRaisesInvalidObject) {
  KXWebLocalCacheSourceList list;
  list.addSource(makeSource("http://files.example.test/1.js"));
  // Unlike addSourceFromArray, addSource keeps a null element.
  list.addSource(nullptr);
  try {
    (void)list.sourceAtIndex(1);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.name(), "Invalid Object");
    EXPECT_EQ(e.reason(), "Object in KXWebLocalCacheSourceList is not KXWebLocalCacheSource!");
  }
  int calls = 0;
  // Enumeration hands over index 0, then throws when it reaches the null element at index 1.
  EXPECT_THROW(list.enumerateSourcesUsingBlock([&](const auto&, std::size_t, bool&) { ++calls; }), Exception);
  EXPECT_EQ(calls, 1) << "the package before the bad element was handed over";
}

}  // namespace
}  // namespace kelvo
