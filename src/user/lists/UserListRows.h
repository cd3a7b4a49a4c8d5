// What the user's own lists share about their items and rows: the typed
// view of a list of registry objects, the merge that skips an id already
// listed, the index of an id, a row taken from its interface file, and the
// picture preview opened from a row's picture. Stateless; main thread.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class KXImageView;
class UIGestureRecognizer;
class UIViewController;

namespace user_list_rows {

using Items = std::vector<std::shared_ptr<KVCObject>>;

// The items of a page as the list holds them; none for a missing page.
template <typename T>
Items itemsOf(const std::optional<std::vector<std::shared_ptr<T>>>& page) {
  Items items;
  if (page) items.assign(page->begin(), page->end());
  return items;
}

// The item at `index` as T, or null past the list or of another class.
template <typename T>
std::shared_ptr<T> itemAt(const Items& list, std::int64_t index) {
  if (index < 0 || index >= static_cast<std::int64_t>(list.size())) return nullptr;
  return std::dynamic_pointer_cast<T>(list[static_cast<std::size_t>(index)]);
}

// The index of the first T whose key equals `key`, or -1.
template <typename T, typename Key, typename KeyOf>
std::int64_t indexById(const Items& list, const Key& key, KeyOf keyOf) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto item = std::dynamic_pointer_cast<T>(list[i]);
    if (item && keyOf(*item) == key) return static_cast<std::int64_t>(i);
  }
  return -1;
}

// Appends each item of `page`, in order, unless an item of an equal key is
// already listed (the ones appended before it included).
template <typename T, typename KeyOf>
void mergeById(Items& list, const Items& page, KeyOf keyOf) {
  for (const auto& object : page) {
    auto item = std::dynamic_pointer_cast<T>(object);
    if (!item) continue;
    if (indexById<T>(list, keyOf(*item), keyOf) < 0) list.push_back(item);
  }
}

// The first object of class T that the interface file `nibName` makes with
// `owner`; null when it makes none.
std::shared_ptr<KVCObject> loadRowObject(const std::string& nibName, const std::shared_ptr<KVCObject>& owner,
                                         const std::function<bool(const KVCObject&)>& isRow);
template <typename T>
std::shared_ptr<T> loadRow(const std::string& nibName, const std::shared_ptr<KVCObject>& owner) {
  return std::static_pointer_cast<T>(loadRowObject(
      nibName, owner, [](const KVCObject& object) { return dynamic_cast<const T*>(&object) != nullptr; }));
}

// The picture at full size over `owner`.
void showPicturePreview(const std::shared_ptr<KXImageView>& picture, const std::shared_ptr<UIViewController>& owner);
// The same for the tapped KXImageView.
void showPicturePreview(UIGestureRecognizer& recognizer, const std::shared_ptr<UIViewController>& owner);

}  // namespace user_list_rows
}  // namespace kelvo
