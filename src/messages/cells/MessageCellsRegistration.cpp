#include "messages/cells/MessageCellsRegistration.h"

#include "messages/cells/AdoptCell.h"
#include "messages/cells/AdoptHeadKelvitoCell.h"
#include "messages/cells/AtAskCell.h"
#include "messages/cells/CommunityCell.h"
#include "messages/cells/DiscussNormalCell.h"
#include "messages/cells/OCRMessageCell.h"
#include "messages/cells/ReplyNormalCell.h"
#include "messages/cells/SystemMsgCell.h"

namespace kelvo {

void registerMessageCells() {
  ReplyNormalCell::registerNibs();
  DiscussNormalCell::registerNib();
  AtAskCell::registerNib();
  CommunityCell::registerNib();
  OCRMessageCell::registerNib();
  AdoptCell::registerNibs();
  SystemMsgCell::registerNib();
  AdoptHeadKelvitoCell::registerNib();
}

}  // namespace kelvo
