/*
 * A process-wide script, guarded by one mutex, holds which source types are missing and the
 * ordered list of picture files; the static setters fill it and every reader copies it under the
 * lock. create builds the picker as a navigation controller rooted at an album screen, and
 * setSourceType swaps that root for a camera screen built on first use. Both screens and the
 * album's cancel item hold the picker weakly and route taps into pick or cancel. pick loads the
 * chosen file, crops it to the centred square when editing is allowed, and reports to the weakly
 * held delegate.
 */
#include "platform/uikit/UIImagePickerController.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>

#include "platform/foundation/Exception.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIBarButtonItem.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UINavigationBar.h"
#include "platform/uikit/UINavigationItem.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIScrollView.h"

namespace kelvo {
namespace {

// State shared by every picker in the process; each access takes the mutex. A source is available
// unless it is in missing, so an empty set means all sources are available.
struct Script {
  std::mutex mutex;
  std::set<UIImagePickerControllerSourceType> missing;
  std::vector<std::string> imageFiles;
};

// A function-local static, built on the first call, so the script exists before any setter or
// reader touches it.
Script& script() {
  static Script instance;
  return instance;
}

// The album's grid: four pictures a row with thin gaps, as the phone lays
// its camera roll out.
constexpr int kColumns = 4;
// The gap also runs along both outer edges, so a row of four pictures has five gaps.
constexpr CGFloat kAlbumGap = 2;
// The camera's bar under its viewfinder, and its shutter.
constexpr CGFloat kCameraBarHeight = 96;
constexpr CGFloat kShutterSide = 66;

// The album: every picture of the script, a tap choosing it.
class AlbumController : public UIViewController {
 public:
  // Weak, because the picker owns this screen through album_ and its navigation stack; a strong
  // pointer would make a cycle.
  explicit AlbumController(std::weak_ptr<UIImagePickerController> picker) : picker_(std::move(picker)) {}

  void viewDidLoad() override {
    UIViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(UIColor::whiteColor());
    // Under the album's bar, which lies over the top of its screen.
    const CGFloat top = UIScreen::kStatusBarHeight + UINavigationBar::kHeight;
    // The height is clamped at 0 when the view is shorter than the status bar and navigation bar
    // together.
    auto grid = UIScrollView::create(
        CGRectMake(0, top, root->bounds().size.width, std::max<CGFloat>(root->bounds().size.height - top, 0)));
    grid->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    root->addSubview(grid);
    // For example, a width of 320 gives (320 - 5 * 2) / 4 = 77.5 points a side.
    const CGFloat side = (root->bounds().size.width - (kColumns + 1) * kAlbumGap) / kColumns;
    // The file list is read once, when the view loads, so a later setImageFiles does not change an
    // album that is already built.
    const auto files = UIImagePickerController::imageFiles();
    for (std::size_t i = 0; i < files.size(); ++i) {
      // For example, i = 5 with side 77.5 lands in column 1 of row 1: x = y = 2 + 79.5 = 81.5.
      const CGFloat x = kAlbumGap + static_cast<CGFloat>(i % kColumns) * (side + kAlbumGap);
      const CGFloat y = kAlbumGap + static_cast<CGFloat>(i / kColumns) * (side + kAlbumGap);
      auto cell = UIButton::create(CGRectMake(x, y, side, side));
      // The label counts from 1 while pick counts from 0, so the cell labelled with 3 picks index
      // 2.
      cell->setAccessibilityLabel(UIImagePickerController::kPictureLabel + std::to_string(i + 1));
      cell->setClipsToBounds(true);
      cell->setBackgroundColor(UIColor::lightGrayColor());
      // The picture fills its square as the roll crops it; the cell takes
      // the tap for it.
      auto picture = UIImageView::create(cell->bounds());
      picture->setContentMode(UIViewContentMode::ScaleAspectFill);
      picture->setClipsToBounds(true);
      // With interaction off, touches pass through the picture to the button underneath.
      picture->setUserInteractionEnabled(false);
      picture->setImage(UIImage::imageWithContentsOfFile(files[i]));
      cell->addSubview(picture);
      // Each tap locks the weak pointer; if the picker is gone, the tap does nothing.
      std::weak_ptr<UIImagePickerController> picker = picker_;
      cell->addTarget(
          cell.get(),
          [picker, i](UIControl&, UIEvent*) {
            if (auto shown = picker.lock()) shown->pick(i);
          },
          UIControlEventTouchUpInside);
      grid->addSubview(cell);
    }
    // This is ceiling division: 5 files give 2 rows, and 0 files give 0 rows, leaving only the top
    // gap as content height.
    const std::size_t rows = (files.size() + kColumns - 1) / kColumns;
    grid->setContentSize(CGSizeMake(root->bounds().size.width, kAlbumGap + static_cast<CGFloat>(rows) * (side + kAlbumGap)));
  }

 private:
  std::weak_ptr<UIImagePickerController> picker_;
};

// The camera: a black viewfinder over a bar with cancel and the shutter,
// which photographs the script's first picture.
class CameraController : public UIViewController {
 public:
  explicit CameraController(std::weak_ptr<UIImagePickerController> picker) : picker_(std::move(picker)) {}

  void viewDidLoad() override {
    UIViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(UIColor::blackColor());
    const CGRect b = root->bounds();
    // Pinned to the bottom edge; the flexible top margin keeps it there when the view resizes.
    auto bar = UIView::create(CGRectMake(0, b.size.height - kCameraBarHeight, b.size.width, kCameraBarHeight));
    bar->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin);
    bar->setBackgroundColor(UIColor::colorWithWhite(0.12, 1));
    root->addSubview(bar);
    // The shutter is centred in the bar, in the bar's coordinates, since it is added to the bar: y
    // = (96 - 66) / 2 = 15.
    auto shutter = UIButton::create(CGRectMake((b.size.width - kShutterSide) / 2, (kCameraBarHeight - kShutterSide) / 2,
                                               kShutterSide, kShutterSide));
    shutter->setBackgroundColor(UIColor::whiteColor());
    // A corner radius of half the side turns the square into a circle.
    shutter->layer()->setCornerRadius(kShutterSide / 2);
    shutter->layer()->setBorderWidth(4);
    shutter->layer()->setBorderColor(UIColor::colorWithWhite(0.6, 1));
    shutter->setAccessibilityLabel(std::string(UIImagePickerController::kShutterLabel));
    std::weak_ptr<UIImagePickerController> picker = picker_;
    shutter->addTarget(
        shutter.get(),
        [picker](UIControl&, UIEvent*) {
          // The shutter always picks index 0. With no files, pick returns false and the delegate
          // is told nothing.
          if (auto shown = picker.lock()) shown->pick(0);
        },
        UIControlEventTouchUpInside);
    bar->addSubview(shutter);
    // Centred vertically in the bar: (96 - 44) / 2 = 26.
    auto cancel = UIButton::create(CGRectMake(8, (kCameraBarHeight - 44) / 2, 64, 44));
    cancel->setTitle(std::string(UIImagePickerController::kCancelTitle), UIControlStateNormal);
    cancel->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    cancel->addTarget(
        cancel.get(),
        [picker](UIControl&, UIEvent*) {
          if (auto shown = picker.lock()) shown->cancel();
        },
        UIControlEventTouchUpInside);
    bar->addSubview(cancel);
  }

 private:
  std::weak_ptr<UIImagePickerController> picker_;
};

}  // namespace

// The picker must exist before the album is built, because the album keeps a weak pointer to it.
// album_ is kept so that setSourceType can put the album back after the camera.
std::shared_ptr<UIImagePickerController> UIImagePickerController::create() {
  auto picker = std::make_shared<UIImagePickerController>();
  auto album = std::make_shared<AlbumController>(picker);
  album->setTitle(kAlbumTitle);
  // The way out of the album, as the phone's has it.
  std::weak_ptr<UIImagePickerController> weak = picker;
  // The action captures only a weak pointer, so the bar item does not keep the picker alive.
  album->navigationItem()->setRightBarButtonItem(UIBarButtonItem::createWithTitle(
      kCancelTitle, UIBarButtonItemStyle::Plain, picker.get(), [weak](UIBarButtonItem&) {
        if (auto shown = weak.lock()) shown->cancel();
      }));
  picker->initWithRootViewController(album);
  picker->album_ = album;
  return picker;
}

bool UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType type) {
  auto& s = script();
  std::lock_guard lock(s.mutex);
  return s.missing.count(type) == 0;
}

// Insert and erase do nothing on a repeat, so marking the same source twice is harmless.
void UIImagePickerController::setSourceTypeAvailable(UIImagePickerControllerSourceType type, bool available) {
  auto& s = script();
  std::lock_guard lock(s.mutex);
  if (available) {
    s.missing.erase(type);
  } else {
    s.missing.insert(type);
  }
}

void UIImagePickerController::setImageFiles(std::vector<std::string> paths) {
  auto& s = script();
  std::lock_guard lock(s.mutex);
  s.imageFiles = std::move(paths);
}

// Replaces the whole list with this one entry.
void UIImagePickerController::setImageFile(std::string path) { setImageFiles({std::move(path)}); }

// Returns a copy, so callers can go through the list without holding the lock.
std::vector<std::string> UIImagePickerController::imageFiles() {
  auto& s = script();
  std::lock_guard lock(s.mutex);
  return s.imageFiles;
}

std::string UIImagePickerController::imageFile() {
  auto files = imageFiles();
  return files.empty() ? std::string() : files.front();
}

// Restores the defaults: every source available and no pictures.
void UIImagePickerController::resetForTesting() {
  auto& s = script();
  std::lock_guard lock(s.mutex);
  s.missing.clear();
  s.imageFiles.clear();
}

// Throws before changing anything, so on failure the shown screen and sourceType_ stay as they
// were.
void UIImagePickerController::setSourceType(UIImagePickerControllerSourceType type) {
  if (!isSourceTypeAvailable(type)) {
    throw Exception("NSInvalidArgumentException", "Source type " + std::to_string(static_cast<int>(type)) +
                                                      " not available");
  }
  const bool camera = type == UIImagePickerControllerSourceType::Camera;
  // The camera screen is built on first request and then reused. sharedFromThisAs needs the picker
  // to be owned by a shared_ptr, which create provides.
  if (camera && !camera_) camera_ = std::make_shared<CameraController>(sharedFromThisAs<UIImagePickerController>());
  // Replaces the whole stack with the single root, so any screens pushed above the old root are
  // dropped.
  setViewControllers({camera ? camera_ : album_});
  // The navigation bar is hidden for the camera, whose own bottom bar carries cancel.
  setNavigationBarHidden(camera);
  sourceType_ = type;
}

// Takes the largest centred square, floored to whole points. For example, 301 x 200 gives side 200
// and origin (floor(50.5), 0) = (50, 0).
CGRect UIImagePickerController::editingCropRect(CGSize size) {
  const CGFloat side = std::floor(std::min(size.width, size.height));
  return {{std::floor((size.width - side) / 2), std::floor((size.height - side) / 2)}, {side, side}};
}

bool UIImagePickerController::pick(std::size_t index) {
  const auto files = imageFiles();
  // An index past the end and an unreadable file both give null, and both return false.
  auto original = index < files.size() ? UIImage::imageWithContentsOfFile(files[index]) : nullptr;
  if (!original) return false;
  UIImagePickerMediaInfo info;
  info.originalImage = original;
  if (allowsEditing_) {
    const CGRect crop = editingCropRect(original->size());
    // An opaque context of exactly the crop's size at scale 1, so the edited image's pixels match
    // points.
    UIGraphicsBeginImageContextWithOptions(crop.size, true, 1);
    // Drawing at the negated crop origin puts the crop's top-left at the context's origin; the
    // rest of the picture falls outside and is clipped.
    original->drawAtPoint({-crop.origin.x, -crop.origin.y});
    info.editedImage = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    info.cropRect = crop;
  }
  // Still returns true when the delegate has been released and nobody is told.
  if (auto delegate = pickerDelegate()) delegate->imagePickerControllerDidFinishPickingMediaWithInfo(*this, info);
  return true;
}

void UIImagePickerController::cancel() {
  if (auto delegate = pickerDelegate()) delegate->imagePickerControllerDidCancel(*this);
}

}  // namespace kelvo
