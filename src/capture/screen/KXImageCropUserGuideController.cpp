#include "capture/screen/KXImageCropUserGuideController.h"

#include "capture/video/FullScreenMoviePlayer.h"
#include "platform/uikit/NSParagraphStyle.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {

namespace {

// The card as laid out for landscape: the screen's long side across.
NibObjects buildInterface(const std::shared_ptr<KVCObject>& ownerObject) {
  const CGRect screen = UIScreen::mainScreen()->bounds();
  auto view = UIView::create(CGRectMake(0, 0, screen.size.height, screen.size.width));
  view->setBackgroundColor(UIColor::colorWithWhite(0, 0.75));
  auto label = UILabel::create(CGRectMake(20, screen.size.width / 2 - 40, screen.size.height - 40, 80));
  label->setText("框选一道题目，识别更准确\n轻触屏幕观看演示");
  label->setTextColor(UIColor::whiteColor());
  label->setFont(UIFont::systemFontOfSize(17));
  label->setTextAlignment(NSTextAlignment::Center);
  label->setNumberOfLines(2);
  view->addSubview(label);
  if (auto owner = std::dynamic_pointer_cast<KXImageCropUserGuideController>(ownerObject)) {
    owner->setView(view);
    auto tap = UITapGestureRecognizer::create();
    addScreenAction(*tap, owner, &KXImageCropUserGuideController::onTouchView);
    view->addGestureRecognizer(tap);
  }
  return {view};
}

}  // namespace

void KXImageCropUserGuideController::registerNib() {
  UINib::registerBuilder(kNibName, buildInterface);
  nameScreenActions("KXImageCropUserGuideController",
                    screenAction("onTouchView:", &KXImageCropUserGuideController::onTouchView));
}

std::shared_ptr<KXImageCropUserGuideController> KXImageCropUserGuideController::create() {
  return std::make_shared<KXImageCropUserGuideController>();
}

KXImageCropUserGuideController::KXImageCropUserGuideController() : BaseViewController(kNibName) {}

KXImageCropUserGuideController::~KXImageCropUserGuideController() = default;

void KXImageCropUserGuideController::onTouchView(UIGestureRecognizer& recognizer) {
  (void)recognizer;
  std::weak_ptr<KXImageCropUserGuideController> weak = sharedFromThisAs<KXImageCropUserGuideController>();
  moviePlayer_ = FullScreenMoviePlayer::initWithResourceName(kMovieName, kMovieType, [weak] {
    if (auto me = weak.lock()) me->dismiss();
  });
  moviePlayer_->play();
}

void KXImageCropUserGuideController::dismiss() {
  if (auto v = viewIfLoaded()) v->removeFromSuperview();
  removeFromParentViewController();
}

}  // namespace kelvo
