/*
 * Tests how SearchHistoryHandler keeps search texts for each kind of search and when it writes
 * them to property-list files in the sandbox's documents folder. The fixture deletes each store's
 * file and makes each store forget what it had read, so every test starts with no stored history.
 * The helpers save a text through the handler, read back the handler's list as plain strings, post
 * the background notification, and read a store's file straight from disk. The tests cover these
 * cases: newest-first order with a limit of five, which kinds share a store, clearing, merging
 * with a file that has not been read yet, leaving unused files alone, an unreadable file, and a
 * null entry.
 */
#include "qa/history/SearchHistoryHandler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/foundation/Exception.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"
#include "platform/uikit/UIApplication.h"
#include "qa/history/CompositionHistoryService.h"
#include "qa/history/MathKonwledgeHistoryService.h"
#include "qa/history/NormalHistoryService.h"
#include "qa/history/SearchHistory.h"

namespace kelvo {
namespace {
namespace search_history_handler_test {

// Builds the file path from the documents folder, the store name and ".plist"; for example,
// "search_history_normal" gives "<documents>/search_history_normal.plist".
std::string file(const char* name) { return Sandbox::documentsPath() + "/" + name + ".plist"; }

// Copies each history's content in the order the handler returns it, so a whole list can be
// compared with one EXPECT_EQ.
std::vector<std::string> texts(const HistoryService::Histories& histories) {
  std::vector<std::string> result;
  for (const auto& history : histories) result.push_back(history->content);
  return result;
}

// A missing or unreadable file gives a default Value, so a comparison against an expected list
// fails instead of throwing.
Value stored(const char* name) {
  const auto list = PropertyList::readFile(file(name));
  return list.ok() ? *list : Value();
}

// The kind defaults to 0, which the tests show goes to the normal store.
void save(const SearchHistoryHandler& handler, const char* text, std::int64_t kind = 0) {
  handler.saveSearchHistory(SearchHistory::searchHistoryWithContent(text), kind);
}

// The tests expect stores to write pending histories to disk when this notification is posted, and
// not before.
void enterBackground() { NotificationCenter::defaultCenter()->post(UIApplicationDidEnterBackgroundNotification); }

// Each test starts from a fresh installation in a new process: no stored
// history, whatever an earlier test saved, and stores that have not read
// their files yet.
class SearchHistoryHandlerTest : public ::testing::Test {
 protected:
  // Removes the file before the store forgets its contents, so the store's next read finds no file
  // instead of what an earlier test saved.
  void SetUp() override {
    const std::shared_ptr<HistoryService> stores[] = {NormalHistoryService::getInstance(),
                                                      CompositionHistoryService::getInstance(),
                                                      MathKonwledgeHistoryService::getInstance()};
    for (const auto& store : stores) {
      std::filesystem::remove(store->filePath());
      store->forgetForTesting();
    }
  }
};

TEST_F(SearchHistoryHandlerTest, KeepsTheFiveNewestTextsOnceEachNewestFirst) {
  const SearchHistoryHandler handler;
  // Trace: after 一,二,三 the list is 三 二 一; saving 二 again moves it to the front (二 三 一) and adds no
  // duplicate; 四 and 五 follow, and 六 pushes 一 out as the sixth entry.
  for (const char* text : {"一", "二", "三", "二", "四", "五", "六"}) save(handler, text);
  EXPECT_EQ(texts(handler.getSearchHistorysWithType(0)), (std::vector<std::string>{"六", "五", "四", "二", "三"}));
  enterBackground();
  // The file holds the same five entries in the same newest-first order once the background post
  // has written them.
  EXPECT_EQ(stored("search_history_normal"), (Value{"六", "五", "四", "二", "三"}));
}

TEST_F(SearchHistoryHandlerTest, KindOneHasItsOwnStoreAndEveryOtherKindTheNormalOne) {
  const SearchHistoryHandler handler;
  save(handler, "作文", 1);
  save(handler, "题目", 0);
  save(handler, "知识", 2);
  // Kinds 0, 2 and -7 all land in the normal store, newest first, while kind 1 keeps its own list.
  save(handler, "其他", -7);
  // Compares the shared pointers themselves: the lookup for kind 1 returns the composition
  // singleton, not a copy.
  EXPECT_EQ(SearchHistoryHandler::historyServiceWithType(1), CompositionHistoryService::getInstance());
  EXPECT_EQ(texts(handler.getSearchHistorysWithType(1)), std::vector<std::string>{"作文"});
  EXPECT_EQ(texts(handler.getSearchHistorysWithType(0)), (std::vector<std::string>{"其他", "知识", "题目"}));
  // Kind 2 did not reach the math-knowledge store, even though that store exists.
  EXPECT_TRUE(MathKonwledgeHistoryService::getInstance()->getSearchHistorys().empty());
  enterBackground();
  EXPECT_EQ(stored("search_history_composition"), Value{"作文"});
}

TEST_F(SearchHistoryHandlerTest, ClearingWritesAnEmptyListAtOnce) {
  // The old file must exist first, so that the test can show clearing overwrites it.
  ASSERT_TRUE(PropertyList::writeFile(file("search_history_normal"), Value{"旧的"}).ok());
  const SearchHistoryHandler handler;
  handler.clearSearchHistorysWithType(0);
  // There is no background post here, so the empty array must already be on disk when the clear
  // call returns.
  EXPECT_EQ(stored("search_history_normal"), Value::array());
  EXPECT_TRUE(handler.getSearchHistorysWithType(0).empty());
}

TEST_F(SearchHistoryHandlerTest, ASaveBeforeAnyReadKeepsTheFilesEntriesBehindTheNewOne) {
  ASSERT_TRUE(PropertyList::writeFile(file("search_history_normal"), Value{"甲", "乙", "丙", "丁", "戊"}).ok());
  const SearchHistoryHandler handler;
  // The file has not been read yet, so this save still finds 丙 in it and moves it to the front: 丙
  // 甲 乙 丁 戊.
  save(handler, "丙");
  save(handler, "新");
  enterBackground();
  // Saving 新 then gives 新 丙 甲 乙 丁, and 戊 is dropped as the sixth entry.
  EXPECT_EQ(stored("search_history_normal"), (Value{"新", "丙", "甲", "乙", "丁"}));
  EXPECT_EQ(texts(handler.getSearchHistorysWithType(0)), (std::vector<std::string>{"新", "丙", "甲", "乙", "丁"}));
}

TEST_F(SearchHistoryHandlerTest, AStoreNeverUsedLeavesItsFileAlone) {
  ASSERT_TRUE(PropertyList::writeFile(file("search_history_composition"), Value{"旧的"}).ok());
  const SearchHistoryHandler handler;
  save(handler, "题目", 0);  // makes the normal store only
  (void)CompositionHistoryService::getInstance();
  enterBackground();
  EXPECT_EQ(stored("search_history_composition"), Value{"旧的"});
}

TEST_F(SearchHistoryHandlerTest, AnUnreadableFileGivesAnEmptyList) {
  // Truncated plist text, written as raw bytes, so the property-list reader fails on it.
  ASSERT_TRUE(Files::writeAtomically(file("search_history_normal"), std::string("<plist><array><strin")).ok());
  const SearchHistoryHandler handler;
  EXPECT_TRUE(handler.getSearchHistorysWithType(0).empty());
  // A save after the failed read starts from the empty list and does not resurrect the file's
  // partial contents.
  save(handler, "题");
  EXPECT_EQ(texts(handler.getSearchHistorysWithType(0)), std::vector<std::string>{"题"});
}

TEST_F(SearchHistoryHandlerTest, ANullEntryIsAProgrammingError) {
  const SearchHistoryHandler handler;
  try {
    // A null history is rejected with a kelvo Exception, which the test checks by its name and
    // reason, instead of being stored.
    handler.saveSearchHistory(nullptr, 0);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.name(), "nil object");
    EXPECT_EQ(e.reason(), "the parameter of history is nil");
  }
}

}  // namespace search_history_handler_test
}  // namespace
}  // namespace kelvo
