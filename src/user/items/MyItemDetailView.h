// The popup of one owned item over the my-items screen: picture and name
// in a rounded panel over a dimmed background; it fades in over 0.2 s and,
// on a tap on the background or the close button, fades out over 0.2 s and
// leaves. Virtual and physical items have their own popups (interface files
// "PropertyItemDetailView", "EntityItemDetailView"), which build on this
// one. Held by the view it is added to; main thread.
#pragma once

#include <memory>

#include "platform/uikit/UIView.h"

namespace kelvo {

class BaseItem;
class KXImageView;
class UIControl;
class UILabel;
class UITapGestureRecognizer;

class MyItemDetailView : public UIView {
 public:
  static constexpr const char* kPropertyNib = "PropertyItemDetailView";
  static constexpr const char* kEntityNib = "EntityItemDetailView";
  static constexpr const char* kPictureFolder = "MyItem/Detail";
  static constexpr const char* kEntityPicturePlaceholder = "image_myitem_detail_item_default";
  static constexpr double kFadeSeconds = 0.2;

  static std::shared_ptr<MyItemDetailView> create(CGRect frame) { return make<MyItemDetailView>(frame); }
  // Lays out a popup of the base look; the popup files use it.
  static void buildBaseLook(const std::shared_ptr<MyItemDetailView>& view);
  // The dimmed backdrop that closes the popup on a tap, with a white panel
  // of that size centred on it; answers the panel.
  static std::shared_ptr<UIView> buildBackdrop(const std::shared_ptr<MyItemDetailView>& view, CGFloat width,
                                               CGFloat height);

  // The popup of the item's kind, filled and fading in; null for an item
  // that is neither a virtual nor a physical item, or without its file.
  static std::shared_ptr<MyItemDetailView> itemDetailViewWithItem(const std::shared_ptr<BaseItem>& item);

  void onTapBackground(UITapGestureRecognizer& recognizer);
  void onClickClose(UIControl& sender);

  // Outlets.
  std::shared_ptr<BaseItem> baseItem;
  std::shared_ptr<UIView> contentView;
  std::shared_ptr<KXImageView> imageViewItem;
  std::shared_ptr<UILabel> labelItemName;

 protected:
  // Keeps the item, rounds the panel, shows name and picture and starts the
  // fade-in. The popups of each kind add their own details after it.
  virtual void setDetailViewWithItem(const std::shared_ptr<BaseItem>& item);

 private:
  void fadeOut();
};

}  // namespace kelvo
