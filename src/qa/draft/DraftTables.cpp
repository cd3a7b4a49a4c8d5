#include "qa/draft/DraftTables.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/foundation/Json.h"
#include "foundation/log/KXLog.h"
#include "foundation/sqlite/KXSQLite.h"
#include "platform/foundation/Value.h"

namespace kelvo {
namespace {

// The format version of files written with SQL NULL for missing values.
constexpr std::int64_t kNullAsSqlNullVersion = 1;

std::optional<std::int64_t> userVersion(KXSQLite& db) {
  const auto rows = db.selectExec(Value("PRAGMA user_version"), Value::array());
  if (!rows || rows->empty() || !(*rows)[0].is_array() || (*rows)[0].empty() ||
      !(*rows)[0][0].is_number_integer()) {
    return std::nullopt;
  }
  return (*rows)[0][0].get<std::int64_t>();
}

// Keys identify a row (a user, a question) and never stood for a missing
// value, so only the other columns are converted.
bool convertNullTexts(KXSQLite& db, const DraftTable& table) {
  if (!db.isTableExisted(Value(table.name))) return true;
  for (const auto& field : table.fields) {
    if (std::find(table.primaryKeys.begin(), table.primaryKeys.end(), field) != table.primaryKeys.end()) continue;
    const std::string sql = "update " + table.name + " set " + field + " = null where typeof(" + field +
                            ") = 'text' and " + field + " = 'null'";
    if (!db.updateExec(Value(sql), Value::array())) return false;
  }
  return true;
}

}  // namespace

const DraftTable& sendQuestionDraftTable() {
  static const DraftTable table{
      "tableSendQuestionDraft",
      {"fieldUserId", "fieldQuestionContent", "fieldQuestionImage", "fieldGradeId", "fieldCourseId",
       "fieldForwardGradeId", "fieldForwardCourseId"},
      {"text", "text", "blob", "integer", "integer", "integer", "integer"},
      {"fieldUserId"}};
  return table;
}

const DraftTable& sendAnswerDraftTable() {
  static const DraftTable table{"tableSendAnswerDraft",
                                {"fieldUserId", "fieldQuestionId", "fieldAnswerContent"},
                                {"text", "text", "text"},
                                {"fieldUserId", "fieldQuestionId"}};
  return table;
}

const DraftTable& sendCommunityDraftTable() {
  static const DraftTable table{
      "tableSendCommunityDraft",
      {"fieldUserId", "fieldBlockId", "fieldGradeId", "fieldCommunityContent", "fieldCommunityImage"},
      {"text", "integer", "integer", "text", "blob"},
      {"fieldUserId"}};
  return table;
}

bool openDraftDatabase(KXSQLite& db) {
  if (!db.open()) return false;
  const auto version = userVersion(db);
  if (!version) {
    KXLog("Fail to read the version of the draft database!");
    db.close();
    return false;
  }
  if (*version != 0) return true;
  const bool converted = db.sqlsWithTransction([](KXSQLite& tx) {
    for (const DraftTable* table : {&sendQuestionDraftTable(), &sendAnswerDraftTable(), &sendCommunityDraftTable()}) {
      if (!convertNullTexts(tx, *table)) return false;
    }
    return tx.updateExec(Value("PRAGMA user_version = " + std::to_string(kNullAsSqlNullVersion)), Value::array());
  });
  if (!converted) {
    KXLog("Fail to update the draft database!");
    db.close();
    return false;
  }
  return true;
}

}  // namespace kelvo
