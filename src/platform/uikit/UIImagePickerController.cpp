#include "platform/uikit/UIImagePickerController.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>

#include "platform/foundation/Exception.h"
#include "platform/uikit/UIBarButtonItem.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UINavigationItem.h"

namespace kelvo {
namespace {

struct Script {
  std::mutex mutex;
  std::set<UIImagePickerControllerSourceType> missing;
  std::string imageFile;
};

Script& script() {
  static Script instance;
  return instance;
}

}  // namespace

std::shared_ptr<UIImagePickerController> UIImagePickerController::create() {
  auto picker = std::make_shared<UIImagePickerController>();
  auto album = std::make_shared<UIViewController>();
  // The way out of the album, as the phone's has it.
  std::weak_ptr<UIImagePickerController> weak = picker;
  album->navigationItem()->setRightBarButtonItem(UIBarButtonItem::createWithTitle(
      kCancelTitle, UIBarButtonItemStyle::Plain, picker.get(), [weak](UIBarButtonItem&) {
        if (auto shown = weak.lock()) shown->cancel();
      }));
  picker->initWithRootViewController(album);
  return picker;
}

bool UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType type) {
  auto& s = script();
  std::lock_guard lock(s.mutex);
  return s.missing.count(type) == 0;
}

void UIImagePickerController::setSourceTypeAvailable(UIImagePickerControllerSourceType type, bool available) {
  auto& s = script();
  std::lock_guard lock(s.mutex);
  if (available) {
    s.missing.erase(type);
  } else {
    s.missing.insert(type);
  }
}

void UIImagePickerController::setImageFile(std::string path) {
  auto& s = script();
  std::lock_guard lock(s.mutex);
  s.imageFile = std::move(path);
}

std::string UIImagePickerController::imageFile() {
  auto& s = script();
  std::lock_guard lock(s.mutex);
  return s.imageFile;
}

void UIImagePickerController::resetForTesting() {
  auto& s = script();
  std::lock_guard lock(s.mutex);
  s.missing.clear();
  s.imageFile.clear();
}

void UIImagePickerController::setSourceType(UIImagePickerControllerSourceType type) {
  if (!isSourceTypeAvailable(type)) {
    throw Exception("NSInvalidArgumentException", "Source type " + std::to_string(static_cast<int>(type)) +
                                                      " not available");
  }
  sourceType_ = type;
}

CGRect UIImagePickerController::editingCropRect(CGSize size) {
  const CGFloat side = std::floor(std::min(size.width, size.height));
  return {{std::floor((size.width - side) / 2), std::floor((size.height - side) / 2)}, {side, side}};
}

bool UIImagePickerController::pick() {
  const auto file = imageFile();
  auto original = file.empty() ? nullptr : UIImage::imageWithContentsOfFile(file);
  if (!original) return false;
  UIImagePickerMediaInfo info;
  info.originalImage = original;
  if (allowsEditing_) {
    const CGRect crop = editingCropRect(original->size());
    UIGraphicsBeginImageContextWithOptions(crop.size, true, 1);
    original->drawAtPoint({-crop.origin.x, -crop.origin.y});
    info.editedImage = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    info.cropRect = crop;
  }
  if (auto delegate = pickerDelegate()) delegate->imagePickerControllerDidFinishPickingMediaWithInfo(*this, info);
  return true;
}

void UIImagePickerController::cancel() {
  if (auto delegate = pickerDelegate()) delegate->imagePickerControllerDidCancel(*this);
}

}  // namespace kelvo
