#include "foundation/sqlite/KXSQLite.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"

namespace kelvo {
namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

std::string defaultPath() { return Sandbox::documentsPath() + "/data.sqlite3"; }

// A handle on the default file with table notes(id integer primary key, body text).
class KXSQLiteNotes : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test starts from no file, whatever an earlier test left there.
    std::filesystem::remove(defaultPath());
    ASSERT_TRUE(db.open());
    ASSERT_TRUE(db.createTable("notes", Value::array({"id", "body"}), Value::array({"integer", "text"}),
                               Value::array({"id"})));
  }

  Value bodies() {
    auto rows = db.selectExec("notes", Value::array({"body"}), "", Value::array(), Value::array({"id"}), 0,
                              std::nullopt);
    EXPECT_TRUE(rows.has_value());
    Value out = Value::array();
    if (rows) {
      for (const auto& row : *rows) out.push_back(row[0]);
    }
    return out;
  }

  KXSQLite db;
};

TEST(KXSQLite, BuildersGiveTheStatementText) {
  KXSQLite db;  // builders need no open file
  struct Row {
    const char* name;
    std::function<std::optional<std::string>()> build;
    const char* expected;
  };
  const std::vector<Row> rows = {
      {"update with condition",
       [&] { return db.getUpdateSql("notes", Value::array({"body", "at"}), "id = ?"); },
       "update notes set body=?,at=? where id = ?"},
      {"update without condition", [&] { return db.getUpdateSql("notes", Value::array({"body"}), ""); },
       "update notes set body=?"},
      {"replace", [&] { return db.getUpdateOrInsertSql("notes", Value::array({"id", "body"})); },
       "replace into notes(id,body)values(?,?)"},
      // No condition keeps the trailing space and deletes every row.
      {"delete without condition", [&] { return db.getDeleteSql("notes", Value()); }, "delete from notes "},
      {"delete with condition", [&] { return db.getDeleteSql("notes", "id = ?"); },
       "delete from notes where id = ?"},
      {"insert: marks per field when no values",
       [&] { return db.getInsertSql("T", Value::array({"a", "b"}), Value()); }, "insert into T (a,b)values(?,?)"},
      {"insert: marks per value, no field list",
       [&] { return db.getInsertSql("T", Value::array(), Value::array({1, 2, 3})); }, "insert into T values(?,?,?)"},
      {"select with no fields", [&] { return db.getSelectSql("notes", Value(), Value()); }, "select * from notes"},
      {"select descending",
       [&] { return db.getSelectSql("notes", Value::array({"id", "body"}), "id = ?", Value::array({"id"}), 1, 0); },
       "select id,body from notes where id = ? order by id desc"},
      {"select ascending with limit and offset",
       [&] { return db.getSelectSql("notes", Value::array({"id"}), "", Value::array({"id", "at"}), 0, 2); },
       "select id from notes order by id,at limit ? offset ?"},
      {"select with limit only", [&] { return db.getSelectSql("notes", Value::array(), Value(), 1); },
       "select * from notes limit ?"},
      // An order that is not a list is left out; the statement is still built.
      {"select with a bad order", [&] { return db.getSelectSql("notes", Value(), "", "id", 1, 0); },
       "select * from notes"},
      {"join of three tables",
       [&] {
         return db.getSelectSqls(Value::array({"a", "b", "c"}),
                                 Value::array({Value::array({"id"}), Value::array({"x"}), Value::array({"y"})}),
                                 Value::array({"a.id = b.aid", "b.id = c.bid"}), "a.id > ?");
       },
       "select a.id,b.x,c.y from a left join b on a.id = b.aid left join c on b.id = c.bid where a.id > ?"},
      {"join with no fields, paged",
       [&] {
         return db.getSelectSqls(Value::array({"a", "b"}), Value(), Value::array({"a.id = b.aid"}), "", 2);
       },
       "select * from a left join b on a.id = b.aid limit ? offset ?"},
      {"single table needs an empty join list",
       [&] { return db.getSelectSqls(Value::array({"a"}), Value(), Value::array(), Value()); }, "select * from a"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto sql = row.build();
    ASSERT_TRUE(sql.has_value());
    EXPECT_EQ(*sql, row.expected);
  }
}

TEST(KXSQLite, BuildersRefuseBadInputWithOneLogLine) {
  KXSQLite db;
  struct Row {
    const char* name;
    std::function<std::optional<std::string>()> build;
    const char* log;
  };
  const std::vector<Row> rows = {
      {"empty table", [&] { return db.getUpdateSql("", Value::array({"a"}), ""); },
       "Fail to identify the tablename \n"},
      {"fields not a list", [&] { return db.getUpdateOrInsertSql("T", "a"); },
       "Fail to identify the array of fields a\n"},
      {"field not text", [&] { return db.getInsertSql("T", Value::array({"a", 1}), Value()); },
       "Fail to identify the field 1\n"},
      {"values not a list", [&] { return db.getInsertSql("T", Value::array({"a"}), "x"); },
       "Fail to identify the array of params x\n"},
      {"condition not text", [&] { return db.getDeleteSql("T", 5); }, "Fail to identify the condition of sql 5\n"},
      {"no tables to join", [&] { return db.getSelectSqls(Value::array(), Value(), Value::array(), ""); },
       "Fail to identify the array of tablenames []\n"},
      {"field lists and tables differ",
       [&] {
         return db.getSelectSqls(Value::array({"a", "b"}), Value::array({Value::array({"id"})}),
                                 Value::array({"a.id = b.aid"}), "");
       },
       "The length of fieldnames [[\"id\"]] is not equals to the length of the tablenames [\"a\",\"b\"]\n"},
      {"join conditions do not fit",
       [&] { return db.getSelectSqls(Value::array({"a", "b"}), Value(), Value::array(), ""); },
       "The array of joinNames is not adapt to table\n"},
      {"joined table name empty",
       [&] { return db.getSelectSqls(Value::array({"a", ""}), Value(), Value::array({"x"}), ""); },
       "Fail to identify the table \n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    CaptureStderr();
    const auto sql = row.build();
    EXPECT_EQ(GetCapturedStderr(), row.log);
    EXPECT_FALSE(sql.has_value());
  }
}

TEST_F(KXSQLiteNotes, EveryKindOfValueIsStoredAndReadBackWhole) {
  ASSERT_TRUE(db.createExec("create table vals(k integer primary key, v)"));
  struct Row {
    const char* name;
    Value in;
    Value out;
    const char* storage;
  };
  const std::vector<Row> rows = {
      {"64-bit id", Value(std::int64_t{1} << 40 | 7), Value(std::int64_t{1} << 40 | 7), "integer"},
      {"millisecond time", Value(std::int64_t{1700000000123}), Value(std::int64_t{1700000000123}), "integer"},
      {"negative 64-bit", Value(std::numeric_limits<std::int64_t>::min()),
       Value(std::numeric_limits<std::int64_t>::min()), "integer"},
      {"8-bit", Value(std::uint8_t{200}), Value(std::int64_t{200}), "integer"},
      {"16-bit", Value(std::int16_t{-5}), Value(std::int64_t{-5}), "integer"},
      {"unsigned 32-bit", Value(std::uint32_t{4000000000u}), Value(std::int64_t{4000000000}), "integer"},
      {"unsigned 64-bit keeps its bits", Value(std::numeric_limits<std::uint64_t>::max()), Value(std::int64_t{-1}),
       "integer"},
      {"boolean", Value(true), Value(std::int64_t{1}), "integer"},
      {"double", Value(2.5), Value(2.5), "real"},
      {"text", Value("草稿 draft"), Value("草稿 draft"), "text"},
      {"empty text", Value(""), Value(""), "text"},
      {"bytes", Value::binary(Bytes{0, 1, 255}), Value::binary(Bytes{0, 1, 255}), "blob"},
      {"empty bytes", Value::binary(Bytes{}), Value::binary(Bytes{}), "blob"},
      {"null", Value(), Value(), "null"},
  };
  std::int64_t key = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ++key;
    ASSERT_TRUE(db.insertExec("vals", Value::array({"k", "v"}), Value::array({key, row.in})));
    const auto got = db.selectExec("select v, typeof(v) from vals where k = ?", Value::array({key}));
    ASSERT_TRUE(got.has_value());
    ASSERT_EQ(got->size(), 1u);
    EXPECT_EQ((*got)[0][0], row.out);
    EXPECT_EQ((*got)[0][0].type(), row.out.type());
    EXPECT_EQ((*got)[0][1], row.storage);
  }
}

TEST_F(KXSQLiteNotes, DatesAreStoredAsLocalTextAndOtherKindsAsNull) {
  const auto date = db.formatStringToDate("2015-03-07 18:05:00");
  ASSERT_TRUE(date.has_value());
  CaptureStderr();
  EXPECT_TRUE(db.insertExec("notes", Value::array({"id", "body"}), Value::array({1, PropertyList::makeDate(*date)})));
  EXPECT_TRUE(db.insertExec("notes", Value::array({"id", "body"}), Value::array({2, Value::array({1, 2})})));
  EXPECT_EQ(GetCapturedStderr(), "Not supported the type of the element:[1,2]\n");
  EXPECT_EQ(bodies(), Value::array({"2015-03-07 18:05:00", nullptr}));

  CaptureStderr();
  EXPECT_FALSE(db.formatStringToDate("").has_value());
  EXPECT_FALSE(db.formatStringToDate(20150307).has_value());
  EXPECT_EQ(GetCapturedStderr(),
            "Fail to identify the string of date:\nFail to identify the string of date:20150307\n");
}

TEST_F(KXSQLiteNotes, RowOperationsWriteWhatTheyAreGiven) {
  const Value fields = Value::array({"id", "body"});
  EXPECT_TRUE(db.insertExec("notes", fields, Value::array({1, "one"})));
  EXPECT_TRUE(db.insertExec("notes", fields, Value::array({2, "two"})));
  EXPECT_TRUE(db.updateOrInsertExec("notes", fields, Value::array({1, "uno"})));
  EXPECT_TRUE(db.updateExec("notes", Value::array({"body"}), "id = ?", Value::array({"dos", 2})));
  EXPECT_EQ(bodies(), Value::array({"uno", "dos"}));
  EXPECT_TRUE(db.deleteExec("notes", "id = ?", Value::array({1})));
  EXPECT_EQ(bodies(), Value::array({"dos"}));
  EXPECT_TRUE(db.deleteExec("notes", Value(), Value()));
  EXPECT_EQ(bodies(), Value::array());
}

TEST_F(KXSQLiteNotes, TransactionsEndOnCloseAndStartAgainAfterReopen) {
  ASSERT_TRUE(db.begin());
  EXPECT_TRUE(db.begin());  // no nesting: still the one transaction
  ASSERT_TRUE(db.insertExec("notes", Value::array({"id", "body"}), Value::array({1, "unsaved"})));
  db.close();
  EXPECT_FALSE(db.isTransaction());

  ASSERT_TRUE(db.open());
  EXPECT_EQ(bodies(), Value::array());  // the open transaction was rolled back
  // The reopened handle must really start a transaction, so this rollback
  // undoes the insert.
  ASSERT_TRUE(db.begin());
  ASSERT_TRUE(db.insertExec("notes", Value::array({"id", "body"}), Value::array({2, "undone"})));
  EXPECT_TRUE(db.rollback());
  EXPECT_EQ(bodies(), Value::array());

  ASSERT_TRUE(db.begin());
  ASSERT_TRUE(db.insertExec("notes", Value::array({"id", "body"}), Value::array({3, "kept"})));
  EXPECT_TRUE(db.commit());
  db.close();
  KXSQLite other;
  ASSERT_TRUE(other.open());
  const auto rows = other.selectExec("select body from notes", Value());
  ASSERT_TRUE(rows.has_value());
  EXPECT_EQ(*rows, Value::array({Value::array({"kept"})}));
}

TEST_F(KXSQLiteNotes, CommitOrRollbackWithoutTransactionFailsSilently) {
  CaptureStderr();
  EXPECT_FALSE(db.commit());
  EXPECT_FALSE(db.rollback());
  EXPECT_EQ(GetCapturedStderr(), "");
}

TEST_F(KXSQLiteNotes, BlockTransactionCommitsOnTrueAndRollsBackOnFalse) {
  const Value fields = Value::array({"id", "body"});
  EXPECT_TRUE(db.sqlsWithTransction([&](KXSQLite& handle) {
    return handle.insertExec("notes", fields, Value::array({1, "a"})) &&
           handle.insertExec("notes", fields, Value::array({2, "b"}));
  }));
  CaptureStderr();
  EXPECT_FALSE(db.sqlsWithTransction([&](KXSQLite& handle) {
    return handle.insertExec("notes", fields, Value::array({3, "c"})) &&
           handle.insertExec("notes", fields, Value::array({1, "duplicate"}));
  }));
  GetCapturedStderr();
  EXPECT_FALSE(db.isTransaction());
  EXPECT_EQ(bodies(), Value::array({"a", "b"}));
}

TEST_F(KXSQLiteNotes, FailingStatementsAreLoggedAndReportFailure) {
  ASSERT_TRUE(db.insertExec("notes", Value::array({"id", "body"}), Value::array({1, "a"})));
  struct Row {
    const char* name;
    std::function<bool()> run;
    const char* log;
  };
  const std::vector<Row> rows = {
      {"step fails", [&] { return db.insertExec("notes", Value::array({"id", "body"}), Value::array({1, "b"})); },
       "Fail to step params [1,\"b\"] with error msg:UNIQUE constraint failed: notes.id!\n"},
      {"does not prepare", [&] { return db.updateExec("updat notes set body = 1", Value()); },
       "Fail to execute updat notes set body = 1 with error msg:near \"updat\": syntax error!\n"},
      {"select does not prepare", [&] { return db.selectExec("select nope from notes", Value()).has_value(); },
       "Fail to execute select nope from notes with error msg:no such column: nope!\n"},
      {"script fails", [&] { return db.createExec("create table x(a); create table x(a);"); },
       "Fail to execute create table x(a); create table x(a); with error msg:table x already exists!\n"},
      {"no sql", [&] { return db.updateExec(Value(), Value()); }, "Fail to identify the sql (null)!\n"},
      {"table name empty", [&] { return db.isTableExisted(""); }, "Fail to identify the tablename \n"},
      {"fields and types differ",
       [&] { return db.createTable("t", Value::array({"a", "b"}), Value::array({"text"}), Value()); },
       "The length of fields [\"a\",\"b\"] is not equals to the length of types [\"text\"]\n"},
      {"primary key not text",
       [&] { return db.createTable("t", Value::array({"a"}), Value::array({"text"}), Value::array({""})); },
       "Fail to identify the primary key \n"},
      {"trigger without body", [&] { return db.createInsertTrigger("tr", "notes", 2, ""); },
       "Fail to identify the control of sql \n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    CaptureStderr();
    EXPECT_FALSE(row.run());
    EXPECT_EQ(GetCapturedStderr(), row.log);
  }
  EXPECT_EQ(bodies(), Value::array({"a"}));
}

TEST_F(KXSQLiteNotes, SelectThatFailsPartWayReportsFailureNotPartialRows) {
  ASSERT_TRUE(db.createExec("create table nums(k integer primary key, v integer)"));
  ASSERT_TRUE(db.insertExec("nums", Value::array({"k", "v"}), Value::array({1, 5})));
  // abs() of the smallest integer overflows when the second row is stepped.
  ASSERT_TRUE(db.insertExec("nums", Value::array({"k", "v"}),
                            Value::array({2, std::numeric_limits<std::int64_t>::min()})));
  CaptureStderr();
  const auto rows = db.selectExec("select abs(v) from nums order by k", Value::array());
  EXPECT_EQ(GetCapturedStderr(), "Fail to step params [] with error msg:integer overflow!\n");
  EXPECT_FALSE(rows.has_value());

  std::vector<Value> seen;
  CaptureStderr();
  db.selectExec("select abs(v) from nums order by k", Value(), [&](const Value& row) {
    seen.push_back(row);
    return true;
  });
  EXPECT_EQ(GetCapturedStderr(), "Fail to step params (null) with error msg:integer overflow!\n");
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(KXSQLiteNotes, RowBlockStopsReadingWhenItReturnsFalse) {
  for (int id = 1; id <= 3; ++id) {
    ASSERT_TRUE(db.insertExec("notes", Value::array({"id", "body"}), Value::array({id, "x"})));
  }
  int calls = 0;
  db.selectExec("notes", Value::array({"id"}), "", Value(), Value::array({"id"}), 0, std::nullopt,
                [&](const Value&) { return ++calls < 1; });
  EXPECT_EQ(calls, 1);
  CaptureStderr();
  db.selectExec("select * from notes", Value(), KXSQLite::RowBlock());
  EXPECT_EQ(GetCapturedStderr(), "The function of callback is null!\n");
}

TEST_F(KXSQLiteNotes, PagesBindTheirLimitAndOffset) {
  for (int id = 1; id <= 5; ++id) {
    ASSERT_TRUE(db.insertExec("notes", Value::array({"id", "body"}), Value::array({id, "x"})));
  }
  struct Row {
    const char* name;
    std::optional<SQLitePage> page;
    Value bound;
    Value ids;
  };
  const std::vector<Row> rows = {
      {"no page", std::nullopt, Value::array({9}), Value::array({1, 2, 3, 4, 5})},
      {"two after one", SQLitePage{2, 1}, Value::array({9, 2, 1}), Value::array({2, 3})},
      // A zero limit binds both marks: an empty page, not an unbound offset.
      {"zero limit", SQLitePage{0, 1}, Value::array({9, 0, 1}), Value::array()},
      {"negative limit takes the first rows", SQLitePage{-1, 3}, Value::array({9, 3}), Value::array({1, 2, 3})},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(KXSQLite::addLimitParam(Value::array({9}), row.page), row.bound);
    const auto got = db.selectExec("notes", Value::array({"id"}), "id < ?", Value::array({9}),
                                   Value::array({"id"}), 0, row.page);
    ASSERT_TRUE(got.has_value());
    Value ids = Value::array();
    for (const auto& r : *got) ids.push_back(r[0]);
    EXPECT_EQ(ids, row.ids);
  }
}

TEST_F(KXSQLiteNotes, OneStatementPerItemStopsAtTheFirstFailure) {
  ASSERT_TRUE(db.insertExec("notes", Value::array({"id", "body"}), Value::array({2, "taken"})));
  const Value items = Value::array({1, 2, 3});
  CaptureStderr();
  const int runs = db.insertExec("notes", Value::array({"id", "body"}), items, [](const Value& item, Value& params) {
    params.push_back(item);
    params.push_back("new");
    return true;
  });
  EXPECT_EQ(GetCapturedStderr(),
            "Fail to step params [2,\"new\"] with error msg:UNIQUE constraint failed: notes.id!\n");
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(bodies(), Value::array({"new", "taken"}));  // item 3 never ran

  // Items the block refuses are skipped without a run.
  const int more = db.insertExec("notes", Value::array({"id", "body"}), Value::array({4, 5, 6}),
                                 [](const Value& item, Value& params) {
                                   if (item == 5) return false;
                                   params = Value::array({item, "more"});
                                   return true;
                                 });
  EXPECT_EQ(more, 2);
  EXPECT_EQ(bodies(), Value::array({"new", "taken", "more", "more"}));

  // The expected count is only a hint for the list's room; a hostile one is harmless.
  const int hinted = db.updateExec("insert into notes values(?,?)", Value::array({7}), -1,
                                   [](const Value& item, Value& params) {
                                     params = Value::array({item, "hinted"});
                                     return true;
                                   });
  EXPECT_EQ(hinted, 1);
  EXPECT_EQ(bodies(), Value::array({"new", "taken", "more", "more", "hinted"}));
}

TEST_F(KXSQLiteNotes, SeveralStatementsPerItemSkipOnlyTheRestOfAFailingItem) {
  ASSERT_TRUE(db.createExec("create table tags(note integer primary key, tag text)"));
  ASSERT_TRUE(db.insertExec("tags", Value::array({"note", "tag"}), Value::array({2, "old"})));
  CaptureStderr();
  const int runs = db.insertExecs(
      Value::array({"notes", "tags", "notes"}),
      Value::array({Value::array({"id", "body"}), Value::array({"note", "tag"}), Value::array({"id", "body"})}),
      Value::array({1, 2, 3}), [](const Value& item, std::vector<Value>& params) {
        const std::int64_t id = item.get<std::int64_t>();
        params[0] = Value::array({id, "note"});
        params[1] = Value::array({id, "tag"});
        params[2] = Value::array({id + 10, "after tag"});
        return true;
      });
  EXPECT_EQ(GetCapturedStderr(),
            "Fail to step params [2,\"tag\"] with error msg:UNIQUE constraint failed: tags.note!\n");
  // Items 1 and 3 run all three statements; item 2 runs only its first.
  EXPECT_EQ(runs, 7);
  const auto ids = db.selectExec("select id from notes order by id", Value());
  ASSERT_TRUE(ids.has_value());
  EXPECT_EQ(*ids, Value::parse("[[1],[2],[3],[11],[13]]"));

  CaptureStderr();
  EXPECT_EQ(db.updateExecs(Value::array({"insert into tags values(?,?)"}), Value::array({1}), Value(),
                           [](const Value&, std::vector<Value>&) { return true; }),
            0);
  EXPECT_EQ(GetCapturedStderr(),
            "The array of the count of params (null) is not adapt to the array of sqls "
            "[\"insert into tags values(?,?)\"]!\n");
}

TEST_F(KXSQLiteNotes, SchemaStatementsCreateWhatTheyName) {
  EXPECT_TRUE(db.isTableExisted("notes"));
  EXPECT_FALSE(db.isTableExisted("absent"));
  ASSERT_TRUE(db.createTable("keyed", Value::array({"a", "b", "c"}), Value::array({"integer", "text", "text"}),
                             Value::array({"a", "b"}), Value::array({"c"})));
  // An auto-increment name not among the fields gives no auto-increment key.
  ASSERT_TRUE(db.createTableAutoIncrementKey("plain", Value::array({"a"}), Value::array({"integer"}), "z"));
  ASSERT_TRUE(db.createTableAutoIncrementKey("counted", Value::array({"n", "v"}), Value::array({"integer", "text"}),
                                             "n"));
  struct Row {
    const char* table;
    const char* sql;
  };
  const std::vector<Row> rows = {
      {"notes", "CREATE TABLE notes(id integer,body text,primary key (id))"},
      {"keyed", "CREATE TABLE keyed(a integer,b text,c text,primary key (a,b),unique (c))"},
      {"plain", "CREATE TABLE plain(a integer)"},
      {"counted", "CREATE TABLE counted(n integer primary key autoincrement,v text)"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.table);
    const auto got =
        db.selectExec("select sql from sqlite_master where type = 'table' and name = ?", Value::array({row.table}));
    ASSERT_TRUE(got.has_value());
    ASSERT_EQ(got->size(), 1u);
    EXPECT_EQ((*got)[0][0], row.sql);
  }

  ASSERT_TRUE(db.createExec("create table log(note integer, what text)"));
  ASSERT_TRUE(db.createInsertTrigger("on_add", "notes", 2, "insert into log values(new.id, 'add');"));
  ASSERT_TRUE(db.createUpdateTrigger("on_edit", "notes", 1, Value::array({"body"}),
                                     "insert into log values(old.id, 'edit');"));
  ASSERT_TRUE(db.createDeleteTrigger("on_drop", "notes", 2, "insert into log values(old.id, 'drop');"));
  ASSERT_TRUE(db.createUniqueIndex("notes_body", "notes", "body"));
  ASSERT_TRUE(db.insertExec("notes", Value::array({"id", "body"}), Value::array({1, "a"})));
  ASSERT_TRUE(db.updateExec("notes", Value::array({"body"}), "id = ?", Value::array({"b", 1})));
  ASSERT_TRUE(db.deleteExec("notes", "id = ?", Value::array({1})));
  const auto log = db.selectExec("select note, what from log order by rowid", Value());
  ASSERT_TRUE(log.has_value());
  EXPECT_EQ(*log, Value::parse(R"([[1,"add"],[1,"edit"],[1,"drop"]])"));

  ASSERT_TRUE(db.insertExec("notes", Value::array({"id", "body"}), Value::array({1, "same"})));
  CaptureStderr();
  EXPECT_FALSE(db.insertExec("notes", Value::array({"id", "body"}), Value::array({2, "same"})));
  GetCapturedStderr();

  EXPECT_TRUE(db.deleteTrigger("on_add"));
  EXPECT_TRUE(db.deleteTable("keyed"));
  EXPECT_FALSE(db.isTableExisted("keyed"));
}

TEST(KXSQLite, OpensOnceAndRefusesWorkWhileClosed) {
  KXSQLite db;
  EXPECT_EQ(db.dataFilePath(), defaultPath());
  CaptureStderr();
  EXPECT_FALSE(db.begin());
  EXPECT_FALSE(db.isTableExisted("notes"));
  EXPECT_FALSE(db.selectExec("select 1", Value()).has_value());
  EXPECT_EQ(GetCapturedStderr(), "Database has not opened!\nDatabase has not opened!\nDatabase has not opened!\n");
  EXPECT_FALSE(Files::exists(defaultPath()));

  ASSERT_TRUE(db.open());
  EXPECT_TRUE(db.open());
  EXPECT_TRUE(Files::exists(defaultPath()));
  db.close();
  EXPECT_FALSE(db.isOpen());
}

TEST(KXSQLite, DamagedFileIsReportedAndLeftAsItIs) {
  // A real database whose first page is then damaged.
  const std::string damagedPath = Sandbox::documentsPath() + "/damaged.sqlite3";
  {
    KXSQLite db(damagedPath);
    ASSERT_TRUE(db.open());
    ASSERT_TRUE(db.createExec("create table notes(id integer primary key, body text)"));
  }
  auto damaged = Files::read(damagedPath);
  ASSERT_TRUE(damaged.ok());
  ASSERT_GT(damaged->size(), 120u);
  for (std::size_t i = 100; i < 120; ++i) (*damaged)[i] = 0xFF;

  struct Row {
    const char* name;
    Bytes bytes;
  };
  const std::string text = "draft notes kept as plain text, long enough to fill a database header page";
  const std::vector<Row> rows = {
      {"not a database", Bytes(text.begin(), text.end())},
      {"damaged first page", *damaged},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(Files::writeAtomically(defaultPath(), row.bytes).ok());
    KXSQLite db;
    CaptureStderr();
    EXPECT_FALSE(db.open());
    EXPECT_FALSE(db.isTableExisted("notes"));
    EXPECT_FALSE(db.createTable("notes", Value::array({"id"}), Value::array({"integer"}), Value()));
    EXPECT_EQ(GetCapturedStderr(), "Fail to open database!\nDatabase has not opened!\nDatabase has not opened!\n");
    EXPECT_FALSE(db.isOpen());
    db.close();
    const auto after = Files::read(defaultPath());
    ASSERT_TRUE(after.ok());
    EXPECT_EQ(*after, row.bytes);
  }
  // The damaged file goes with the test.
  std::filesystem::remove(defaultPath());
}

}  // namespace
}  // namespace kelvo
