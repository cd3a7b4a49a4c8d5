// The photo-search result screen: opened with a photo just taken and
// cropped (the home page's camera) or with a stored record from the
// message box. Its OCRSearchHandler commits the photo, waits for the
// result and serves the row; the screen flies the new picture in from
// where the crop frame was, keeps swipe-back off until an answer is
// adopted, and retakes the photo in place (closing the record of the
// previous photo). Opened by name from the screen table. Main thread.
#pragma once

#include <memory>
#include <string>

#include "photosearch/result/OcrResultViewController.h"

namespace kelvo {

class OCRSearchHandler;
class RicherPhotoSource;
class UIImageView;

class OCRPostQuestionViewController : public OcrResultViewController {
 public:
  static constexpr const char* kName = "OCRPostQuestionViewController";
  static constexpr const char* kAppearAnimationID = "show question image";
  static constexpr double kAppearAnimationSeconds = 0.5;
  static constexpr const char* kRetakeEventId = "5105";

  // initWithRicherPhotoSource: - after taking a photo.
  static std::shared_ptr<OCRPostQuestionViewController> initWithRicherPhotoSource(
      std::shared_ptr<RicherPhotoSource> photo);
  // initWithRecordId: - a stored record from the message box.
  static std::shared_ptr<OCRPostQuestionViewController> initWithRecordId(const std::string& recordId);
  // initWithRecordId:handler:.
  static std::shared_ptr<OCRPostQuestionViewController> initWithRecordId(const std::string& recordId,
                                                                         std::shared_ptr<OCRSearchHandler> handler);
  // Registers the screen ("initWithRicherPhotoSource:", "initWithRecordId:").
  static void registerClass();
  ~OCRPostQuestionViewController() override;

  const std::shared_ptr<RicherPhotoSource>& richerPhotoSource() const { return richerPhotoSource_; }
  const std::shared_ptr<OCRSearchHandler>& handler() const { return handler_; }
  bool isAlreadyAnimated() const { return isAlreadyAnimated_; }
  bool isHistoryVisited() const { return isHistoryVisited_; }
  // The picture flying in; null when no appear animation runs.
  const std::shared_ptr<UIImageView>& imageViewAnimater() const { return imageViewAnimater_; }

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void onClickBack() override;

  // PhotoManagerDelegate: the retaken photo replaces the current one.
  void photoManagerDidFinishedPickRicherPhotoSource(PhotoManager& manager,
                                                    const std::shared_ptr<RicherPhotoSource>& photo) override;

 protected:
  OCRPostQuestionViewController() = default;
  std::shared_ptr<OCRSearchDataSourceAndHandler> searchHandler() const override;
  void takePhotoAction() override;
  bool retakesInLandscape() const override { return true; }

 private:
  void adoptHandler(std::shared_ptr<OCRSearchHandler> handler);
  void showQuestionImageAppearAnimation();
  void showQuestonImageAnimationFinished();

  std::shared_ptr<RicherPhotoSource> richerPhotoSource_;
  std::shared_ptr<OCRSearchHandler> handler_;
  bool isAlreadyAnimated_ = false;
  bool isHistoryVisited_ = false;
  std::shared_ptr<UIImageView> imageViewAnimater_;
};

}  // namespace kelvo
