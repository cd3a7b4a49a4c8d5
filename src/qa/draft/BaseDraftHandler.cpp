#include "qa/draft/BaseDraftHandler.h"

#include <utility>

#include "platform/foundation/Json.h"
#include "platform/uikit/UIApplication.h"
#include "qa/draft/DraftTables.h"

namespace kelvo {

BaseDraftHandler::BaseDraftHandler(std::string userId) : userId_(std::move(userId)) {}

BaseDraftHandler::~BaseDraftHandler() {
  if (backgroundObserver_ != 0) NotificationCenter::defaultCenter()->removeObserver(backgroundObserver_);
}

void BaseDraftHandler::initWithUserId() {
  loadFromDatabase();
  std::weak_ptr<BaseDraftHandler> weak = weak_from_this();
  backgroundObserver_ = NotificationCenter::defaultCenter()->addObserver(
      UIApplicationDidEnterBackgroundNotification, nullptr, [weak](const Notification& notification) {
        if (auto self = weak.lock()) self->enterBackground(notification);
      });
}

void BaseDraftHandler::saveDraft(const std::shared_ptr<Draft>&) {}

DraftTaken BaseDraftHandler::getDraftForKey(const std::shared_ptr<const Question>&) { return {}; }

void BaseDraftHandler::removeDraft(const std::shared_ptr<Draft>&) {}

std::vector<Value> BaseDraftHandler::rowsToInsert() const { return {}; }

void BaseDraftHandler::willRelease() {
  saveToDatabase();
  if (backgroundObserver_ != 0) {
    NotificationCenter::defaultCenter()->removeObserver(backgroundObserver_);
    backgroundObserver_ = 0;
  }
}

void BaseDraftHandler::enterBackground(const Notification&) { saveToDatabase(); }

void BaseDraftHandler::loadFromDatabase() {
  const DraftTable* table = databaseTable();
  if (!table) return;
  if (openDraftDatabase(sqlite_)) {
    if (sqlite_.isTableExisted(Value(table->name))) {
      const std::string sql = "SELECT * FROM " + table->name + " WHERE fieldUserId = ?";
      if (auto rows = sqlite_.selectExec(Value(sql), Value::array({userId_}))) selectDraftFromDatabase(*rows);
    }
  }
  sqlite_.close();
}

void BaseDraftHandler::saveToDatabase() {
  const DraftTable* table = databaseTable();
  if (!table) return;
  const std::vector<Value> rows = rowsToInsert();
  if (rows.empty()) return;
  if (openDraftDatabase(sqlite_)) {
    // One transaction: a save lands whole or not at all.
    sqlite_.sqlsWithTransction([&](KXSQLite& db) {
      const Value name(table->name);
      const Value fields(table->fields);
      if (!db.isTableExisted(name) &&
          !db.createTable(name, fields, Value(table->types), Value(table->primaryKeys))) {
        return false;
      }
      for (const Value& row : rows) {
        if (!db.updateOrInsertExec(name, fields, row)) return false;
      }
      return true;
    });
  }
  sqlite_.close();
}

void BaseDraftHandler::deleteDraftFromDatabase(const std::string& condition, const Value& params) {
  const DraftTable* table = databaseTable();
  if (!table) return;
  if (openDraftDatabase(sqlite_) && sqlite_.isTableExisted(Value(table->name))) {
    sqlite_.deleteExec(Value(table->name), Value(condition), params);
  }
  sqlite_.close();
}

void BaseDraftHandler::deleteUserRowsFromDatabase() {
  deleteDraftFromDatabase("fieldUserId = ?", Value::array({userId_}));
}

std::optional<std::string> BaseDraftHandler::filterText(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  if (text->find_first_not_of(" \n") == std::string::npos) return std::nullopt;
  return text;
}

std::optional<std::string> BaseDraftHandler::textAt(const Value& row, std::size_t column) {
  if (!row.is_array() || column >= row.size() || !row[column].is_string()) return std::nullopt;
  return row[column].get<std::string>();
}

std::optional<Bytes> BaseDraftHandler::bytesAt(const Value& row, std::size_t column) {
  if (!row.is_array() || column >= row.size() || !row[column].is_binary()) return std::nullopt;
  return static_cast<const Bytes&>(row[column].get_binary());
}

std::int64_t BaseDraftHandler::integerAt(const Value& row, std::size_t column) {
  if (!row.is_array() || column >= row.size() || !row[column].is_number_integer()) return 0;
  return row[column].get<std::int64_t>();
}

Value BaseDraftHandler::textOrNull(const std::optional<std::string>& text) { return text ? Value(*text) : Value(); }

}  // namespace kelvo
