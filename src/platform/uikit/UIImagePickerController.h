// The system picker of a photo: the camera or the photo album. Neither
// exists here: the album holds the picture files given to it
// (setImageFiles) and the camera photographs the first of them. The album
// shows them as a grid of pictures under its cancel button ("取消"), each
// taken by a tap; the camera shows a black viewfinder with its shutter
// (labelled "拍照") and cancel. pick and cancel play the user's part for a
// caller without a screen. With allowsEditing the user also accepts the
// editor's square: the edited image is the largest centred square of the
// upright picture. Main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
  // The album's and the camera's cancel button: its title.
  static constexpr const char* kCancelTitle = "取消";
  // The album's title, and the camera's shutter: its accessibility label.
  static constexpr const char* kAlbumTitle = "相机胶卷";
  static constexpr const char* kShutterLabel = "拍照";
  // An album picture's accessibility label: this and its place from 1.
  static constexpr const char* kPictureLabel = "照片 ";

  // With the album's screen, whose cancel button calls cancel().
  static std::shared_ptr<UIImagePickerController> create();

  // The script: which sources the phone has (all by default) and the
  // pictures of the album, in its order (none by default), the first being
  // what the camera photographs. setImageFile(path) gives just that one.
  static bool isSourceTypeAvailable(UIImagePickerControllerSourceType type);
  static void setSourceTypeAvailable(UIImagePickerControllerSourceType type, bool available);
  static void setImageFiles(std::vector<std::string> paths);
  static void setImageFile(std::string path);
  static std::vector<std::string> imageFiles();
  // The first picture; empty when none.
  static std::string imageFile();
  static void resetForTesting();

  UIImagePickerControllerSourceType sourceType() const { return sourceType_; }
  // Throws NSInvalidArgumentException for a source the phone does not have.
  // The camera's screen takes the album's place, and back.
  void setSourceType(UIImagePickerControllerSourceType type);
  bool allowsEditing() const { return allowsEditing_; }
  void setAllowsEditing(bool allows) { allowsEditing_ = allows; }
  std::shared_ptr<UIImagePickerControllerDelegate> pickerDelegate() const { return pickerDelegate_.lock(); }
  void setPickerDelegate(const std::shared_ptr<UIImagePickerControllerDelegate>& delegate) {
    pickerDelegate_ = delegate;
  }

  // The user takes the picture, or chooses the album's picture at `index`
  // (from 0): the delegate hears of it. False (and nothing is told) when
  // there is no such picture or it cannot be read.
  bool pick(std::size_t index = 0);
  // The user cancels.
  void cancel();

  // The editor's square for an upright picture of `size`.
  static CGRect editingCropRect(CGSize size);

 private:
  UIImagePickerControllerSourceType sourceType_ = UIImagePickerControllerSourceType::PhotoLibrary;
  bool allowsEditing_ = false;
  std::weak_ptr<UIImagePickerControllerDelegate> pickerDelegate_;
  // The two first screens, one shown at a time by the source type.
  std::shared_ptr<UIViewController> album_;
  std::shared_ptr<UIViewController> camera_;
};

}  // namespace kelvo
