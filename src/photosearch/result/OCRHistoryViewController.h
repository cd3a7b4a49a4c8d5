// The result screen of a stored photo-search record, opened from a
// photo-search push or the user's question list with the record's id (its
// text, as the record manager keeps it). Its handler loads the record's
// answers and picture once; a retake replaces this screen by a new
// photo-search screen and leaves the stored record open. Opened by name
// from the screen table. Main thread.
#pragma once

#include <memory>
#include <string>

#include "photosearch/result/OcrResultViewController.h"

namespace kelvo {

class OCRSearchHistoryDataSourceAndHandler;

class OCRHistoryViewController : public OcrResultViewController {
 public:
  static constexpr const char* kName = "OCRHistoryViewController";

  // initWithRecordId: - a handler with the record not adopted, loading.
  static std::shared_ptr<OCRHistoryViewController> initWithRecordId(const std::string& recordId);
  // initWithRecordId:handler:.
  static std::shared_ptr<OCRHistoryViewController> initWithRecordId(
      const std::string& recordId, std::shared_ptr<OCRSearchHistoryDataSourceAndHandler> handler);
  // Registers the screen ("initWithRecordId:").
  static void registerClass();
  ~OCRHistoryViewController() override;

  const std::shared_ptr<OCRSearchHistoryDataSourceAndHandler>& handler() const { return handler_; }

  void viewDidLoad() override;
  void onClickBack() override;

  // PhotoManagerDelegate: a new photo-search screen takes this one's place.
  void photoManagerDidFinishedPickRicherPhotoSource(PhotoManager& manager,
                                                    const std::shared_ptr<RicherPhotoSource>& photo) override;

 protected:
  OCRHistoryViewController() = default;
  std::shared_ptr<OCRSearchDataSourceAndHandler> searchHandler() const override;

 private:
  std::shared_ptr<OCRSearchHistoryDataSourceAndHandler> handler_;
};

}  // namespace kelvo
