/*
 * Loads and stores the one community post draft. selectDraftFromDatabase reads only the first
 * returned row into a new held draft, and rowsToInsert writes the held draft, if there is one, as
 * a single row.
 */
#include "qa/draft/SendCommunityDraftHandler.h"

#include <utility>

#include "platform/foundation/Json.h"
#include "platform/uikit/UIImage.h"
#include "qa/draft/CommunityDraft.h"
#include "qa/draft/DraftTables.h"

namespace kelvo {

const DraftTable* SendCommunityDraftHandler::databaseTable() const { return &sendCommunityDraftTable(); }

void SendCommunityDraftHandler::selectDraftFromDatabase(const Value& rows) {
  if (rows.empty()) return;
  const Value& row = rows[0];
  auto draft = std::make_shared<CommunityDraft>();
  // The block and grade ids are taken only when their columns hold integers; otherwise they stay
  // unset and are written back as null.
  if (row.size() > 1 && row[1].is_number_integer()) draft->blockId = row[1].get<std::int64_t>();
  if (row.size() > 2 && row[2].is_number_integer()) draft->gradeId = row[2].get<std::int64_t>();
  draft->content = textAt(row, 3);
  // The stored bytes become a picture, and the JPEG written back later comes from that picture
  // through jpegData.
  if (const auto bytes = bytesAt(row, 4)) draft->setImage(UIImage::imageWithData(*bytes));
  draft_ = std::move(draft);
}

std::vector<Value> SendCommunityDraftHandler::rowsToInsert() const {
  if (!draft_) return {};
  const auto& draft = *draft_;
  const auto& jpeg = draft.jpegData();
  return {Value::array({userId(), draft.blockId ? Value(*draft.blockId) : Value(),
                        draft.gradeId ? Value(*draft.gradeId) : Value(), textOrNull(draft.content),
                        jpeg ? Value::binary(*jpeg) : Value()})};
}

}  // namespace kelvo
