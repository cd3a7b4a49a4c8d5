#include "photosearch/result/OcrResultViewController.h"

#include <algorithm>
#include <utility>

#include "capture/model/PhotoSource.h"
#include "foundation/style/ColorStyle.h"
#include "kit/image/ImagePreView.h"
#include "kit/image/KXImageView.h"
#include "photosearch/result/OCRResultNotifications.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {

// The area below the title bar: the picture area on top, as tall as the
// picture's height constraint (up to kMaxPictureShare of the area; a
// taller picture scrolls), and the answers area filling the rest.
class OCRResultContentView final : public UIView {
 public:
  static std::shared_ptr<OCRResultContentView> create(CGRect frame) { return make<OCRResultContentView>(frame); }

  void layoutSubviews() override {
    UIView::layoutSubviews();
    auto container = imageContainer.lock();
    auto answersArea = answers.lock();
    auto scrollView = scroll.lock();
    auto pictureView = picture.lock();
    auto height = pictureHeight.lock();
    if (!container || !answersArea || !scrollView || !pictureView || !height) return;
    const CGRect area = bounds();
    const CGFloat pictureH = std::max<CGFloat>(0, height->constant());
    const CGFloat shown = std::min(pictureH, area.size.height * OcrResultViewController::kMaxPictureShare);
    container->setFrame(CGRectMake(0, 0, area.size.width, shown));
    scrollView->setFrame(CGRectMake(0, 0, area.size.width, shown));
    scrollView->setContentSize(CGSizeMake(area.size.width, pictureH));
    pictureView->setFrame(CGRectMake(0, 0, area.size.width, pictureH));
    answersArea->setFrame(CGRectMake(0, shown, area.size.width, area.size.height - shown));
  }

  std::weak_ptr<UIView> imageContainer;
  std::weak_ptr<UIView> answers;
  std::weak_ptr<UIScrollView> scroll;
  std::weak_ptr<UIView> picture;
  std::weak_ptr<NSLayoutConstraint> pictureHeight;
};

namespace {

constexpr CGFloat kBarTop = 20;
constexpr CGFloat kBarHeight = 44;
constexpr CGFloat kSideButtonWidth = 80;

UIColor barColor() { return ColorStyle::readableGreenColor(); }

NibObjects buildInterface(const std::shared_ptr<KVCObject>& owner) {
  const CGRect bounds = UIScreen::mainScreen()->bounds();
  const CGFloat width = bounds.size.width;
  auto view = UIView::create(bounds);
  view->setBackgroundColor(UIColor::colorWithWhite(0.94, 1));
  OcrResultViewController::Outlets o;

  auto titleBar = UIView::create(CGRectMake(0, 0, width, kBarTop + kBarHeight));
  titleBar->setBackgroundColor(barColor());
  view->addSubview(titleBar);
  o.constraintVerticalSpaceTitleTopToSuperviewTop = NSLayoutConstraint::constraintWithItem(
      titleBar, NSLayoutAttribute::Top, NSLayoutRelation::Equal, view, NSLayoutAttribute::Top, 1, 0);
  view->addConstraint(o.constraintVerticalSpaceTitleTopToSuperviewTop);
  o.buttonBack = UIButton::create(CGRectMake(0, kBarTop, kSideButtonWidth, kBarHeight));
  o.buttonBack->setTitle(std::string(OcrResultViewController::kBackTitle), UIControlStateNormal);
  o.buttonBack->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  titleBar->addSubview(o.buttonBack);
  o.naviTitleLabel = UILabel::create(CGRectMake(kSideButtonWidth, kBarTop, width - 2 * kSideButtonWidth, kBarHeight));
  o.naviTitleLabel->setTextAlignment(NSTextAlignment::Center);
  o.naviTitleLabel->setTextColor(UIColor::whiteColor());
  o.naviTitleLabel->setFont(UIFont::systemFontOfSize(20));
  o.naviTitleLabel->setText(OcrResultViewController::kTitle);
  titleBar->addSubview(o.naviTitleLabel);

  const CGFloat top = kBarTop + kBarHeight;
  auto content = OCRResultContentView::create(CGRectMake(0, top, width, bounds.size.height - top));
  content->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  o.viewContent = content;
  view->addSubview(content);

  o.viewImageContainer = UIView::create(CGRectMake(0, 0, width, OcrResultViewController::kNoImageHeight));
  o.viewImageContainer->setBackgroundColor(UIColor::colorWithWhite(0.2, 1));
  o.viewImageContainer->setClipsToBounds(true);
  content->addSubview(o.viewImageContainer);
  o.scrollViewQuestionImage = UIScrollView::create(o.viewImageContainer->bounds());
  o.viewImageContainer->addSubview(o.scrollViewQuestionImage);
  o.imageViewQuestion = KXImageView::create(o.scrollViewQuestionImage->bounds());
  o.imageViewQuestion->setContentMode(UIViewContentMode::ScaleToFill);
  o.imageViewQuestion->setUserInteractionEnabled(true);
  o.imageViewQuestion->setAccessibilityLabel(std::string("题目图片"));
  o.scrollViewQuestionImage->addSubview(o.imageViewQuestion);
  o.constraintImageHeight =
      NSLayoutConstraint::constraintWithItem(o.imageViewQuestion, NSLayoutAttribute::Height, NSLayoutRelation::Equal,
                                             nullptr, NSLayoutAttribute::NotAnAttribute, 1,
                                             OcrResultViewController::kNoImageHeight);
  o.imageViewQuestion->addConstraint(o.constraintImageHeight);

  o.viewAnswersContainer = UIView::create(CGRectMake(0, OcrResultViewController::kNoImageHeight, width,
                                                     content->bounds().size.height - OcrResultViewController::kNoImageHeight));
  o.viewAnswersContainer->setBackgroundColor(UIColor::whiteColor());
  content->addSubview(o.viewAnswersContainer);
  o.contentTableView = UITableView::create(o.viewAnswersContainer->bounds());
  o.contentTableView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  o.contentTableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
  o.contentTableView->setScrollEnabled(false);
  o.viewAnswersContainer->addSubview(o.contentTableView);

  content->imageContainer = o.viewImageContainer;
  content->answers = o.viewAnswersContainer;
  content->scroll = o.scrollViewQuestionImage;
  content->picture = o.imageViewQuestion;
  content->pictureHeight = o.constraintImageHeight;

  if (auto screen = std::dynamic_pointer_cast<OcrResultViewController>(owner)) {
    // The subclasses' own back runs through the base's name.
    addScreenAction(*o.buttonBack, screen, &OcrResultViewController::onClickBack, UIControlEventTouchUpInside);
    auto tap = UITapGestureRecognizer::create();
    addScreenAction(*tap, screen, &OcrResultViewController::tapQuestionImage);
    o.imageViewQuestion->addGestureRecognizer(tap);
    screen->setOutlets(std::move(o));
    screen->setView(view);
  }
  return {view};
}

}  // namespace

void OcrResultViewController::registerNib() {
  UINib::registerBuilder(kNibName, buildInterface);
  nameScreenActions("OcrResultViewController",
                    screenAction("tapQuestionImage:", &OcrResultViewController::tapQuestionImage),
                    screenAction("onClickBack:", &OcrResultViewController::onClickBack));
}

OcrResultViewController::OcrResultViewController() : BaseViewController(kNibName) {}

OcrResultViewController::~OcrResultViewController() {
  NotificationCenter::defaultCenter()->removeObserver(static_cast<const void*>(this));
  // The handler may outlive the screen for a moment (a request's block):
  // without data source and delegate it no longer reloads the table.
  if (auto& table = outlets_.contentTableView) {
    table->setDelegate(nullptr);
    table->setDataSource(nullptr);
  }
}

void OcrResultViewController::setOutlets(Outlets outlets) { outlets_ = std::move(outlets); }

const std::shared_ptr<PhotoSource>& OcrResultViewController::questionPhotoSource() {
  if (!questionPhotoSource_) questionPhotoSource_ = std::make_shared<PhotoSource>();
  return questionPhotoSource_;
}

CGFloat OcrResultViewController::questionImageHeight() {
  const auto& image = questionPhotoSource()->image();
  if (!image) return kNoImageHeight;
  const CGSize size = image->size();
  if (size.width <= 0) return kNoImageHeight;
  return size.height / size.width * UIScreen::mainScreen()->bounds().size.width;
}

void OcrResultViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  if (!title().empty() && outlets_.naviTitleLabel) outlets_.naviTitleLabel->setText(title());
}

void OcrResultViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  view()->layoutIfNeeded();
  updateRowHeight();
  isFirstLoad_ = false;
}

void OcrResultViewController::updateImageContainerView() {
  if (outlets_.imageViewQuestion) outlets_.imageViewQuestion->setImage(questionPhotoSource()->image());
  if (outlets_.constraintImageHeight) outlets_.constraintImageHeight->setConstant(questionImageHeight());
  if (outlets_.viewContent) outlets_.viewContent->setNeedsLayout();
  view()->layoutIfNeeded();
}

void OcrResultViewController::connectTable() {
  auto handler = searchHandler();
  auto& table = outlets_.contentTableView;
  if (!handler || !table) return;
  // A press on the row neither highlights nor selects it: its buttons and
  // pages take the taps.
  table->setAllowsSelection(false);
  table->setDelegate(sharedFromThisAs<OcrResultViewController>());
  table->setDataSource(handler);
  handler->setContentTableView(table);
}

void OcrResultViewController::updateRowHeight() {
  if (outlets_.viewContent) outlets_.viewContent->layoutIfNeeded();
  tableViewHeight_ = outlets_.viewAnswersContainer ? outlets_.viewAnswersContainer->frame().size.height : 0;
  if (auto handler = searchHandler()) handler->updateTableViewHeight(tableViewHeight_);
}

void OcrResultViewController::observe(const char* name, std::function<void(OcrResultViewController&)> action) {
  std::weak_ptr<OcrResultViewController> weak = sharedFromThisAs<OcrResultViewController>();
  NotificationCenter::defaultCenter()->addObserver(static_cast<const void*>(this), name, nullptr,
                                                   [weak, action = std::move(action)](const Notification&) {
                                                     if (auto screen = weak.lock()) action(*screen);
                                                   });
}

void OcrResultViewController::observeCommonNotifications() {
  observe(kOCRTakePhotoAgainNotification, [](OcrResultViewController& screen) { screen.takePhotoAction(); });
  observe(kOCRAskOthersNotification, [](OcrResultViewController& screen) {
    if (auto handler = screen.searchHandler()) handler->askOthers();
  });
  observe(kOCRAdoptAnswersNotification, [](OcrResultViewController& screen) {
    if (auto handler = screen.searchHandler()) handler->adoptAnswers();
  });
  observe(kOCRTakePhotoTutorialNotification, [](OcrResultViewController& screen) {
    if (auto handler = screen.searchHandler()) handler->browserTakePhotoTutorial();
  });
}

void OcrResultViewController::onClickBack() {
  if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void OcrResultViewController::tapQuestionImage(UIGestureRecognizer&) {
  const auto& image = questionPhotoSource()->image();
  if (!image) return;
  ImagePreView::imagePreViewWithImageURL(std::nullopt, selfController(), image)->showRealImage();
}

void OcrResultViewController::loadQuestionImageWithUrl(const std::string& url) {
  const auto& photo = questionPhotoSource();
  photo->setNetURL(url);
  if (!outlets_.imageViewQuestion) return;
  outlets_.imageViewQuestion->setDelegate(sharedFromThisAs<OcrResultViewController>());
  outlets_.imageViewQuestion->loadImageWithPhotoSource(photo, UIImage::imageNamed(kPlaceholderImage), false);
}

void OcrResultViewController::kxImageViewDidLoadImageFinished(KXImageView&) {
  updateImageContainerView();
  updateRowHeight();
}

CGFloat OcrResultViewController::tableViewHeightForRowAtIndexPath(UITableView&, const NSIndexPath&) {
  return tableViewHeight_;
}

void OcrResultViewController::takePhotoAction() {
  if (!photoManager_) {
    auto self = sharedFromThisAs<OcrResultViewController>();
    photoManager_ = PhotoManager::initWithDelegate(self, self);
    photoManager_->setEditingTipsText(kRetakeTipsText);
    photoManager_->setForQuestionOrAnswer(true);
    photoManager_->setForQuestion(true);
    photoManager_->setIsDismissWithAnimation(false);
    if (retakesInLandscape()) photoManager_->setNeedLandscape(true);
  }
  photoManager_->show();
}

}  // namespace kelvo
