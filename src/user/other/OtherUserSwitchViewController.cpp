/*
 * Builds the profile's tab strip twice, once as a table row cell and once as a floating view, and
 * keeps both copies in step. buildSwitchInterface makes both strips with buildOtherUserStrip and
 * gives the cell to the controller as its view. It also stores every button and green bar in the
 * controller's outlets and wires each pair of same-position buttons to one click handler. Every
 * click, and selectDefaultTag, goes through selectTag. selectTag logs an event, selects one loader
 * and deselects the others, disables the chosen buttons in both strips and slides both bars under
 * them. Loaders left null are skipped, so a selection then only changes the strips.
 */
#include "user/other/OtherUserSwitchViewController.h"

#include <array>
#include <string>
#include <utility>

#include "analytics/KXUMSAgent.h"
#include "foundation/style/ColorStyle.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITableViewCell.h"
#include "shell/base/ScreenActions.h"
#include "user/other/LoadOtherUserTableViewProxy.h"

namespace kelvo {
namespace {

// Titles by tab position: index i follows Tab's order and the order of the action and choice
// arrays below.
constexpr std::array<const char*, 3> kOtherUserTabTitles = {"提问", "回答", "帖子"};
constexpr CGFloat kStripBarHeight = 2;

UIColor stripGreen() { return ColorStyle::readableGreenColor(); }

// One strip: the three tab buttons over a hairline, with the green bar under
// the first. The row's strip sits in a table cell; the floating copy in a
// plain view.
std::shared_ptr<UIView> buildOtherUserStrip(const std::shared_ptr<UIView>& strip, std::array<std::shared_ptr<UIButton>, 3>& buttons,
                                   std::shared_ptr<UIView>& bar) {
  // The width comes from the strip's bounds, so its frame must already be final; each button takes
  // a third, so with w = 375 the buttons start at x 0, 125 and 250.
  const CGFloat w = strip->bounds().size.width;
  const CGFloat h = OtherUserSwitchViewController::kStripHeight;
  strip->setBackgroundColor(UIColor::whiteColor());
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    auto button = UIButton::create(CGRectMake(w / 3 * static_cast<CGFloat>(i), 0, w / 3, h));
    button->setTitle(std::string(kOtherUserTabTitles[i]), UIControlStateNormal);
    button->setTitleColor(UIColor::colorWithRed(0.4, 0.4, 0.4, 1), UIControlStateNormal);
    // The disabled state marks the chosen tab: selectTag disables the chosen buttons, so their
    // titles turn green, and enables the others in gray.
    button->setTitleColor(stripGreen(), UIControlStateDisabled);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(15));
    strip->addSubview(button);
    buttons[i] = button;
  }
  // A half-point hairline along the strip's bottom edge, drawn over the lower part of the buttons.
  auto line = UIView::create(CGRectMake(0, h - 0.5, w, 0.5));
  line->setBackgroundColor(UIColor::colorWithRed(0.85, 0.85, 0.85, 1));
  strip->addSubview(line);
  // The bar starts under the first third, which matches the questions tab; selectTag later moves
  // it by its centre.
  bar = UIView::create(CGRectMake(0, h - kStripBarHeight, w / 3, kStripBarHeight));
  bar->setBackgroundColor(stripGreen());
  strip->addSubview(bar);
  return strip;
}

// Interface builder for the strip. Both copies span the screen width and are kStripHeight tall.
NibObjects buildSwitchInterface(const std::shared_ptr<KVCObject>& owner) {
  const CGFloat w = UIScreen::mainScreen()->bounds().size.width;
  const CGRect frame = CGRectMake(0, 0, w, OtherUserSwitchViewController::kStripHeight);
  auto cell = UITableViewCell::create(UITableViewCellStyle::Default, "OtherUserSwitchCell");
  cell->setFrame(frame);
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  std::array<std::shared_ptr<UIButton>, 3> cellButtons, topButtons;
  std::shared_ptr<UIView> cellBar, topBar;
  auto cellStrip = UIView::create(frame);
  cell->contentView()->addSubview(buildOtherUserStrip(cellStrip, cellButtons, cellBar));
  auto top = buildOtherUserStrip(UIView::create(frame), topButtons, topBar);
  auto controller = std::dynamic_pointer_cast<OtherUserSwitchViewController>(owner);
  // Without a switch controller as owner, the two strips come back with no outlets or actions set.
  if (!controller) return {cell, top};
  controller->setView(cell);
  controller->topSwitchView = top;
  controller->cellQuestionsButton = cellButtons[0];
  controller->cellAnswersButton = cellButtons[1];
  controller->cellCommunitiesButton = cellButtons[2];
  controller->topQuestionsButton = topButtons[0];
  controller->topAnswersButton = topButtons[1];
  controller->topCommunitiesButton = topButtons[2];
  controller->cellGreenView = cellBar;
  controller->topGreenView = topBar;
  using Action = void (OtherUserSwitchViewController::*)(UIControl&);
  const std::array<Action, 3> actions = {&OtherUserSwitchViewController::showQuestionsButtonOnClicked,
                                         &OtherUserSwitchViewController::showAnswersButtonOnClicked,
                                         &OtherUserSwitchViewController::showCommunitiesButtonOnClicked};
  for (std::size_t i = 0; i < actions.size(); ++i) {
    // Both copies of a tab call the same handler, so a tap in either strip selects the same tab.
    for (const auto& button : {cellButtons[i], topButtons[i]}) {
      addScreenAction(*button, controller, actions[i], UIControlEventTouchUpInside);
    }
  }
  return {cell, top};
}

}  // namespace

OtherUserSwitchViewController::OtherUserSwitchViewController() : UIViewController(kName) {}

OtherUserSwitchViewController::~OtherUserSwitchViewController() = default;

void OtherUserSwitchViewController::registerNib() {
  // Registers the builder and the action names under kName, so loading the interface and resolving
  // named actions both reach this class.
  UINib::registerBuilder(kName, buildSwitchInterface);
  using S = OtherUserSwitchViewController;
  nameScreenActions(kName, screenAction("showQuestionsButtonOnClicked:", &S::showQuestionsButtonOnClicked),
                    screenAction("showAnswersButtonOnClicked:", &S::showAnswersButtonOnClicked),
                    screenAction("showCommunitiesButtonOnClicked:", &S::showCommunitiesButtonOnClicked));
}

void OtherUserSwitchViewController::selectDefaultTag() { selectTag(Tab::Questions); }

void OtherUserSwitchViewController::showQuestionsButtonOnClicked(UIControl&) { selectTag(Tab::Questions); }

void OtherUserSwitchViewController::showAnswersButtonOnClicked(UIControl&) { selectTag(Tab::Answers); }

void OtherUserSwitchViewController::showCommunitiesButtonOnClicked(UIControl&) { selectTag(Tab::Communities); }

void OtherUserSwitchViewController::selectTag(Tab tab) {
  // view() is called here only so that the interface is built and the outlets used below are
  // filled.
  view();
  struct Choice {
    const char* event;
    std::shared_ptr<LoadOtherUserTableViewProxy> loader;
    std::shared_ptr<UIButton> cellButton, topButton;
  };
  const std::array<Choice, 3> choices = {
      Choice{kQuestionsEvent, loadQuestionsProxy, cellQuestionsButton, topQuestionsButton},
      Choice{kAnswersEvent, loadAnswersProxy, cellAnswersButton, topAnswersButton},
      Choice{kCommunitiesEvent, loadCommunitiesProxy, cellCommunitiesButton, topCommunitiesButton}};
  // Tab's value indexes the array: Answers, value 1, picks the second choice.
  const auto& chosen = choices[static_cast<std::size_t>(tab)];
  // The event code is passed both as the event id and as its label.
  KXUMSAgent::getInstance()->logEvent(chosen.event, chosen.event);
  // The chosen list first: it takes the table before the others let go.
  if (chosen.loader) chosen.loader->setSelected(true);
  for (const auto& choice : choices) {
    if (&choice != &chosen && choice.loader) choice.loader->setSelected(false);
  }
  // The two chosen buttons are disabled, which shows their green disabled title and keeps them
  // from being tapped again; the other four buttons are enabled.
  for (const auto& choice : choices) {
    const bool enabled = &choice != &chosen;
    choice.cellButton->setEnabled(enabled);
    choice.topButton->setEnabled(enabled);
  }
  // Both bars follow the chosen cell button's centre x. The top strip's buttons share those x
  // positions because both strips are built at the same width.
  changeBarPosition(chosen.cellButton->center());
}

void OtherUserSwitchViewController::changeBarPosition(CGPoint point) {
  auto top = topGreenView;
  auto cell = cellGreenView;
  // Moves both bars to point.x over kBarAnimation seconds. Their y is the top bar's, which equals
  // the cell bar's because both strips are built from the same frame.
  UIView::animateWithDuration(kBarAnimation, [top, cell, point] {
    top->setCenter(CGPointMake(point.x, top->center().y));
    cell->setCenter(CGPointMake(point.x, top->center().y));
  });
}

void OtherUserSwitchViewController::reloadData() {
  // Each loader that is set gets the reset call, not only the one that is shown.
  for (const auto& loader : {loadAnswersProxy, loadCommunitiesProxy, loadQuestionsProxy}) {
    if (loader) loader->resetAndLoadDataIfSelected();
  }
}

// The row height is the built cell's frame height, which the builder sets to kStripHeight.
CGFloat OtherUserSwitchViewController::getCellHeight() { return view()->frame().size.height; }

std::shared_ptr<UITableViewCell> OtherUserSwitchViewController::getCell() {
  // Null if the loaded view is not a table cell.
  return std::dynamic_pointer_cast<UITableViewCell>(view());
}

}  // namespace kelvo
