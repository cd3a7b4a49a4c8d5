/*
 * Runs the photo-search result screen for either a freshly taken photo or a stored record id. Both
 * factories set the question PhotoSource and call adoptHandler, which makes the OCRSearchHandler
 * hold the screen and subscribes to the common notifications plus upload-again. viewDidLoad
 * chooses between the history request and the live request by isHistoryVisited_. viewDidAppear
 * sets swipe-back from the handler and, once per photo, flies the picture from its crop rectangle
 * into the image container. A retake closes the old record, swaps in the new photo and asks the
 * handler to search again on the same screen.
 */
#include "photosearch/result/OCRPostQuestionViewController.h"

#include <numbers>
#include <utility>

#include "analytics/KXUMSAgent.h"
#include "capture/model/PhotoSource.h"
#include "capture/model/RicherPhotoSource.h"
#include "kit/image/KXImageView.h"
#include "photosearch/record/QKOCRMessageManager.h"
#include "photosearch/result/OCRSearchHandler.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "shell/base/ScreenTable.h"

namespace kelvo {
namespace {

// The turn that brings a camera picture, shown as turned right, back to
// how the camera held it.
CGFloat appearRotation(UIImageOrientation orientation) {
  // Example: a camera image tagged Up is drawn as Right and then turned by -π/2 as it lands; Right
  // and every orientation not listed get no turn.
  switch (orientation) {
    case UIImageOrientation::Up: return -std::numbers::pi / 2;
    case UIImageOrientation::Down: return std::numbers::pi / 2;
    case UIImageOrientation::Left: return std::numbers::pi;
    default: return 0;
  }
}

}  // namespace

std::shared_ptr<OCRPostQuestionViewController> OCRPostQuestionViewController::initWithRicherPhotoSource(
    std::shared_ptr<RicherPhotoSource> photo) {
  std::shared_ptr<OCRPostQuestionViewController> screen(new OCRPostQuestionViewController());
  screen->richerPhotoSource_ = std::move(photo);
  // A null photo leaves the question PhotoSource null.
  screen->setQuestionPhotoSource(screen->richerPhotoSource_ ? screen->richerPhotoSource_->photoSource() : nullptr);
  screen->adoptHandler(OCRSearchHandler::create());
  screen->isHistoryVisited_ = false;
  return screen;
}

std::shared_ptr<OCRPostQuestionViewController> OCRPostQuestionViewController::initWithRecordId(
    const std::string& recordId) {
  return initWithRecordId(recordId, OCRSearchHandler::create());
}

std::shared_ptr<OCRPostQuestionViewController> OCRPostQuestionViewController::initWithRecordId(
    const std::string& recordId, std::shared_ptr<OCRSearchHandler> handler) {
  std::shared_ptr<OCRPostQuestionViewController> screen(new OCRPostQuestionViewController());
  screen->isHistoryVisited_ = true;
  auto photo = std::make_shared<PhotoSource>();
  photo->setRecordId(recordId);
  screen->setQuestionPhotoSource(std::move(photo));
  screen->adoptHandler(std::move(handler));
  return screen;
}

void OCRPostQuestionViewController::adoptHandler(std::shared_ptr<OCRSearchHandler> handler) {
  handler_ = std::move(handler);
  handler_->setHolder(selfController());
  observeCommonNotifications();
  // On upload-again the handler restarts the upload; the lambda receives the base screen and casts
  // it to this class to reach handler_.
  observe(OCRSearchHandler::kUploadAgainNotification, [](OcrResultViewController& screen) {
    static_cast<OCRPostQuestionViewController&>(screen).handler_->restartUpload();
  });
}

void OCRPostQuestionViewController::registerClass() {
  ScreenTable::define<OCRPostQuestionViewController, BaseViewController>(kName)
      .initializer("initWithRicherPhotoSource:",
                   [](std::shared_ptr<RicherPhotoSource> photo) { return initWithRicherPhotoSource(std::move(photo)); })
      .initializer("initWithRecordId:", [](std::string recordId) { return initWithRecordId(recordId); });
}

OCRPostQuestionViewController::~OCRPostQuestionViewController() = default;

std::shared_ptr<OCRSearchDataSourceAndHandler> OCRPostQuestionViewController::searchHandler() const { return handler_; }

void OCRPostQuestionViewController::viewDidLoad() {
  OcrResultViewController::viewDidLoad();
  updateImageContainerView();
  connectTable();
  // A history record asks for its stored answers by record id. A fresh photo sends the PhotoSource
  // inside the RicherPhotoSource, or null when none was given.
  if (isHistoryVisited_) {
    handler_->startGetHistoryAnswersWithPhoto(questionPhotoSource());
  } else {
    handler_->startGetAnswersWithPhoto(richerPhotoSource_ ? richerPhotoSource_->photoSource() : nullptr);
  }
  // Cleared so the next viewDidAppear plays the appear animation once.
  isAlreadyAnimated_ = false;
  setFirstLoad(true);
}

void OCRPostQuestionViewController::viewDidAppear(bool animated) {
  OcrResultViewController::viewDidAppear(animated);
  // Swipe-back follows the handler on every appearance and is turned back on in viewDidDisappear,
  // so it is not left off for the next screen.
  setSwipingReturnEnabled(handler_->isNeedOpenSwiping());
  // The flag is set for history records too, so they skip the flight; it stays set until
  // viewDidLoad or a retake clears it.
  if (!isAlreadyAnimated_) {
    if (!isHistoryVisited_) showQuestionImageAppearAnimation();
    isAlreadyAnimated_ = true;
  }
}

void OCRPostQuestionViewController::viewDidDisappear(bool animated) {
  OcrResultViewController::viewDidDisappear(animated);
  setSwipingReturnEnabled(true);
}

void OCRPostQuestionViewController::onClickBack() { handler_->goBack(); }

void OCRPostQuestionViewController::showQuestionImageAppearAnimation() {
  const auto& photo = richerPhotoSource_ ? richerPhotoSource_->photoSource() : nullptr;
  const auto& image = photo ? photo->image() : nullptr;
  // With no photo or no image nothing animates, and the real image view keeps its visibility.
  if (!image) return;
  // The real image view is hidden while the copy flies and is shown again in the finish handler.
  // layoutIfNeeded brings the container's frame, read below, up to date.
  imageViewQuestion()->setHidden(true);
  view()->layoutIfNeeded();
  auto shown = image;
  CGFloat rotation = 0;
  if (richerPhotoSource_->isFromCamera()) {
    // A camera image is redrawn tagged Right and then rotated by appearRotation, so it lands the
    // way the camera held it.
    shown = UIImage::imageWithCGImage(image->CGImage(), image->scale(), UIImageOrientation::Right);
    rotation = appearRotation(image->imageOrientation());
  }
  imageViewAnimater_ = UIImageView::createWithImage(shown);
  imageViewAnimater_->setContentMode(UIViewContentMode::ScaleToFill);
  // The flight starts at the crop rectangle, where the photo was framed.
  imageViewAnimater_->setFrame(richerPhotoSource_->cropRect());
  view()->addSubview(imageViewAnimater_);

  // The container's frame is in viewContent's coordinates; converting it gives the end frame in
  // this view's space, the same space as the start frame.
  const CGRect target = view()->convertRectFromView(viewImageContainer()->frame(), viewContent());
  // Weak capture: if the screen is gone by the time the animation ends, the stop handler does
  // nothing.
  std::weak_ptr<OCRPostQuestionViewController> weak = sharedFromThisAs<OCRPostQuestionViewController>();
  UIView::beginAnimations(kAppearAnimationID);
  UIView::setAnimationDuration(kAppearAnimationSeconds);
  UIView::setAnimationDidStopHandler([weak](const std::string&, bool) {
    if (auto screen = weak.lock()) screen->showQuestonImageAnimationFinished();
  });
  // Frame and transform changes made between begin and commit animate together over
  // kAppearAnimationSeconds (0.5 s).
  imageViewAnimater_->setFrame(target);
  if (rotation != 0) imageViewAnimater_->setTransform(CGAffineTransformMakeRotation(rotation));
  UIView::commitAnimations();
}

void OCRPostQuestionViewController::showQuestonImageAnimationFinished() {
  // exchange clears the field first, so a second call finds null and only unhides the image view.
  if (auto animater = std::exchange(imageViewAnimater_, nullptr)) animater->removeFromSuperview();
  imageViewQuestion()->setHidden(false);
}

void OCRPostQuestionViewController::takePhotoAction() {
  OcrResultViewController::takePhotoAction();
  // The retake event is logged after the base action runs.
  KXUMSAgent::getInstance()->logEvent(kRetakeEventId, kRetakeEventId);
}

void OCRPostQuestionViewController::photoManagerDidFinishedPickRicherPhotoSource(
    PhotoManager&, const std::shared_ptr<RicherPhotoSource>& photo) {
  if (!photo) return;
  // The previous photo's record will never be looked at again.
  if (const auto& recordId = questionPhotoSource()->recordId(); recordId && !recordId->empty()) {
    QKOCRMessageManager::sharedManager()->closeOCRRecordWithRecordID(*recordId);
  }
  richerPhotoSource_ = photo;
  setQuestionPhotoSource(photo->photoSource());
  updateImageContainerView();
  // Reset so the next appearance animates the new photo.
  isAlreadyAnimated_ = false;
  handler_->retakePhoto(photo->photoSource());
}

}  // namespace kelvo
