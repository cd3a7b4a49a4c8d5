/*
 * Specialises the base for the top edge. The header fills a scroll-view-sized area directly above
 * the content and measures its rest from the initial top inset. Its setFrame override keeps its
 * parts pinned to its bottom edge. Each time a refresh ends, it scrolls back to the top and picks
 * a new background picture and tip. The pictures come from three bundle images, and the tips from
 * a plist of texts read once when the parts are built.
 */
#include "kit/refresh/KXRefreshHeaderView.h"

#include "foundation/log/KXLog.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Random.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIActivityIndicatorView.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIScrollView.h"

namespace kelvo {
namespace {

constexpr CGFloat kBackgroundSide = 320;

CGFloat screenWidth() { return UIScreen::mainScreen()->bounds().size.width; }

std::vector<std::string> readTips() {
  std::vector<std::string> tips;
  const std::string path = Bundle::mainBundle()->pathForResource(KXRefreshHeaderView::kTipsListName, "plist");
  if (path.empty()) return tips;
  auto list = PropertyList::readFile(path);
  if (!list.ok() || !list->is_array()) {
    KXLog("KXRefreshHeaderView: %s is not a list of texts; no tips", path.c_str());
    return tips;
  }
  // Entries that are not strings are skipped, so the list can be shorter than the file's array.
  for (const auto& item : *list) {
    if (item.is_string()) tips.push_back(item.get<std::string>());
  }
  return tips;
}

}  // namespace

KXRefreshHeaderView::~KXRefreshHeaderView() = default;

void KXRefreshHeaderView::initSubviews() {
  const CGFloat w = screenWidth();
  // The background is a 320-point square at the right edge. setFrame later moves it down so that
  // its bottom meets the header's bottom.
  imageViewBackground_ = UIImageView::create(CGRectMake(w - kBackgroundSide, 0, kBackgroundSide, kBackgroundSide));
  addSubview(imageViewBackground_);
  labelTips_ = UILabel::create(CGRectMake(w - 300, 95, 150, 30));
  labelTips_->setFont(UIFont::systemFontOfSize(11));
  labelTips_->setTextColor(UIColor::colorWithRed(160 / 255.0, 171 / 255.0, 177 / 255.0, 1));
  labelTips_->setNumberOfLines(2);
  labelTips_->setBackgroundColor(UIColor::clearColor());
  addSubview(labelTips_);
  tipsArray_ = readTips();
  // The header's own parts are added before the base's label, arrow and spinner, so those are
  // drawn over the background.
  KXRefreshBaseView::initSubviews();
  showRandomBackgroundAndTip();
  // Repositions every part now that they all exist; the setFrame from setup ran while they were
  // still null.
  setFrame(frame());
}

CGRect KXRefreshHeaderView::refreshLabelRect() const { return CGRectMake(screenWidth() / 2 - 120, 30, 270, 20); }

std::shared_ptr<UIImage> KXRefreshHeaderView::arrowImage() const { return UIImage::imageNamed("image_blueArrow.png"); }

CGRect KXRefreshHeaderView::arrowRect() const { return CGRectMake(screenWidth() / 2 - 150, 35, 30, 30); }

void KXRefreshHeaderView::setFrame(CGRect frame) {
  KXRefreshBaseView::setFrame(frame);
  const CGFloat h = frame.size.height;
  if (imageViewBackground_) {
    CGRect r = imageViewBackground_->frame();
    // Each part keeps a fixed distance above the header's bottom edge, the edge a pull reveals
    // first. Example: a height of 600 puts the label at 570 and the arrow and spinner at 565.
    r.origin.y = h - r.size.height;
    imageViewBackground_->setFrame(r);
  }
  if (labelTips_) {
    CGRect r = labelTips_->frame();
    r.origin.y = h - 95;
    labelTips_->setFrame(r);
  }
  if (labelRefresh_) {
    CGRect r = labelRefresh_->frame();
    r.origin.y = h - 30;
    labelRefresh_->setFrame(r);
  }
  if (refreshIndicator_) {
    CGRect r = refreshIndicator_->frame();
    r.origin.y = h - 35;
    refreshIndicator_->setFrame(r);
    // The base builds the arrow and spinner together, so the spinner check stands for both.
    r = imageArrow_->frame();
    r.origin.y = h - 35;
    imageArrow_->setFrame(r);
  }
}

void KXRefreshHeaderView::setScrollView(const std::shared_ptr<UIScrollView>& scrollView) {
  KXRefreshBaseView::setScrollView(scrollView);
  if (!scrollView) return;
  const CGRect f = scrollView->frame();
  // The header is the size of the list and sits at minus its height, so it fills the area above
  // the content however far the list is pulled.
  setFrame(CGRectMake(0, -f.size.height, f.size.width, f.size.height));
  scrollView->addSubview(self());
}

void KXRefreshHeaderView::setState(std::int32_t state) {
  if (state == refreshState_) return;
  KXRefreshBaseView::setState(state);
  if (state == kStatePulling) {
    labelRefresh_->setText("松手即刷新...");
  } else if (state == kStateNormal) {
    labelRefresh_->setText("下拉可以刷新...");
  } else if (state == kStateRefreshing) {
    labelRefresh_->setText("正在刷新中...");
    openForRefresh();
  }
}

// Does nothing when already refreshing, because setState skips an unchanged state.
void KXRefreshHeaderView::beginRefresh() { setState(kStateRefreshing); }

void KXRefreshHeaderView::endRefresh() {
  closeAfterRefresh([this](const std::shared_ptr<UIScrollView>& s) {
    // Back at the top once the inset is restored; the new picture and tip are ready for the next
    // pull.
    if (s && s->contentOffset().y != 0) s->setContentOffset(CGPointMake(0, 0));
    setState(kStateNormal);
    showRandomBackgroundAndTip();
  });
}

void KXRefreshHeaderView::showRandomBackgroundAndTip() {
  // arc4random() % 3 + 1 picks one of the pictures numbered 1 to 3.
  const int picture = static_cast<int>(arc4random() % 3) + 1;
  imageViewBackground_->setImage(UIImage::imageNamed("image_refresh_background_" + std::to_string(picture) + ".png"));
  // An empty or missing list shows no tip rather than dividing by its size.
  if (tipsArray_.empty()) {
    labelTips_->setText("");
    return;
  }
  labelTips_->setText(tipsArray_[arc4random() % tipsArray_.size()]);
}

}  // namespace kelvo
