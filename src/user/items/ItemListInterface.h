// The interface file of a my-items list screen: a white view of the
// screen's size holding one separator-less table, which becomes the owner's
// view with the owner as the table's data source and delegate. Shared by
// the two lists; main thread.
#pragma once

#include <memory>

#include "platform/uikit/UIColor.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITableView.h"

namespace kelvo {

template <typename Owner>
NibObjects buildItemListInterface(const std::shared_ptr<KVCObject>& ownerObject) {
  auto view = UIView::create(UIScreen::mainScreen()->bounds());
  auto table = UITableView::create(view->bounds());
  table->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
  table->setBackgroundColor(UIColor::whiteColor());
  view->addSubview(table);
  if (auto owner = std::dynamic_pointer_cast<Owner>(ownerObject)) {
    owner->setView(view);
    owner->tableView = table;
    table->setDataSource(owner);
    table->setDelegate(owner);
  }
  return {view};
}

}  // namespace kelvo
