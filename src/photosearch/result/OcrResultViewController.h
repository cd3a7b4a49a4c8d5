// The common part of the photo-search result screens: its own title bar,
// the question picture at the top (in a scroll view, as wide as the
// screen) and below it a one-row table whose row the screen's search
// handler serves. The screen owns its handler and forwards the result
// views' notifications and the back button to it; it keeps the row as tall
// as the answers area, retakes the photo through a photo manager and
// shows the picture full screen when tapped. Built from the interface file
// "OcrResultViewController" (registerNib). Held like any screen; main
// thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "capture/photo/PhotoManager.h"
#include "kit/image/KXImageViewDelegate.h"
#include "photosearch/result/OCRSearchDataSourceAndHandler.h"
#include "platform/uikit/UITableView.h"
#include "shell/base/BaseViewController.h"

namespace kelvo {

class KXImageView;
class NSLayoutConstraint;
class PhotoSource;
class UIButton;
class UIGestureRecognizer;
class UILabel;
class UIScrollView;
class UIView;

class OcrResultViewController : public BaseViewController,
                                public UITableViewDelegate,
                                public OCRResultHolder,
                                public PhotoManagerDelegate,
                                public KXImageViewDelegate {
 public:
  static constexpr const char* kNibName = "OcrResultViewController";
  // The title bar's text; a title set before the view loads replaces it.
  static constexpr const char* kTitle = "搜题结果";
  static constexpr const char* kBackTitle = "返回";
  // The picture area of a photo whose picture is not there yet.
  static constexpr CGFloat kNoImageHeight = 100;
  // At most this share of the area below the title bar goes to the
  // picture; a taller picture scrolls inside it, so the answers keep room.
  static constexpr CGFloat kMaxPictureShare = 0.5;
  static constexpr const char* kPlaceholderImage = "image_myitem_detail_item_default";
  static constexpr const char* kRetakeTipsText = "一次只裁剪一道题，\n才可以搜到答案哦~";

  struct Outlets {
    std::shared_ptr<KXImageView> imageViewQuestion;
    std::shared_ptr<UIView> viewImageContainer;
    std::shared_ptr<UIView> viewContent;
    std::shared_ptr<UIView> viewAnswersContainer;
    std::shared_ptr<UIScrollView> scrollViewQuestionImage;
    std::shared_ptr<UITableView> contentTableView;
    std::shared_ptr<UILabel> naviTitleLabel;
    std::shared_ptr<UIButton> buttonBack;
    std::shared_ptr<NSLayoutConstraint> constraintImageHeight;
    std::shared_ptr<NSLayoutConstraint> constraintVerticalSpaceTitleTopToSuperviewTop;
  };

  // Registers the interface file. Part of the library's registration.
  static void registerNib();

  ~OcrResultViewController() override;

  // Called by the interface file.
  void setOutlets(Outlets outlets);

  const std::shared_ptr<KXImageView>& imageViewQuestion() const { return outlets_.imageViewQuestion; }
  const std::shared_ptr<UIView>& viewImageContainer() const { return outlets_.viewImageContainer; }
  const std::shared_ptr<UIView>& viewContent() const { return outlets_.viewContent; }
  const std::shared_ptr<UIView>& viewAnswersContainer() const { return outlets_.viewAnswersContainer; }
  const std::shared_ptr<UIScrollView>& scrollViewQuestionImage() const { return outlets_.scrollViewQuestionImage; }
  const std::shared_ptr<UITableView>& contentTableView() const { return outlets_.contentTableView; }
  const std::shared_ptr<UILabel>& naviTitleLabel() const { return outlets_.naviTitleLabel; }
  const std::shared_ptr<UIButton>& buttonBack() const { return outlets_.buttonBack; }
  const std::shared_ptr<NSLayoutConstraint>& constraintImageHeight() const { return outlets_.constraintImageHeight; }

  // The question photo; an empty photo is made the first time it is asked
  // for while none is set.
  const std::shared_ptr<PhotoSource>& questionPhotoSource();
  void setQuestionPhotoSource(std::shared_ptr<PhotoSource> photo) { questionPhotoSource_ = std::move(photo); }

  // The row height the table is given (the answers area's height, taken
  // before each appearance and when the stored picture has loaded).
  double tableViewHeight() const { return tableViewHeight_; }
  const std::shared_ptr<PhotoManager>& photoManager() const { return photoManager_; }
  bool isFirstLoad() const { return isFirstLoad_; }

  // kNoImageHeight without a picture; otherwise the picture's height at
  // the screen's width.
  CGFloat questionImageHeight();

  void viewDidLoad() override;
  // Lays the view out, then gives the row the answers area's height.
  void viewWillAppear(bool animated) override;

  // Actions of the interface file. Back pops the screen (animated); the
  // result screens hand it to their handler.
  virtual void onClickBack();
  // Full-screen picture viewer, only when the photo has a picture.
  void tapQuestionImage(UIGestureRecognizer& sender);

  // OCRResultHolder: the stored record's picture at `url`.
  void loadQuestionImageWithUrl(const std::string& url) override;

  // UITableViewDelegate
  CGFloat tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // PhotoManagerDelegate: only the richer photo is taken.
  bool respondsToRicherPhotoSource() const override { return true; }

  // KXImageViewDelegate: the stored picture has loaded.
  void kxImageViewDidLoadImageFinished(KXImageView& view) override;
  void kxImageViewDidLoadImageFailed(KXImageView& view) override { (void)view; }

 protected:
  OcrResultViewController();
  // The handler the screen owns; null for the bare base screen.
  virtual std::shared_ptr<OCRSearchDataSourceAndHandler> searchHandler() const { return nullptr; }
  // Shows the photo's picture and sizes the picture area for it.
  void updateImageContainerView();
  // The table's data source becomes the handler and the handler's table
  // the table.
  void connectTable();
  // The row follows the answers area's height.
  void updateRowHeight();
  // Runs `action` on the named notification until the screen goes.
  void observe(const char* name, std::function<void(OcrResultViewController&)> action);
  // The notifications both result screens answer alike: taking the photo
  // again, asking others, adopting and the tutorial.
  void observeCommonNotifications();
  // Retake: the photo manager (made on first use) is shown.
  virtual void takePhotoAction();
  // Whether the retake camera asks for landscape.
  virtual bool retakesInLandscape() const { return false; }
  void setFirstLoad(bool firstLoad) { isFirstLoad_ = firstLoad; }

 private:
  Outlets outlets_;
  std::shared_ptr<PhotoSource> questionPhotoSource_;
  std::shared_ptr<PhotoManager> photoManager_;
  double tableViewHeight_ = 0;
  bool isFirstLoad_ = false;
};

}  // namespace kelvo
