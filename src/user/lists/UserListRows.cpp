/*
 * Helpers shared by the user's list screens for taking a row out of an interface file and opening
 * a picture preview. The gesture overload of showPicturePreview forwards to the view overload.
 */
#include "user/lists/UserListRows.h"

#include "foundation/util/StringStyle.h"
#include "kit/image/ImagePreView.h"
#include "kit/image/KXImageView.h"
#include "platform/uikit/UIGestureRecognizer.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIViewController.h"

namespace kelvo::user_list_rows {

std::shared_ptr<KVCObject> loadRowObject(const std::string& nibName, const std::shared_ptr<KVCObject>& owner,
                                         const std::function<bool(const KVCObject&)>& isRow) {
  // Returns the first non-null object that `isRow` accepts, in the order loadNibNamed gives them;
  // null when none matches.
  for (const auto& object : loadNibNamed(nibName, owner)) {
    if (object && isRow(*object)) return object;
  }
  return nullptr;
}

void showPicturePreview(UIGestureRecognizer& recognizer, const std::shared_ptr<UIViewController>& owner) {
  // A recognizer on any view other than a KXImageView casts to null, which the overload below
  // turns into no preview.
  showPicturePreview(std::dynamic_pointer_cast<KXImageView>(recognizer.view()), owner);
}

void showPicturePreview(const std::shared_ptr<KXImageView>& picture, const std::shared_ptr<UIViewController>& owner) {
  if (!picture || !owner) return;
  // A picture without an address previews from the empty string. The thumbnail's address is turned
  // back into the full-size one with getOringinURLString, and the loaded image is passed along.
  const std::string full = StringStyle::getOringinURLString(picture->imageURL().value_or(""));
  ImagePreView::imagePreViewWithImageURL(full, owner, picture->image())->showRealImage();
}

}  // namespace kelvo::user_list_rows
