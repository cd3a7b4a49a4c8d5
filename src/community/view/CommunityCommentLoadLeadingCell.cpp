/*
 * Builds the "load earlier comments" table row in code: a full-width button inset 20 points on
 * each side and a spinner, inside a row 58 points high. registerNib ties that builder to kName for
 * UINib and names the button's action. A tap goes only to the weakly held delegate. The delegate's
 * owner then brackets its load with start and finish, which switch the title, the button's enabled
 * state and the spinner.
 */
#include "community/view/CommunityCommentLoadLeadingCell.h"

#include <string>

#include "platform/uikit/UIActivityIndicatorView.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {
namespace {

NibObjects buildLoadLeadingRow(const std::shared_ptr<KVCObject>&) {
  const CGFloat w = UIScreen::mainScreen()->bounds().size.width;
  auto cell = UIView::make<CommunityCommentLoadLeadingCell>(CGRectMake(0, 0, w, CommunityCommentLoadLeadingCell::kHeight),
                                                    UITableViewCellStyle::Default,
                                                    std::string(CommunityCommentLoadLeadingCell::kName));
  cell->button = UIButton::create(CGRectMake(20, 9, w - 40, 40));
  cell->button->setBackgroundColor(UIColor::colorWithWhite(0.93, 1));
  cell->button->setTitleColor(UIColor::colorWithRed(0.24, 0.55, 0.8, 1), UIControlStateNormal);
  cell->button->setTitle(std::string(CommunityCommentLoadLeadingCell::kIdleTitle), UIControlStateNormal);
  cell->contentView()->addSubview(cell->button);
  cell->activityIndicator = UIActivityIndicatorView::create();
  // The spinner sits 60 points from the left and is centred vertically at 29, which is half of
  // kHeight, so it shows inside the button's left end.
  cell->activityIndicator->setCenter(CGPointMake(60, CommunityCommentLoadLeadingCell::kHeight / 2));
  // finish relies on this: stopAnimating alone hides the spinner, while start must unhide it
  // itself.
  cell->activityIndicator->setHidesWhenStopped(true);
  cell->contentView()->addSubview(cell->activityIndicator);
  // The action is wired before awakeFromNib, so any setup the base class does there sees a working
  // button.
  addScreenAction(*cell->button, cell, &CommunityCommentLoadLeadingCell::onButtonClick, UIControlEventTouchUpInside);
  cell->awakeFromNib();
  return {cell};
}

}  // namespace

void CommunityCommentLoadLeadingCell::registerNib() {
  UINib::registerBuilder(kName, buildLoadLeadingRow);
  // The selector-style name "onButtonClick:" is mapped to the same member function the builder
  // wires.
  nameScreenActions("CommunityCommentLoadLeadingCell",
                    screenAction("onButtonClick:", &CommunityCommentLoadLeadingCell::onButtonClick));
}

CommunityCommentLoadLeadingCell::~CommunityCommentLoadLeadingCell() = default;

void CommunityCommentLoadLeadingCell::onButtonClick(UIControl&) {
  // If the delegate is already gone, the tap is dropped.
  if (auto d = delegate_.lock()) d->communityCommentLoadLeadingCellButtonDidClick(*this);
}

void CommunityCommentLoadLeadingCell::start() {
  button->setTitle(std::string(kLoadingTitle), UIControlStateNormal);
  button->setEnabled(false);
  activityIndicator->setHidden(false);
  activityIndicator->startAnimating();
}

void CommunityCommentLoadLeadingCell::finish() {
  button->setTitle(std::string(kIdleTitle), UIControlStateNormal);
  button->setEnabled(true);
  activityIndicator->stopAnimating();
}

}  // namespace kelvo
