/*
 * Pages another user's items for one profile list and keeps its adapter's loading, error,
 * noMoreData and data in step. Requests go out through the subclass's startLoadData on a first
 * show, a load-more or after a reset. handleLoadDataResult toasts failures, clears loading and
 * passes the items to appendNewData, which filters held items, moves the offset and decides
 * whether paging ends. The adapter redraws only while the list is selected.
 */
#include "user/other/LoadOtherUserTableViewProxy.h"

#include <string>

#include "foundation/legacy/Page.h"
#include "foundation/service/ServiceResultObject.h"
#include "kit/modal/KXToast.h"
#include "kit/refresh/KXRefreshFooterView.h"
#include "platform/uikit/UIScreen.h"
#include "user/other/ShowOtherUserTableViewAdapter.h"

namespace kelvo {

LoadOtherUserTableViewProxy::LoadOtherUserTableViewProxy()
    : currentPage_(Page::pageWithOffset(0, kPageSize)) {}

LoadOtherUserTableViewProxy::~LoadOtherUserTableViewProxy() = default;

bool LoadOtherUserTableViewProxy::isDataDuplicate(const KVCObject&, const KVCObject&) const { return false; }

void LoadOtherUserTableViewProxy::setSelected(bool selected) {
  selected_ = selected;
  if (!adapter_) return;
  if (adapter_->footerView) adapter_->footerView->setHidden(!selected);
  if (selected) showCurrentData();
}

void LoadOtherUserTableViewProxy::showCurrentData() {
  // A request in flight is left alone. Otherwise an empty list that may still have more asks for
  // its first page, and a list with data or at its end just stops the spinner.
  if (!adapter_->loading) {
    if (!adapter_->noMoreData && data_.empty()) {
      // Loading before the request: a refused request answers at once.
      adapter_->loading = true;
      requestPage();
    } else {
      adapter_->loading = false;
    }
  }
  adapter_->data = data_;
  adapter_->reloadData();
}

void LoadOtherUserTableViewProxy::resetAndLoadDataIfSelected() {
  if (adapter_) adapter_->resetData();
  data_.clear();
  currentPage_ = Page::pageWithOffset(0, kPageSize);
  if (selected_ && adapter_) showCurrentData();
}

void LoadOtherUserTableViewProxy::loadMoreOtherUserTrends() {
  // Unselected or adapterless lists never request, so only the visible tab pages.
  if (!selected_ || !adapter_) return;
  adapter_->loading = true;
  requestPage();
}

void LoadOtherUserTableViewProxy::loadMoreButtonOnClicked(UIControl&) {
  loadMoreOtherUserTrends();
  if (adapter_) adapter_->reloadData();
}

void LoadOtherUserTableViewProxy::requestPage() { startLoadData(); }

void LoadOtherUserTableViewProxy::handleLoadDataResult(const Items& items,
                                                       const std::shared_ptr<ServiceResultObject>& result) {
  if (!adapter_) return;
  if (result && result->success()) {
    adapter_->error = false;
  } else {
    // A null result, or one without detail, toasts an empty text.
    const std::string detail = result && result->detail ? *result->detail : std::string();
    KXToast::makeToastAtCenterPosition(detail, CGPointMake(UIScreen::mainScreen()->bounds().size.width / 2, kToastY),
                                       0);
    adapter_->error = true;
  }
  adapter_->loading = false;
  showNewData(items);
}

void LoadOtherUserTableViewProxy::showNewData(const Items& items) {
  appendNewData(items);
  if (selected_) adapter_->reloadData();
}

void LoadOtherUserTableViewProxy::appendNewData(const Items& items) {
  Items kept;
  for (const auto& fresh : items) {
    // Null items are skipped and never stored.
    if (!fresh) continue;
    bool held = false;
    for (const auto& old : data_) {
      if (old && isDataDuplicate(*old, *fresh)) {
        held = true;
        break;
      }
    }
    if (!held) kept.push_back(fresh);
  }
  // An empty page ends paging only when it was not a failure, so a failed load can still be
  // retried. The offset stays put either way.
  if (items.empty()) {
    if (!adapter_->error) adapter_->noMoreData = true;
    return;
  }
  // The offset moves by the page the server gave, and only a short reply
  // ends paging: judging by the items kept after dropping the ones already
  // held would end a list whose full page merely repeated a few, leaving
  // every later item out of reach.
  currentPage_->offset += kPageSize;
  data_.insert(data_.end(), kept.begin(), kept.end());
  // Example: a reply of 7 items sets noMoreData, while a reply of 10 moves the offset from 0 to 10
  // and keeps paging.
  adapter_->noMoreData = items.size() < kPageSize;
  adapter_->data = data_;
}

}  // namespace kelvo
