// The loader of one list of another user's profile (questions, answers or
// posts): pages the user's items ten at a time from offset 0, drops items it
// already holds, and tells its adapter what to show, drawing only while its
// tab is the selected one. Subclasses supply the page request (startLoadData)
// and the sameness of two items (isDataDuplicate). Made by the profile's
// interface file, held by the tab switcher; holds its adapter. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/foundation/KVCObject.h"
#include "user/other/LoadOtherUserTrendsDelegate.h"

namespace kelvo {

class Page;
class ServiceResultObject;
class ShowOtherUserTableViewAdapter;
class UIControl;
class User;

class LoadOtherUserTableViewProxy : public KVCObject, public LoadOtherUserTrendsDelegate {
 public:
  using Items = std::vector<std::shared_ptr<KVCObject>>;
  static constexpr std::uint64_t kPageSize = 10;
  // Where a failed page's toast is centred: half the screen's width across.
  static constexpr double kToastY = 37.5;

  LoadOtherUserTableViewProxy();
  ~LoadOtherUserTableViewProxy() override;

  // The tab switcher (de)selects the list: the load-more footer shows only
  // on the selected list, which then shows its data (asking for the first
  // page when nothing was loaded yet).
  void setSelected(bool selected);
  bool selected() const { return selected_; }
  // Back to nothing loaded at offset 0; the selected list asks again at once,
  // the others when next selected.
  void resetAndLoadDataIfSelected();
  // The next page, for the selected list only.
  void loadMoreOtherUserTrends() override;
  // The retry button's action: the next page, then the adapter redraws.
  void loadMoreButtonOnClicked(UIControl& sender);

  void setAdapter(const std::shared_ptr<ShowOtherUserTableViewAdapter>& adapter) { adapter_ = adapter; }
  const std::shared_ptr<ShowOtherUserTableViewAdapter>& adapter() const { return adapter_; }
  void setOtherUser(const std::shared_ptr<User>& user) { otherUser_ = user; }
  const std::shared_ptr<User>& otherUser() const { return otherUser_; }
  const Items& data() const { return data_; }
  const std::shared_ptr<Page>& currentPage() const { return currentPage_; }

 protected:
  // Starts the request of currentPage() for otherUser() with this loader as
  // its owner; the reply goes to handleLoadDataResult. The base asks nothing.
  virtual void startLoadData() {}
  // YES drops `fresh` as the same item as `held`. The base keeps everything.
  virtual bool isDataDuplicate(const KVCObject& held, const KVCObject& fresh) const;
  // A page's items (none on failure) and its result.
  void handleLoadDataResult(const Items& items, const std::shared_ptr<ServiceResultObject>& result);

  // The request's owner key: this loader.
  std::shared_ptr<void> requestOwner() { return sharedFromThisAs<LoadOtherUserTableViewProxy>(); }

 private:
  void showCurrentData();
  void showNewData(const Items& items);
  void appendNewData(const Items& items);
  void requestPage();

  std::shared_ptr<ShowOtherUserTableViewAdapter> adapter_;
  bool selected_ = false;
  Items data_;
  std::shared_ptr<Page> currentPage_;
  std::shared_ptr<User> otherUser_;
};

}  // namespace kelvo
