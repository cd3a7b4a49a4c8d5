#include "question/cells/SupplyQuestionContentView.h"

#include <string>

#include "foundation/util/StringStyle.h"
#include "kit/image/KXImageView.h"
#include "kit/text/KXRemixView.h"
#include "kit/text/KXRemixViewDelegate.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "qa/model/SupplyQuestion.h"
#include "qa/model/UserTalking.h"
#include "question/cells/CellLabel.h"
#include "question/cells/PictureBeingSent.h"
#include "question/cells/SupplyQuestionContentViewDelegate.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {
namespace {

constexpr CGFloat kStripHeight = 22;

CGFloat supplyScreenWidth() { return UIScreen::mainScreen()->bounds().size.width; }

// The interface file: the separator on top, the picture area, and the
// sending notice and failure strip under it (placed by configuration).
NibObjects buildSupplyView(const std::shared_ptr<KVCObject>& owner) {
  (void)owner;
  const CGFloat w = supplyScreenWidth() - 30;
  auto view = SupplyQuestionContentView::create(CGRectMake(0, 0, w, 60));
  view->setBackgroundColor(UIColor::clearColor());
  view->imageViewCutline = UIImageView::create(CGRectMake(10, 0, w - 20, 1));
  view->imageViewCutline->setBackgroundColor(UIColor::colorWithWhite(0.85, 1));
  view->addSubview(view->imageViewCutline);
  view->viewContentImage = UIView::create(CGRectMake(10, 28, 64, 64));
  view->addSubview(view->viewContentImage);
  view->imageViewContent = KXImageView::create(CGRectMake(0, 0, 64, 64));
  view->viewContentImage->addSubview(view->imageViewContent);
  view->viewSendFailed = UIView::create(CGRectMake(10, 40, w - 20, kStripHeight));
  view->addSubview(view->viewSendFailed);
  const UIColor red = UIColor::colorWithRed(0.93, 0.33, 0.25, 1);
  view->labelResend = CellLabel::add(view->viewSendFailed, CGRectMake(0, 3, w - 20, 16), 12, red,
                                     SupplyQuestionContentView::kResendText);
  view->labelReedit = CellLabel::add(view->viewSendFailed, CGRectMake(0, 3, w - 20, 16), 12, red,
                                     SupplyQuestionContentView::kReeditText);
  view->labelSending = CellLabel::add(view, CGRectMake(10, 40, w - 20, kStripHeight), 12,
                                      UIColor::colorWithWhite(0.5, 1), SupplyQuestionContentView::kSendingText);
  view->awakeFromNib();
  return {view};
}

}  // namespace

void SupplyQuestionContentView::registerNib() {
  UINib::registerBuilder(kNibName, buildSupplyView);
  nameScreenActions("SupplyQuestionContentView",
                    screenAction("actionTapGesture:", &SupplyQuestionContentView::actionTapGesture),
                    screenAction("onTapImageView:", &SupplyQuestionContentView::onTapImageView));
}

SupplyQuestionContentView::~SupplyQuestionContentView() {
  if (viewingSupply_ && viewingSupply_->delegate().get() == this) viewingSupply_->setDelegate(nullptr);
}

void SupplyQuestionContentView::awakeFromNib() {
  labelContent = KXRemixView::create(CGRectMake(10, 11, supplyScreenWidth() - 50, 12));
  labelContent->setMaxLineNumber(0);
  labelContent->setFont(UIFont::systemFontOfSize(12));
  labelContent->setTextColor(UIColor::blackColor());
  labelContent->setBackgroundColor(UIColor::clearColor());
  addSubview(labelContent);

  auto self = std::static_pointer_cast<SupplyQuestionContentView>(UIView::self());
  tapGestureRecognizer = UITapGestureRecognizer::create();
  addScreenAction(*tapGestureRecognizer, self, &SupplyQuestionContentView::actionTapGesture);
  tapGestureRecognizer->setEnabled(false);
  addGestureRecognizer(tapGestureRecognizer);
  recognizer = UITapGestureRecognizer::create();
  addScreenAction(*recognizer, self, &SupplyQuestionContentView::onTapImageView);
  imageViewContent->setUserInteractionEnabled(true);
  imageViewContent->addGestureRecognizer(recognizer);
}

void SupplyQuestionContentView::setViewingSupply(const std::shared_ptr<ViewingSupply>& supply) {
  if (viewingSupply_ && viewingSupply_->delegate().get() == this) viewingSupply_->setDelegate(nullptr);
  viewingSupply_ = supply;
  if (viewingSupply_) {
    viewingSupply_->setDelegate(std::static_pointer_cast<SupplyQuestionContentView>(UIView::self()));
  }
}

void SupplyQuestionContentView::fitWithViewingSupply(const std::shared_ptr<ViewingSupply>& supply,
                                                     std::size_t index) {
  setViewingSupply(supply);
  imageViewCutline->setHidden(index == 0);

  const auto& question = supply ? supply->supplyQuestion() : nullptr;
  const auto& content = question ? question->content : nullptr;
  labelContent->setIsAutoResize(true);
  labelContent->setText(content && content->text ? *content->text : std::string());

  imageHeight_ = 0;
  imageViewContent->setSupplyImage(viewContentImage, labelContent);
  const std::string photo = content && content->photoURL ? *content->photoURL : std::string();
  if (!photo.empty()) {
    viewContentImage->setHidden(false);
    imageViewContent->loadImageFromURL(StringStyle::getShortURLStringWithType(photo, 2).value_or(photo));
    imageHeight_ = viewContentImage->frame().size.height + 5;
  } else if (supply && supply->imageWillSend()) {
    viewContentImage->setHidden(false);
    std::weak_ptr<SupplyQuestionContentView> weak = std::static_pointer_cast<SupplyQuestionContentView>(self());
    std::weak_ptr<ViewingSupply> shown = supply;
    PictureBeingSent::show(imageViewContent, supply->imageWillSend(), [weak, shown] {
      auto view = weak.lock();
      return view && view->viewingSupply_ == shown.lock();
    });
    imageHeight_ = viewContentImage->frame().size.height + 5;
  } else {
    CGRect area = viewContentImage->frame();
    area.size.height = 0;
    viewContentImage->setFrame(area);
    viewContentImage->setHidden(true);
  }

  CGRect strip = viewSendFailed->frame();
  strip.origin.y = CGRectGetMaxY(viewContentImage->frame()) + 1;
  viewSendFailed->setFrame(strip);
  labelSending->setFrame(strip);
  setHeightWithStateExtra(applyState(supply ? supply->state() : 0));
}

CGFloat SupplyQuestionContentView::applyState(std::int64_t state) {
  const bool failed = state == ViewingSupply::kStateFailed;
  const bool rejected = state == ViewingSupply::kStateRejected;
  viewSendFailed->setHidden(!(failed || rejected));
  labelSending->setHidden(state != ViewingSupply::kStateSending);
  labelResend->setHidden(!failed);
  labelReedit->setHidden(!rejected);
  tapGestureRecognizer->setEnabled(failed || rejected);
  const bool strip = state == ViewingSupply::kStateSending || failed || rejected;
  return strip ? viewSendFailed->frame().size.height + 2 : 0;
}

void SupplyQuestionContentView::setHeightWithStateExtra(CGFloat extra) {
  CGRect f = frame();
  f.size.height = labelContent->frame().size.height + imageHeight_ + extra + 10;
  setFrame(f);
}

void SupplyQuestionContentView::viewingSupplyStateDidChange(ViewingSupply& supply) {
  if (supply.state() == ViewingSupply::kStateRefused) {
    // Only the report and the tap: the view keeps what it showed.
    tapGestureRecognizer->setEnabled(false);
    if (auto d = delegate_.lock()) d->supplyQuestionContentViewOverLimitViewingSupply(*this, viewingSupply_);
    return;
  }
  setHeightWithStateExtra(applyState(supply.state()));
  if (auto d = delegate_.lock()) d->supplyQuestionContentViewDidResize(*this);
}

void SupplyQuestionContentView::actionTapGesture(UIGestureRecognizer& recognizer) {
  (void)recognizer;
  // Held for the call: the delegate may rebuild the row and drop this view.
  auto self = UIView::self();
  auto supply = viewingSupply_;
  if (!supply) return;
  if (supply->state() == ViewingSupply::kStateFailed) {
    supply->send();
    if (auto d = delegate_.lock()) d->supplyQuestionContentViewDidResendViewingSupply(*this, supply);
  } else if (supply->state() == ViewingSupply::kStateRejected) {
    if (auto d = delegate_.lock()) d->supplyQuestionContentViewNeedEditingViewingSupply(*this, supply);
  }
}

void SupplyQuestionContentView::onTapImageView(UIGestureRecognizer& recognizer) {
  if (auto d = delegate_.lock()) d->supplyQuestionContentView(*this, recognizer.view());
}

}  // namespace kelvo
