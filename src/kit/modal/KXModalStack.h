// The stack behind the alert and loading-view managers: the open modal
// views, oldest first, of which only the newest (the key view) shows.
// Opening a view hides the key view behind it; closing the key view brings
// the one below back; closing a view hidden behind a newer one only takes
// it out. The stack holds its views. A view type T provides, for the stack:
//   hideBehind()        its window hides as a newer view opens over it;
//   showOnTop()         it shows as the key view (opened, or back on top);
//   closeOnTop(last)    it leaves the screen as the key view; `last` when no
//                       view remains under it;
//   leaveHidden()       it leaves the stack while hidden behind another.
// Owned by its manager; main thread only.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

namespace kelvo {

template <typename T>
class KXModalStack {
 public:
  void show(const std::shared_ptr<T>& view) {
    if (!view) return;
    if (auto key = key_.lock()) {
      key->hideBehind();
      key_.reset();
    }
    views_.push_back(view);
    key_ = view;
    view->showOnTop();
  }

  // Takes out every entry of `view`. Nothing when there is no key view.
  void dismiss(const std::shared_ptr<T>& view) {
    auto key = key_.lock();
    if (!key || views_.empty() || !view) return;
    // Kept alive until the end of this step, whoever held it before.
    const std::shared_ptr<T> closing = view;
    views_.erase(std::remove(views_.begin(), views_.end(), closing), views_.end());
    if (closing != key) {
      closing->leaveHidden();
      return;
    }
    const bool last = views_.empty();
    key_.reset();
    closing->closeOnTop(last);
    if (last) return;
    auto below = views_.back();
    key_ = below;
    below->showOnTop();
  }

  bool contains(const T* view) const {
    return std::any_of(views_.begin(), views_.end(), [view](const std::shared_ptr<T>& open) {
      return open.get() == view;
    });
  }

  // Oldest first.
  const std::vector<std::shared_ptr<T>>& views() const { return views_; }
  // The view that shows; null when none.
  std::shared_ptr<T> key() const { return key_.lock(); }

 private:
  std::vector<std::shared_ptr<T>> views_;
  std::weak_ptr<T> key_;
};

}  // namespace kelvo
