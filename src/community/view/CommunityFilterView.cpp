/*
 * Builds the community grade filter in code: a clear full-screen view holding a dim layer and a
 * white panel whose height grows with the number of grades. awakeFromNib adds one
 * CommunityFilterButton per grade name and selects the stored grade. showInView scales the panel
 * in and keeps touches off until that animation ends. Every way out goes through
 * dismissFilterView, which animates out, runs the caller's action and then removes the filter.
 * Picking a grade stores its index in SubjectManager before the delegate is told.
 */
#include "community/view/CommunityFilterView.h"

#include <utility>

#include "community/view/CommunityFilterButton.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "qa/subject/SubjectManager.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {
namespace {

constexpr CGFloat kPanelWidth = 240;
constexpr CGFloat kTitleHeight = 40;
constexpr CGFloat kFooterHeight = 44;

// The footer buttons share a 16-point system font and differ only in title, frame and colour.
std::shared_ptr<UIButton> footerButton(const char* title, CGRect frame, UIColor colour) {
  auto button = UIButton::create(frame);
  button->setTitle(std::string(title), UIControlStateNormal);
  button->setTitleColor(colour, UIControlStateNormal);
  button->titleLabel()->setFont(UIFont::systemFontOfSize(16));
  return button;
}

// The interface file: the dim layer over the whole screen and the white
// panel with its title, the grade area and the cancel and confirm buttons.
NibObjects buildFilter(const std::shared_ptr<KVCObject>&) {
  const CGRect bounds = UIScreen::mainScreen()->bounds();
  auto filter = UIView::make<CommunityFilterView>(bounds);
  filter->setBackgroundColor(UIColor::clearColor());
  auto dim = UIView::create(bounds);
  dim->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  dim->setBackgroundColor(UIColor::blackColor());
  dim->setAlpha(0);
  filter->addSubview(dim);
  // Room for every row of grades, two a row.
  const std::size_t grades = SubjectManager::sharedManager()->getGradeNames().size();
  // Five grades need (5 + 1) / 2 = 3 rows, so 3 × 42 + 15 = 141 points. The panel is then 40 + 141
  // + 44 = 225 high.
  const CGFloat gridHeight = static_cast<CGFloat>((grades + 1) / 2) * 42 + 15;
  const CGFloat height = kTitleHeight + gridHeight + kFooterHeight;
  auto panel = UIView::create(CGRectMake(0, 0, kPanelWidth, height));
  panel->setBackgroundColor(UIColor::whiteColor());
  filter->addSubview(panel);
  auto title = UILabel::create(CGRectMake(0, 0, kPanelWidth, kTitleHeight));
  title->setText("选择年级");
  title->setTextAlignment(NSTextAlignment::Center);
  title->setFont(UIFont::boldSystemFontOfSize(16));
  title->setTextColor(UIColor::darkGrayColor());
  panel->addSubview(title);
  auto gradeArea = UIView::create(CGRectMake(0, kTitleHeight, kPanelWidth, gridHeight));
  panel->addSubview(gradeArea);
  // This 1-point line marks the top edge of the footer buttons.
  auto line = UIView::create(CGRectMake(0, height - kFooterHeight, kPanelWidth, 1));
  line->setBackgroundColor(UIColor::colorWithWhite(0.87, 1));
  panel->addSubview(line);
  auto cancel = footerButton("取消", CGRectMake(0, height - kFooterHeight, kPanelWidth / 2, kFooterHeight),
                             UIColor::darkGrayColor());
  panel->addSubview(cancel);
  auto ensure = footerButton("确定", CGRectMake(kPanelWidth / 2, height - kFooterHeight, kPanelWidth / 2, kFooterHeight),
                             UIColor::colorWithRed(0x2b / 255.0, 0x8a / 255.0, 0x57 / 255.0, 1));
  panel->addSubview(ensure);
  filter->alphaView = dim;
  filter->contentView = panel;
  filter->subjectContentView = gradeArea;
  filter->buttonCancel = cancel;
  filter->buttonEnsure = ensure;
  addScreenAction(*cancel, filter, &CommunityFilterView::onButtonCancel, UIControlEventTouchUpInside);
  addScreenAction(*ensure, filter, &CommunityFilterView::onButtonEnsure, UIControlEventTouchUpInside);
  filter->awakeFromNib();
  return {filter};
}

}  // namespace

void CommunityFilterView::registerNib() {
  UINib::registerBuilder(kName, buildFilter);
  nameScreenActions("CommunityFilterView", screenAction("onButtonCancel:", &CommunityFilterView::onButtonCancel),
                    screenAction("onButtonEnsure:", &CommunityFilterView::onButtonEnsure));
}

// Two columns at x = 40 and x = 140, with rows 42 points apart starting at 15. Grade 3 gets (140,
// 57, 60, 30). This matches the row count used for gridHeight.
CGRect CommunityFilterView::buttonFrame(std::size_t i) {
  return CGRectMake(static_cast<CGFloat>(i % 2) * 100 + 40, static_cast<CGFloat>(i / 2) * 42 + 15, 60, 30);
}

void CommunityFilterView::awakeFromNib() {
  auto subjects = SubjectManager::sharedManager();
  // A stored index outside the grade list leaves every button unselected.
  selectedIndex_ = subjects->getCommunitySelectedIndex();
  const auto& names = subjects->getGradeNames();
  auto me = selfFilter();
  for (std::size_t i = 0; i < names.size(); ++i) {
    auto button = CommunityFilterButton::initWithFrame(buttonFrame(i), names[i]);
    button->index = static_cast<std::int64_t>(i);
    // Each button reports its selection back to this filter through the delegate.
    button->delegate = std::static_pointer_cast<FilterSubjectButtonDelegate>(me);
    subjectContentView->addSubview(button);
    buttonArray_.push_back(button);
  }
  if (selectedIndex_ >= 0 && static_cast<std::size_t>(selectedIndex_) < buttonArray_.size()) {
    buttonArray_[static_cast<std::size_t>(selectedIndex_)]->setSelected(true);
  }
}

void CommunityFilterView::showInView(const std::shared_ptr<UIView>& view) {
  // The panel is centred in the filter's own bounds, which the builder set to the screen size.
  contentView->setCenter(CGPointMake(bounds().size.width / 2, bounds().size.height / 2));
  view->addSubview(self());
  contentView->setTransform(CGAffineTransformMakeScale(kHiddenScale, kHiddenScale));
  contentView->setHidden(false);
  alphaView->setHidden(false);
  // Touches stay off until the show animation finishes, so a grade cannot be picked mid-animation.
  setUserInteractionEnabled(false);
  auto panel = contentView;
  auto dim = alphaView;
  std::weak_ptr<CommunityFilterView> weak = selfFilter();
  UIView::animateWithDuration(
      kAnimationSeconds,
      [panel, dim] {
        panel->setTransform(CGAffineTransformMakeScale(1, 1));
        // Alpha goes back to 1 because dismissFilterView leaves the panel at 0.
        panel->setAlpha(1);
        dim->setAlpha(kDimAlpha);
      },
      [weak](bool) {
        if (auto me = weak.lock()) me->setUserInteractionEnabled(true);
      });
}

void CommunityFilterView::dismissFilterView(std::function<void()> finalAction) {
  auto panel = contentView;
  auto dim = alphaView;
  std::weak_ptr<CommunityFilterView> weak = selfFilter();
  // Held until the end, so the filter outlives its last animation.
  auto me = selfFilter();
  UIView::animateWithDuration(
      kAnimationSeconds,
      [panel, dim] {
        panel->setTransform(CGAffineTransformMakeScale(kHiddenScale, kHiddenScale));
        panel->setAlpha(0);
        dim->setAlpha(0);
      },
      [me, finalAction = std::move(finalAction)](bool) {
        me->setUserInteractionEnabled(false);
        me->alphaView->setHidden(true);
        me->contentView->setHidden(true);
        // The caller's action runs before removal, so the delegate still sees the filter in its
        // superview.
        finalAction();
        me->removeFromSuperview();
      });
}

void CommunityFilterView::filterSubjectButtonBeSelected(FilterSubjectButton& button) {
  // The index comes from the touched button. Touching the already-selected grade arrives here too,
  // because CommunityFilterButton reports touches while selected.
  selectedIndex_ = button.index;
  for (const auto& other : buttonArray_) {
    if (other.get() != &button) other->setSelected(false);
  }
  std::weak_ptr<CommunityFilterView> weak = selfFilter();
  dismissFilterView([weak] {
    auto me = weak.lock();
    if (!me) return;
    // The index is stored before the delegate is told, so the delegate reads the new grade from
    // SubjectManager.
    SubjectManager::sharedManager()->setCommunitySelectedIndex(me->selectedIndex_);
    if (auto d = me->delegate()) d->communityFilterViewDidSelected(*me);
  });
}

void CommunityFilterView::onButtonEnsure(UIControl&) {
  std::weak_ptr<CommunityFilterView> weak = selfFilter();
  // Picking a grade already dismisses the filter, so confirm is only reached without a new pick.
  // It reports the stored selection unchanged.
  dismissFilterView([weak] {
    auto me = weak.lock();
    if (me && me->delegate()) me->delegate()->communityFilterViewDidSelected(*me);
  });
}

void CommunityFilterView::onButtonCancel(UIControl&) {
  std::weak_ptr<CommunityFilterView> weak = selfFilter();
  dismissFilterView([weak] {
    auto me = weak.lock();
    // Cancel tells the delegate through its cancel callback and stores nothing.
    if (me && me->delegate()) me->delegate()->communityFilterViewCancle(*me);
  });
}

}  // namespace kelvo
