// The system picker of a photo: the camera or the photo album. Neither
// exists here: the picture it returns is a file given to it
// (setImageFile), and the user's part is played by pick and cancel. With
// allowsEditing the user also accepts the editor's square: the edited image
// is the largest centred square of the upright picture. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/uikit/Geometry.h"
#include "platform/uikit/UINavigationController.h"

namespace kelvo {

class UIImage;
class UIImagePickerController;

enum class UIImagePickerControllerSourceType : int { PhotoLibrary = 0, Camera = 1, SavedPhotosAlbum = 2 };

// What the picker hands over (the platform's info dictionary).
struct UIImagePickerMediaInfo {
  std::string mediaType = "public.image";
  std::shared_ptr<UIImage> originalImage;
  // Only with allowsEditing.
  std::shared_ptr<UIImage> editedImage;
  std::optional<CGRect> cropRect;
};

// Held weakly. Optional methods.
class UIImagePickerControllerDelegate {
 public:
  virtual ~UIImagePickerControllerDelegate() = default;
  // imagePickerController:didFinishPickingMediaWithInfo:.
  virtual void imagePickerControllerDidFinishPickingMediaWithInfo(UIImagePickerController& picker,
                                                                  const UIImagePickerMediaInfo& info) {
    (void)picker;
    (void)info;
  }
  virtual void imagePickerControllerDidCancel(UIImagePickerController& picker) { (void)picker; }
};

class UIImagePickerController : public UINavigationController {
 public:
  // The album's cancel button: its title.
  static constexpr const char* kCancelTitle = "取消";

  // With the album's screen, whose cancel button calls cancel().
  static std::shared_ptr<UIImagePickerController> create();

  // The script: which sources the phone has (all by default) and the
  // picture the camera takes and the album returns (none by default).
  static bool isSourceTypeAvailable(UIImagePickerControllerSourceType type);
  static void setSourceTypeAvailable(UIImagePickerControllerSourceType type, bool available);
  static void setImageFile(std::string path);
  static std::string imageFile();
  static void resetForTesting();

  UIImagePickerControllerSourceType sourceType() const { return sourceType_; }
  // Throws NSInvalidArgumentException for a source the phone does not have.
  void setSourceType(UIImagePickerControllerSourceType type);
  bool allowsEditing() const { return allowsEditing_; }
  void setAllowsEditing(bool allows) { allowsEditing_ = allows; }
  std::shared_ptr<UIImagePickerControllerDelegate> pickerDelegate() const { return pickerDelegate_.lock(); }
  void setPickerDelegate(const std::shared_ptr<UIImagePickerControllerDelegate>& delegate) {
    pickerDelegate_ = delegate;
  }

  // The user takes or chooses the picture: the delegate hears of it. False
  // (and nothing is told) when there is no picture to return.
  bool pick();
  // The user cancels.
  void cancel();

  // The editor's square for an upright picture of `size`.
  static CGRect editingCropRect(CGSize size);

 private:
  UIImagePickerControllerSourceType sourceType_ = UIImagePickerControllerSourceType::PhotoLibrary;
  bool allowsEditing_ = false;
  std::weak_ptr<UIImagePickerControllerDelegate> pickerDelegate_;
};

}  // namespace kelvo
