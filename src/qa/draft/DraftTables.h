// The three tables of the draft store in Documents/"data.sqlite3". They are
// a file format: the loader reads a row's columns by position, so names,
// order, types and keys must never change. Missing values are SQL NULL; a
// file whose user_version is still 0 came from a release that wrote them
// as the text "null" and is converted once when opened (see
// openDraftDatabase).
#pragma once

#include <string>
#include <vector>

namespace kelvo {

class KXSQLite;

struct DraftTable {
  std::string name;
  std::vector<std::string> fields;
  std::vector<std::string> types;
  std::vector<std::string> primaryKeys;
};

const DraftTable& sendQuestionDraftTable();
const DraftTable& sendAnswerDraftTable();
const DraftTable& sendCommunityDraftTable();

// Opens `db` and brings an older file up to date, in one transaction: in
// each of the three tables that exists, every value stored as the text
// "null" outside the key columns becomes SQL NULL; then user_version
// becomes 1. A new file is only stamped. False (logged) when the file
// cannot be opened or the update fails; the file is then closed and left
// as it was.
bool openDraftDatabase(KXSQLite& db);

}  // namespace kelvo
