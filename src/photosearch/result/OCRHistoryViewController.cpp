/*
 * Builds and drives the result screen for a stored record. The factory wraps the record id in a
 * PhotoSource, attaches a search-history handler that holds the screen, and subscribes to the
 * common notifications. On load the table is connected and the handler is asked for the record's
 * answers. Back goes through the handler, and a retake goes through the navigation controller.
 * handler_ is what searchHandler() returns, so the table and the screen's own actions use the same
 * handler.
 */
#include "photosearch/result/OCRHistoryViewController.h"

#include <utility>

#include "capture/model/PhotoSource.h"
#include "capture/model/RicherPhotoSource.h"
#include "photosearch/result/OCRPostQuestionViewController.h"
#include "photosearch/result/OCRSearchHistoryDataSourceAndHandler.h"
#include "platform/uikit/UINavigationController.h"
#include "shell/base/ScreenTable.h"

namespace kelvo {

// The one-argument form that the screen table calls: a fresh handler is marked not adopted, then
// the shared setup below runs.
std::shared_ptr<OCRHistoryViewController> OCRHistoryViewController::initWithRecordId(const std::string& recordId) {
  auto handler = OCRSearchHistoryDataSourceAndHandler::create();
  handler->setIsAdopted(false);
  return initWithRecordId(recordId, std::move(handler));
}

std::shared_ptr<OCRHistoryViewController> OCRHistoryViewController::initWithRecordId(
    const std::string& recordId, std::shared_ptr<OCRSearchHistoryDataSourceAndHandler> handler) {
  // Built with new rather than make_shared because the constructor is protected.
  std::shared_ptr<OCRHistoryViewController> screen(new OCRHistoryViewController());
  auto photo = std::make_shared<PhotoSource>();
  photo->setRecordId(recordId);
  screen->setQuestionPhotoSource(std::move(photo));
  screen->handler_ = std::move(handler);
  // The holder is set only after handler_ is stored on the screen.
  screen->handler_->setHolder(screen->selfController());
  // A failed load is retried by the handler itself: no upload-again here.
  screen->observeCommonNotifications();
  return screen;
}

void OCRHistoryViewController::registerClass() {
  ScreenTable::define<OCRHistoryViewController, BaseViewController>(kName).initializer(
      "initWithRecordId:", [](std::string recordId) { return initWithRecordId(recordId); });
}

OCRHistoryViewController::~OCRHistoryViewController() = default;

std::shared_ptr<OCRSearchDataSourceAndHandler> OCRHistoryViewController::searchHandler() const { return handler_; }

void OCRHistoryViewController::viewDidLoad() {
  // The picture comes with the record's results.
  OcrResultViewController::viewDidLoad();
  connectTable();
  // The request carries the PhotoSource that holds only the record id, and connectTable has
  // already run before it.
  handler_->startGetAnswersWithPhoto(questionPhotoSource());
  setFirstLoad(true);
}

void OCRHistoryViewController::onClickBack() { handler_->goBack(); }

void OCRHistoryViewController::photoManagerDidFinishedPickRicherPhotoSource(
    PhotoManager&, const std::shared_ptr<RicherPhotoSource>& photo) {
  auto nav = navigationController();
  // With no photo or no navigation controller the pick is ignored and this screen stays.
  if (!photo || !nav) return;
  // Popping drops the navigation's hold on this screen, which still runs.
  auto keep = selfController();
  auto next = OCRPostQuestionViewController::initWithRicherPhotoSource(photo);
  // Pop then push, both without animation, so the new search screen takes this one's place on the
  // stack instead of stacking above it.
  nav->popViewControllerAnimated(false);
  nav->pushViewController(next, false);
}

}  // namespace kelvo
