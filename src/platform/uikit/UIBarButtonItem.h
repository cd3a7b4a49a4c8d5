// A button on a navigation bar: a title, an image or the client's own view,
// with one target-action that a tap on it sends (the bar makes the button
// for title and image items; a custom view takes its own touches).
// Held by std::shared_ptr (by its navigation item); main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/uikit/UIBarItem.h"

namespace kelvo {

class UIView;

enum class UIBarButtonItemStyle { Plain = 0, Bordered = 1, Done = 2 };

class UIBarButtonItem : public UIBarItem {
 public:
  using Action = std::function<void(UIBarButtonItem& sender)>;

  UIBarButtonItem();
  ~UIBarButtonItem() override;

  // initWithTitle:style:target:action: and its image and custom-view forms.
  // `target` only identifies the action (see setTarget); it may be null.
  static std::shared_ptr<UIBarButtonItem> createWithTitle(std::string title, UIBarButtonItemStyle style,
                                                          const void* target, Action action);
  static std::shared_ptr<UIBarButtonItem> createWithImage(std::shared_ptr<UIImage> image,
                                                          UIBarButtonItemStyle style, const void* target,
                                                          Action action);
  static std::shared_ptr<UIBarButtonItem> createWithCustomView(std::shared_ptr<UIView> view);

  UIBarButtonItemStyle style() const { return style_; }
  void setStyle(UIBarButtonItemStyle style);
  // Null for title and image items.
  const std::shared_ptr<UIView>& customView() const { return customView_; }
  void setCustomView(std::shared_ptr<UIView> view);

  // The one target-action; setting it replaces the earlier one. A member
  // function of an object held weakly is skipped once the object is gone.
  void setTarget(const void* target, Action action);
  template <typename T>
  void setTarget(const std::shared_ptr<T>& target, void (T::*method)(UIBarButtonItem&)) {
    std::weak_ptr<T> weak = target;
    setTarget(static_cast<const void*>(target.get()), [weak, method](UIBarButtonItem& sender) {
      if (auto t = weak.lock()) ((*t).*method)(sender);
    });
  }
  const void* target() const { return target_; }
  bool hasAction() const { return static_cast<bool>(action_); }

  // What a tap on the item does: runs the action when the item is enabled.
  // Returns whether it ran.
  bool sendAction();

 private:
  std::shared_ptr<UIView> customView_;
  const void* target_ = nullptr;
  Action action_;
  UIBarButtonItemStyle style_ = UIBarButtonItemStyle::Plain;
};

}  // namespace kelvo
