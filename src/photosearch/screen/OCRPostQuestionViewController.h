// The photo-search result screen of a photo just taken and cropped, made
// with that photo and pushed. For now its interface file shows the title;
// the upload and the search come with the result screens' own work. Main
// thread.
#pragma once

#include <memory>

#include "shell/base/BaseViewController.h"

namespace kelvo {

class RicherPhotoSource;

class OCRPostQuestionViewController : public BaseViewController {
 public:
  static constexpr const char* kTitle = "搜题结果";

  // initWithRicherPhotoSource:.
  explicit OCRPostQuestionViewController(std::shared_ptr<RicherPhotoSource> photo);
  // Registers the screen ("initWithRicherPhotoSource:") and its interface
  // file.
  static void registerClass();

  const std::shared_ptr<RicherPhotoSource>& photo() const { return photo_; }

 private:
  std::shared_ptr<RicherPhotoSource> photo_;
};

}  // namespace kelvo
