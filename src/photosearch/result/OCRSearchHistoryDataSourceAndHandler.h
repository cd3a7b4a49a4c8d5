// The handler of a stored photo-search record's screen (opened from a push
// or the user's question list): it loads the record's results once, serves
// the one row by state, and carries out adopting, the satisfaction question
// on leaving ("满意" on the left here), asking others (which only closes
// the record) and the tutorial. Main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "photosearch/result/OCRResultPreviewListControllerDelegate.h"
#include "photosearch/result/OCRSearchDataSourceAndHandler.h"

namespace kelvo {

class OCRSearchHistoryDataSourceAndHandler : public OCRSearchDataSourceAndHandler,
                                             public OCRResultPreviewListControllerDelegate {
 public:
  static constexpr std::int64_t kStateLoading = 2;
  static constexpr std::int64_t kStateNoAnswer = 3;
  static constexpr std::int64_t kStateAnswers = 4;
  static constexpr std::int64_t kStateNetError = 6;
  static constexpr const char* kNetErrorTip = "网络调皮，加载失败了";
  static constexpr const char* kNetErrorButton = "重新加载";

  static std::shared_ptr<OCRSearchHistoryDataSourceAndHandler> create();
  ~OCRSearchHistoryDataSourceAndHandler() override;

  void startGetAnswersWithPhoto(const std::shared_ptr<PhotoSource>& photo) override;
  void updateTableViewHeight(double height) override;
  void goBack();
  void askOthers() override;
  void setIsAdopted(bool adopted) { isAdopted_ = adopted; }

  void OCRResultPreviewListControllerDidScrollToIndex(OCRResultPreviewListController& controller,
                                                      std::int64_t index) override;
  bool respondsToDidSelectIndex() const override { return true; }
  void OCRResultPreviewListControllerDidSelectIndex(OCRResultPreviewListController& controller,
                                                    std::int64_t index) override {}

  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override;

  std::int64_t currentOCRState() const { return currentOCRState_; }
  std::int64_t currentTabIndex() const { return currentTabIndex_; }

 private:
  OCRSearchHistoryDataSourceAndHandler();
  std::shared_ptr<OCRSearchHistoryDataSourceAndHandler> self();
  std::string adoptingRecordId() const override;
  void reload();

  std::int64_t currentOCRState_ = kStateLoading;
};

}  // namespace kelvo
