#include "platform/uikit/UIImagePickerController.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Exception.h"
#include "platform/foundation/Files.h"
#include "platform/uikit/CGImage.h"
#include "platform/uikit/ImageCodec.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UIWindow.h"
#include "support/TestSandbox.h"

namespace kelvo {
namespace {

struct Recorder : UIImagePickerControllerDelegate {
  std::optional<UIImagePickerMediaInfo> picked;
  int cancels = 0;
  void imagePickerControllerDidFinishPickingMediaWithInfo(UIImagePickerController&,
                                                          const UIImagePickerMediaInfo& info) override {
    picked = info;
  }
  void imagePickerControllerDidCancel(UIImagePickerController&) override { ++cancels; }
};

class ImagePickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UIImagePickerController::resetForTesting();
    picker_ = UIImagePickerController::create();
    picker_->setPickerDelegate(recorder_);
  }

  // A 40 x 30 picture whose left half is black and right half white.
  static std::string writePicture() {
    Bytes rgba(40 * 30 * 4, 0xff);
    for (std::size_t y = 0; y < 30; ++y) {
      for (std::size_t x = 0; x < 20; ++x) {
        for (std::size_t c = 0; c < 3; ++c) rgba[(y * 40 + x) * 4 + c] = 0;
      }
    }
    auto png = ImageCodec::encodePng(*CGImage::create(40, 30, rgba));
    EXPECT_TRUE(png.ok());
    const auto path = testing::sandboxRoot() + "/album.png";
    EXPECT_TRUE(Files::writeAtomically(path, *png).ok());
    return path;
  }

  // A grey picture of `width` x `height` pixels at `name` in the sandbox.
  static std::string writePlain(const std::string& name, std::size_t width, std::size_t height) {
    auto png = ImageCodec::encodePng(*CGImage::create(width, height, Bytes(width * height * 4, 0x80)));
    EXPECT_TRUE(png.ok());
    const auto path = testing::sandboxRoot() + "/" + name;
    EXPECT_TRUE(Files::writeAtomically(path, *png).ok());
    return path;
  }

  // The picker on the screen, as a presenting screen shows it.
  void show() {
    window_->setRootViewController(picker_);
    window_->makeKeyAndVisible();
  }

  std::shared_ptr<UIWindow> window_ = UIWindow::create();
  std::shared_ptr<UIImagePickerController> picker_;
  std::shared_ptr<Recorder> recorder_ = std::make_shared<Recorder>();
};

TEST_F(ImagePickerTest, ReturnsTheGivenFileAndWithEditingItsCentredSquare) {
  UIImagePickerController::setImageFile(writePicture());
  ASSERT_TRUE(picker_->pick());
  ASSERT_TRUE(recorder_->picked);
  EXPECT_EQ(recorder_->picked->originalImage->size().width, 40);
  EXPECT_FALSE(recorder_->picked->editedImage);

  picker_->setAllowsEditing(true);
  ASSERT_TRUE(picker_->pick());
  const auto& edited = recorder_->picked->editedImage;
  ASSERT_TRUE(edited);
  EXPECT_EQ(edited->size().width, 30);
  EXPECT_EQ(edited->size().height, 30);
  ASSERT_TRUE(recorder_->picked->cropRect);
  EXPECT_EQ(recorder_->picked->cropRect->origin.x, 5);
  // The square starts 5 points in: 15 black columns, then white.
  const auto pixels = edited->CGImage();
  const auto at = [&](std::size_t x) { return pixels->bytes()[x * 4]; };
  EXPECT_EQ(at(14), 0);
  EXPECT_EQ(at(15), 0xff);
}

TEST_F(ImagePickerTest, NothingToReturnTellsNothingAndCancelTellsTheDelegate) {
  EXPECT_FALSE(picker_->pick());
  EXPECT_FALSE(recorder_->picked);
  picker_->cancel();
  EXPECT_EQ(recorder_->cancels, 1);
}

TEST_F(ImagePickerTest, TheAlbumShowsEveryPictureInTheOrderGivenAndATapChoosesThatOne) {
  UIImagePickerController::setImageFiles(
      {writePlain("wide.png", 60, 20), writePlain("tall.png", 20, 50), writePlain("square.png", 30, 30)});
  show();
  const char* shown[] = {"wide.png", "tall.png", "square.png"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(shown[i]);
    const auto cells = UIScreenProbe::findViewsWithAccessibilityLabel("照片 " + std::to_string(i + 1));
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(UIScreenProbe::findViewWithImage(shown[i])->superview(), cells[0]);
  }
  EXPECT_TRUE(UIScreenProbe::findViewsWithAccessibilityLabel("照片 4").empty());
  // Four a row: the third is right of the second, on the same row.
  const CGPoint second = UIScreenProbe::screenCenterOf(UIScreenProbe::findViewWithImage("tall.png"));
  const CGPoint third = UIScreenProbe::screenCenterOf(UIScreenProbe::findViewWithImage("square.png"));
  EXPECT_GT(third.x, second.x);
  EXPECT_EQ(third.y, second.y);

  ASSERT_TRUE(UIScreenProbe::tapView(UIScreenProbe::findViewWithImage("tall.png")));
  ASSERT_TRUE(recorder_->picked);
  EXPECT_EQ(recorder_->picked->originalImage->size().width, 20);
  EXPECT_EQ(recorder_->picked->originalImage->size().height, 50);
  EXPECT_FALSE(picker_->pick(3)) << "no fourth picture";
}

TEST_F(ImagePickerTest, TheCameraSnapsTheFirstPictureWithItsShutterAndTheAlbumComesBack) {
  UIImagePickerController::setImageFiles({writePlain("first.png", 60, 20), writePlain("second.png", 20, 50)});
  picker_->setSourceType(UIImagePickerControllerSourceType::Camera);
  show();
  EXPECT_TRUE(picker_->isNavigationBarHidden());
  EXPECT_TRUE(UIScreenProbe::findViewsWithAccessibilityLabel("照片 1").empty()) << "the camera shows no album";
  const auto shutter = UIScreenProbe::findViewsWithAccessibilityLabel("拍照");
  ASSERT_EQ(shutter.size(), 1u);
  ASSERT_TRUE(UIScreenProbe::tapView(shutter[0]));
  ASSERT_TRUE(recorder_->picked);
  EXPECT_EQ(recorder_->picked->originalImage->size().width, 60);
  ASSERT_TRUE(UIScreenProbe::tapView(UIScreenProbe::findViewWithText("取消")));
  EXPECT_EQ(recorder_->cancels, 1);

  picker_->setSourceType(UIImagePickerControllerSourceType::PhotoLibrary);
  EXPECT_FALSE(picker_->isNavigationBarHidden());
  EXPECT_EQ(UIScreenProbe::findViewsWithAccessibilityLabel("照片 2").size(), 1u);
  EXPECT_TRUE(UIScreenProbe::findViewsWithAccessibilityLabel("拍照").empty());
}

TEST_F(ImagePickerTest, AMissingSourceIsUnavailableAndRefused) {
  UIImagePickerController::setSourceTypeAvailable(UIImagePickerControllerSourceType::Camera, false);
  EXPECT_FALSE(UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType::Camera));
  EXPECT_TRUE(UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType::PhotoLibrary));
  EXPECT_THROW(picker_->setSourceType(UIImagePickerControllerSourceType::Camera), Exception);
  picker_->setSourceType(UIImagePickerControllerSourceType::PhotoLibrary);
  EXPECT_EQ(picker_->sourceType(), UIImagePickerControllerSourceType::PhotoLibrary);
}

}  // namespace
}  // namespace kelvo
