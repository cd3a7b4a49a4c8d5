/*
 * Exercises DemoStore through its public calls. It covers opening over a folder of starting JSON
 * files, at a file path or the empty path, and checks what survives a reopen, how bad data or a
 * foreign file fails, and how ids are handed out. It also checks how where() and newest() select
 * and order records, and how files, follow relations, holds, file modes and an older run's store
 * behave. dataFolder() writes the starting files, opened() opens a store and turns an error into a
 * test failure, and ids() reduces records to their key texts for comparison.
 */
#include "DemoStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/stat.h>

#include <set>
#include <stdexcept>
#include <string>
#include <thread>

#include "DemoService.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "support/TestSandbox.h"

namespace kelvo::demo {
namespace {

// A data folder of the sandbox holding `files` (name → text).
std::string dataFolder(const std::vector<std::pair<std::string, std::string>>& files) {
  // Every call writes into the same starting-data folder and never clears it, so files from an
  // earlier call in the same test stay beside the new ones.
  const std::string folder = testing::sandboxRoot() + "/starting-data";
  EXPECT_TRUE(Files::createDirectory(folder).ok());
  for (const auto& [name, text] : files) EXPECT_TRUE(Files::writeAtomically(folder + "/" + name, text).ok());
  return folder;
}

// A failed open is recorded with its description and returns null, so callers check the pointer
// with ASSERT_TRUE before use.
std::unique_ptr<DemoStore> opened(const std::string& path, const std::string& data) {
  auto store = DemoStore::open(path, data);
  EXPECT_TRUE(store.ok()) << (store.ok() ? "" : store.error().description);
  return store.ok() ? std::move(*store) : nullptr;
}

std::vector<std::string> ids(const std::vector<Value>& records) {
  std::vector<std::string> result;
  // keyOf gives text and number ids the same key text. A number id 5 comes out as "5", as the
  // mended-data check expects.
  for (const auto& record : records) result.push_back(DemoStore::keyOf(record["id"]));
  return result;
}

TEST(DemoStore, KeepsWhatWasPostedAcrossAReopenAndFillsOnlyANewStore) {
  const std::string data = dataFolder({{"a.json", R"({"question": [{"id": "7", "content": "at the start"}]})"}});
  const std::string path = testing::sandboxRoot() + "/DemoService/store.sqlite";
  {
    auto store = opened(path, data);
    ASSERT_TRUE(store);
    // The record goes under whatever key nextId gives, while ids() reports its own "id" of "8".
    // Replacing "7" keeps it first, so the reopened list is "7" then "8".
    store->put("question", store->nextId("question"), {{"id", "8"}, {"content", "posted"}});
    store->put("question", "7", {{"id", "7"}, {"content", "edited"}});
  }
  // The data changes on disk; the store opened again keeps its own data.
  ASSERT_TRUE(Files::writeAtomically(data + "/a.json", std::string(R"({"question": [{"id": "9"}]})")).ok());
  // This path was already filled, so the rewritten a.json with "9" is not read in again.
  auto reopened = opened(path, data);
  ASSERT_TRUE(reopened);
  EXPECT_EQ(ids(reopened->list("question")), (std::vector<std::string>{"7", "8"}));
  EXPECT_EQ(reopened->get("question", "7")->value("content", ""), "edited");
  EXPECT_FALSE(reopened->get("question", "9"));
  // A store at a new path (a fresh sandbox) starts from the starting data as it now is.
  auto fresh = opened(testing::sandboxRoot() + "/other/store.sqlite", data);
  ASSERT_TRUE(fresh);
  EXPECT_EQ(ids(fresh->list("question")), (std::vector<std::string>{"9"}));
}

TEST(DemoStore, ABadStartingDataFileIsAnErrorNamingItAndTheNextOpenFillsAgain) {
  const std::string path = testing::sandboxRoot() + "/store.sqlite";
  struct Row {
    const char* name;
    const char* text;
    const char* said;
  } rows[] = {
      {"not JSON", "{\"question\": [", "not JSON"},
      {"not an object", "[1, 2]", "not an object"},
      {"kind not an array", R"({"question": {"id": "1"}})", "not an array"},
      {"record without id", R"({"question": [{"content": "x"}]})", "no text or number id"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string data =
        dataFolder({{"a.json", R"({"user": [{"id": 1}]})"}, {"b.json", row.text}});
    // Every row opens at the same path. a.json is valid, so the error has to come from b.json,
    // naming its full path and the reason.
    auto store = DemoStore::open(path, data);
    ASSERT_FALSE(store.ok());
    EXPECT_EQ(store.error().code, DemoStore::kStartingDataError);
    EXPECT_NE(store.error().description.find(data + "/b.json"), std::string::npos) << store.error().description;
    EXPECT_NE(store.error().description.find(row.said), std::string::npos) << store.error().description;
  }
  // Mended, the starting data goes in whole: nothing of a failed attempt stays.
  const std::string data = dataFolder({{"b.json", R"({"question": [{"id": 5}]})"}});
  auto store = opened(path, data);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->list("user").size(), 1u);
  EXPECT_EQ(ids(store->list("question")), (std::vector<std::string>{"5"}));
}

TEST(DemoStore, AFileThatIsNotAStoreIsAnErrorAndStaysAsItWas) {
  const std::string path = testing::sandboxRoot() + "/store.sqlite";
  const std::string text = "some notes, not a database, long enough to be read as a header ......";
  ASSERT_TRUE(Files::writeAtomically(path, text).ok());
  // The file sits where the store would be, and the store is opened with no starting data. The
  // open must fail with kOpenError and name the path, and the last check shows the failed open
  // left the file's text unchanged.
  auto store = DemoStore::open(path, "");
  ASSERT_FALSE(store.ok());
  EXPECT_EQ(store.error().code, DemoStore::kOpenError);
  EXPECT_NE(store.error().description.find(path), std::string::npos) << store.error().description;
  EXPECT_EQ(*Files::readText(path), text);
}

TEST(DemoStore, FreshIdsStayAboveEveryStartingMadeOrRemovedOne) {
  const std::string data = dataFolder({{"a.json", R"({"answer": [{"id": 9001}, {"id": "Q77"}, {"id": "12"}]})"}});
  auto store = opened("", data);
  ASSERT_TRUE(store);
  // The starting ids are 9001, "Q77" and "12", so counting starts from 9001. This call takes 9002
  // and the next takes 9003. Removing 9003 does not return it, so the third call gives 9004.
  EXPECT_EQ(store->nextId("answer"), "9002");
  const std::string made = store->nextId("answer");
  store->put("answer", made, {{"id", made}});
  EXPECT_TRUE(store->remove("answer", made));
  // Removing a key that is already gone reports false.
  EXPECT_FALSE(store->remove("answer", made));
  EXPECT_EQ(store->nextId("answer"), "9004");
  // Each kind counts on its own.
  EXPECT_EQ(store->nextId("question"), "1");
}

TEST(DemoStore, WhereComparesScalarsAsTextAndAReplacedRecordKeepsItsPlace) {
  auto store = opened("", "");
  ASSERT_TRUE(store);
  // questionId is stored as number 7001, text "7001", text "70010", and an object holding "7001".
  store->put("answer", "1", {{"id", "1"}, {"questionId", 7001}});
  store->put("answer", "2", {{"id", "2"}, {"questionId", "7001"}});
  store->put("answer", "3", {{"id", "3"}, {"questionId", "70010"}});
  store->put("answer", "4", {{"id", "4"}, {"questionId", {{"id", "7001"}}}});
  // Record 1 is put again, replaced in its first place.
  store->put("answer", "1", {{"id", "1"}, {"questionId", "7001"}, {"edited", true}});
  // Number and text with the same digits match either way. "70010" does not match, and the object
  // is no scalar, so it never does. Record 1 stays ahead of record 2.
  EXPECT_EQ(ids(store->where("answer", "questionId", "7001")), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(ids(store->where("answer", "questionId", 7001)), (std::vector<std::string>{"1", "2"}));
  // A kind with no records gives an empty list.
  EXPECT_TRUE(store->where("question", "questionId", "7001").empty());
}

TEST(DemoStore, KeepsPostedFilesByteForByte) {
  const std::string path = testing::sandboxRoot() + "/store.sqlite";
  // The explicit length keeps the bytes after the zero byte, where a plain C-string constructor
  // would stop.
  const std::string bytes("\xff\xd8\xff\x00\x01 voice", 10);
  // The first store is a temporary that is gone at the end of this statement, so the second open
  // reads the file back.
  opened(path, "")->putFile("voice-1.mp3", {"audio/mp3", bytes});
  auto store = opened(path, "");
  const auto file = store->file("voice-1.mp3");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->data, bytes);
  EXPECT_EQ(file->contentType, "audio/mp3");
  // A name never put gives nothing.
  EXPECT_FALSE(store->file("voice-2.mp3"));
}

// The shipped data holds together: every answer, supplement, follow-up and
// reply hangs off a question of the starting data, and every answer a follow-up names
// is there, so every question the demo lists opens.
TEST(DemoStore, RelationsStartFromTheUsersFollowingAndAreKeptAcrossAReopen) {
  const std::string data = dataFolder({{"users.json", R"({"user": [{"id": "1", "following": ["2", "1", "3"]},
    {"id": "2", "following": ["1"]}, {"id": "3"}]})"}});
  const std::string path = testing::sandboxRoot() + "/store.sqlite";
  using Ids = std::vector<std::string>;
  {
    auto store = opened(path, data);
    ASSERT_TRUE(store);
    // No one is his own follower, not even by the starting data.
    EXPECT_EQ(store->following("1"), (Ids{"2", "3"}));
    EXPECT_EQ(store->followers("1"), Ids{"2"});
    // Following oneself is refused. A repeated follow or unfollow of the same pair reports false.
    EXPECT_FALSE(store->follow("3", "3"));
    EXPECT_TRUE(store->follow("3", "1"));
    EXPECT_FALSE(store->follow("3", "1"));
    EXPECT_TRUE(store->unfollow("1", "2"));
    EXPECT_FALSE(store->unfollow("1", "2"));
  }
  // The users' arrays are read once: what was followed and unfollowed stays.
  auto reopened = opened(path, data);
  ASSERT_TRUE(reopened);
  // After the reopen, 1→2 stays gone and 3→1 stays, so the starting arrays were not read again.
  // User 1 follows only 3 and is followed by 2 and 3.
  EXPECT_EQ(reopened->following("1"), Ids{"3"});
  EXPECT_EQ(reopened->followers("1"), (Ids{"2", "3"}));
  EXPECT_EQ(reopened->following("3"), Ids{"1"});
  EXPECT_EQ(reopened->followers("3"), Ids{"1"});
}

TEST(DemoStore, TheShippedStartingDataHoldsTogether) {
  auto store = opened("", KELVO_DEMO_STARTING_DATA);
  ASSERT_TRUE(store);
  std::set<std::string> questions;
  for (const auto& question : store->list("question")) questions.insert(DemoStore::keyOf(question["id"]));
  ASSERT_FALSE(questions.empty());
  for (const char* kind : {"answer", "supplement", "followup", "reply"}) {
    for (const auto& record : store->list(kind)) {
      SCOPED_TRACE(std::string(kind) + " " + record.dump());
      // A record without questionId reads as the empty text, which the set of question keys should
      // not hold.
      EXPECT_TRUE(questions.count(record.value("questionId", "")));
      if (record.contains("answerId")) {
        EXPECT_TRUE(store->get("answer", record.value("answerId", "")));
      }
    }
  }
  // Every question's grade and course are of the asking screen's catalogue.
  for (const auto& question : store->list("question")) {
    SCOPED_TRACE(question.dump());
    // A missing grade or course reads as 0 and so fails the lower bound.
    EXPECT_GE(question.value("grade", 0), 1);
    EXPECT_LE(question.value("grade", 0), 7);
    EXPECT_GE(question.value("course", 0), 1);
    EXPECT_LE(question.value("course", 0), 9);
  }
}

TEST(DemoStore, TwoStoresOnOneFileLoseNoWrite) {
  // Two hosts on one sandbox: each asks in turn, taking a fresh id and
  // writing under a hold, as the routes do.
  const std::string path = testing::sandboxRoot() + "/DemoService/store.sqlite";
  auto first = opened(path, "");
  auto second = opened(path, "");
  ASSERT_TRUE(first && second);
  constexpr int kEach = 150;
  const auto ask = [](DemoStore& store, const std::string& host) {
    for (int i = 0; i < kEach; ++i) {
      // The hold spans both nextId and put, so taking an id and writing it is one step for each
      // host. The checks want 2 × 150 = 300 records with 300 distinct ids.
      DemoStore::Hold hold(store);
      const std::string id = store.nextId("question");
      store.put("question", id, {{"id", id}, {"host", host}});
    }
  };
  std::thread one(ask, std::ref(*first), "one");
  std::thread two(ask, std::ref(*second), "two");
  one.join();
  two.join();
  // A third store opened afterwards reads the file back, so only writes that reached the file
  // count.
  const auto kept = ids(opened(path, "")->list("question"));
  EXPECT_EQ(kept.size(), 2u * kEach);
  EXPECT_EQ(std::set<std::string>(kept.begin(), kept.end()).size(), 2u * kEach);
}

TEST(DemoStore, AHoldLeftByAnExceptionKeepsNothingItWrote) {
  auto store = opened("", "");
  // This write is outside any hold, so the rollback below leaves it.
  store->put("user", "1", {{"id", "1"}, {"pibbet", 30}});
  try {
    DemoStore::Hold hold(*store);
    store->put("user", "1", {{"id", "1"}, {"pibbet", 20}});
    {
      // This inner hold ends normally, yet its write is dropped along with the outer one when the
      // exception unwinds the outer hold.
      DemoStore::Hold inner(*store);
      store->put("question", store->nextId("question"), {{"id", "1"}});
    }
    throw std::runtime_error("the reply cannot be written");
  } catch (const std::runtime_error&) {
  }
  // Both writes made under the holds are gone: pibbet is back at 30 and no question remains.
  EXPECT_EQ(store->get("user", "1")->value("pibbet", 0), 30);
  EXPECT_TRUE(store->list("question").empty());
  {
    // A later hold that ends normally keeps its write, so the store is still usable after the
    // rollback.
    DemoStore::Hold hold(*store);
    store->put("user", "1", {{"id", "1"}, {"pibbet", 25}});
  }
  EXPECT_EQ(store->get("user", "1")->value("pibbet", 0), 25);
}

TEST(DemoStore, TheStoreFileIsTheOwnersAlone) {
  const std::string path = testing::sandboxRoot() + "/DemoService/store.sqlite";
  opened(path, "")->put("user", "1", {{"id", "1"}});
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  // Masking with 0777 drops the file-type bits. 0600 means read and write for the owner only.
  EXPECT_EQ(status.st_mode & 0777, 0600u);
}

// The tables of the store as an older run made them.
constexpr const char* kOlderStoreTables =
    "CREATE TABLE records(seq INTEGER PRIMARY KEY AUTOINCREMENT, kind TEXT NOT NULL, id TEXT NOT NULL,"
    " body TEXT NOT NULL, UNIQUE(kind, id));"
    "CREATE TABLE counters(kind TEXT PRIMARY KEY, last INTEGER NOT NULL);"
    "CREATE TABLE files(name TEXT PRIMARY KEY, type TEXT NOT NULL, data BLOB NOT NULL);";

TEST(DemoStore, AStoreOfAnOlderRunOpensAndListsByTheNewIndexes) {
  // The store as an older run left it: no list columns, its indexes over
  // expressions of the records.
  const std::string path = testing::sandboxRoot() + "/older/store.sqlite";
  ASSERT_TRUE(Files::createDirectory(testing::sandboxRoot() + "/older").ok());
  sqlite3* db = nullptr;
  // Builds the older layout directly through sqlite3 before any DemoStore touches the file.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, kOlderStoreTables, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  const char* older =
      "CREATE INDEX records_by_class ON records(kind, json_extract(body, '$.grade'),"
      " json_extract(body, '$.course'), json_extract(body, '$.submitTime'));"
      "INSERT INTO records(kind, id, body) VALUES"
      " ('question', '1', '{\"id\": \"1\", \"grade\": 3, \"course\": 2, \"submitTime\": 100}'),"
      " ('question', '2', '{\"id\": \"2\", \"grade\": 3, \"course\": 2, \"submitTime\": 300, \"type\": 3}'),"
      " ('question', '3', '{\"id\": \"3\", \"grade\": 4, \"course\": 2, \"submitTime\": 200}');";
  ASSERT_EQ(sqlite3_exec(db, older, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);

  // Excludes type 3 and keeps either grade 3 with course 2, or grade 4.
  const DemoStore::Query hall{.notEqual = {{"type", 3}}, .anyOf = {{{"grade", 3}, {"course", 2}}, {{"grade", 4}}}};
  {
    auto store = opened(path, "");
    ASSERT_TRUE(store);
    // Question 2 has type 3, so 3 (time 200) and 1 (time 100) remain, newest first.
    EXPECT_EQ(ids(store->newest("question", hall)), (std::vector<std::string>{"3", "1"}));
    store->put("question", "4", {{"id", "4"}, {"grade", 4}, {"course", 1}, {"submitTime", 400}});
  }
  // Opened again, as it now is.
  auto store = opened(path, "");
  ASSERT_TRUE(store);
  // The question put after the older layout was opened, 4 (grade 4, time 400), now comes first.
  EXPECT_EQ(ids(store->newest("question", hall)), (std::vector<std::string>{"4", "3", "1"}));
  // Without notEqual, question 2 is back. By time the order is 4, 2, 3, 1, so skipping one and
  // taking two gives 2 and 3.
  EXPECT_EQ(ids(store->newest("question", {.anyOf = hall.anyOf, .offset = 1, .limit = 2})),
            (std::vector<std::string>{"2", "3"}));
}

// Sessions an older run kept (its store without the column of their end)
// are found by their end once it is opened: those ended or without an end
// go, the live one stays, and a user's others go but the one kept.
TEST(DemoStore, AnOlderStoresRecordsAreRemovedByTheirEndAndField) {
  const std::string path = testing::sandboxRoot() + "/older/store.sqlite";
  ASSERT_TRUE(Files::createDirectory(testing::sandboxRoot() + "/older").ok());
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, kOlderStoreTables, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  const char* older =
      "INSERT INTO records(kind, id, body) VALUES"
      " ('session', 'ended', '{\"id\": \"ended\", \"uId\": \"1\", \"expiresAt\": 1000}'),"
      " ('session', 'endless', '{\"id\": \"endless\", \"uId\": \"1\"}'),"
      " ('session', 'live', '{\"id\": \"live\", \"uId\": \"1\", \"expiresAt\": 3000}'),"
      " ('session', 'kept', '{\"id\": \"kept\", \"uId\": \"1\", \"expiresAt\": 3000}'),"
      " ('session', 'hers', '{\"id\": \"hers\", \"uId\": \"2\", \"expiresAt\": 3000}'),"
      " ('user', '1', '{\"id\": \"1\", \"uId\": \"1\"}');";
  ASSERT_EQ(sqlite3_exec(db, older, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);

  auto store = opened(path, "");
  ASSERT_TRUE(store);
  // With 2000 as the present time, "ended" (1000) and "endless" (no end) go, two in all.
  EXPECT_EQ(store->removeEnded("session", "expiresAt", 2000), 2u);
  EXPECT_EQ(ids(store->list("session")), (std::vector<std::string>{"live", "kept", "hers"}));
  // Of user 1's sessions, "kept" is spared and only "live" is left to remove. "hers" has uId "2".
  EXPECT_EQ(store->removeWhere("session", "uId", "1", "kept"), 1u);
  EXPECT_EQ(ids(store->list("session")), (std::vector<std::string>{"kept", "hers"}));
  EXPECT_TRUE(store->get("user", "1")) << "a record of another kind stays";
}

TEST(DemoStore, NewestPagesByFieldsWordsAndTime) {
  // Five questions: 2 and 3 share time 300. Record 5 has a text grade "3" and a number uId 7.
  // Record 3 has a text award "5", and record 4 has no grade and a keyword list.
  const std::string data = dataFolder({{"a.json", R"({"question": [
    {"id": "1", "uId": "a", "grade": 3, "course": 2, "submitTime": 100, "content": "Pythagoras 勾股定理"},
    {"id": "2", "uId": "b", "grade": 3, "course": 1, "submitTime": 300, "award": 5, "content": "浮力"},
    {"id": "3", "uId": "a", "grade": 4, "course": 2, "submitTime": 300, "award": "5", "content": "勾股 定理"},
    {"id": "4", "uId": "7", "type": 3, "submitTime": 400, "content": "勾股定理", "keywords": ["斜边"]},
    {"id": "5", "uId": 7, "grade": "3", "submitTime": 50, "content": "x"}]})"}});
  auto store = opened("", data);
  using Query = DemoStore::Query;
  // Equality and positivity compare type as well as value. grade 3 skips record 5's "3", uId "7"
  // skips record 5's 7, and the text award "5" is not positive, so only record 2 is. A missing
  // field counts as not equal and not positive. Of one time, record 3 comes before record 2.
  struct Row {
    const char* name;
    Query query;
    std::vector<std::string> ids;
  } rows[] = {
      // Of one time, the one stored later first.
      {"everything", {}, {"4", "3", "2", "1", "5"}},
      {"a text id is no number", {.equal = {{"uId", "7"}}}, {"4"}},
      {"a number is no text", {.equal = {{"grade", 3}}}, {"2", "1"}},
      {"an absent field differs", {.notEqual = {{"type", 3}}}, {"3", "2", "1", "5"}},
      {"a text is no positive number", {.positive = {"award"}}, {"2"}},
      {"not positive", {.notPositive = {"award"}}, {"4", "3", "1", "5"}},
      {"any of two groups", {.anyOf = {{{"grade", 3}, {"course", 1}}, {{"grade", 4}}}}, {"3", "2"}},
      {"groups that overlap list each once", {.anyOf = {{{"grade", 3}}, {{"course", 2}}}}, {"3", "2", "1"}},
      {"a page of groups that overlap", {.anyOf = {{{"grade", 3}}, {{"course", 2}}}, .offset = 1, .limit = 1}, {"2"}},
      {"a page of groups, words and other fields",
       {.notEqual = {{"uId", "b"}}, .anyOf = {{{"grade", 3}}, {{"grade", 4}}, {}},
        .words = Query::Words{"content", "keywords", "定理", {"定理"}}, .offset = 1, .limit = 2},
       {"3", "1"}},
      {"every word, either case", {.words = Query::Words{"content", "keywords", "pythagoras 定理", {"pythagoras", "定理"}}}, {"1"}},
      {"words apart", {.words = Query::Words{"content", "keywords", "勾股 定理", {"勾股", "定理"}}}, {"4", "3", "1"}},
      {"a keyword named", {.words = Query::Words{"content", "keywords", "求斜边", {"求斜边"}}}, {"4"}},
      {"a page", {.offset = 1, .limit = 2}, {"3", "2"}},
      {"a page past the end", {.offset = 9, .limit = 2}, {}},
  };
  // Groups are or-ed and fields within a group are and-ed. Grade 3 gives 1 and 2, course 2 gives 1
  // and 3, and the union is listed once as 3, 2, 1, with paging after that merge. In the long row,
  // uId "b" drops record 2 and "定理" is in the content of 1, 3 and 4. Record 4 has no grade, so the
  // empty group must match it for the list to be 4, 3, 1 and the page to be 3, 1.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Words match case-insensitively and every word must be present, though not side by side.
    // Record 4 is found for a word that contains its keyword "斜边".
    EXPECT_EQ(ids(store->newest("question", row.query)), row.ids);
  }
}

}  // namespace
}  // namespace kelvo::demo
