/*
 * Runs the composer's board picker. Touching the theme button drops a dimmed panel holding the
 * board list, and for the study board a grade list at its right. This screen serves the boards
 * read from CommunityBlockTypeManager, while a CommunityGradeProvider serves the grades and
 * reports its pick back here. The board list's height constraint drives both the open and the
 * close animation. Choosing a plain board or a grade sets selectedBlockID_, writes the title on
 * both buttons and rolls the panel up; opening posts a notification on which the editor closes its
 * keyboard.
 */
#include "community/screen/CommunityPostGradeViewController.h"

#include <cmath>

#include "account/banner/CommunityBlockTypeManager.h"
#include "community/model/CommunityBlock.h"
#include "daily/view/PracticeGradeSelectCell.h"
#include "foundation/util/KXImageCompressor.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "platform/uikit/UITableViewCell.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenTable.h"

namespace kelvo {
namespace {

constexpr const char* kPickerPrompt = "选择版块";
constexpr CGFloat kGradeListWidth = 100;
constexpr CGFloat kThemeButtonWidth = 200;
constexpr CGFloat kThemeButtonHeight = 34;
constexpr CGFloat kArrowOffsetX = 58;
constexpr CGFloat kArrowTop = 17;

// Ties one attribute of item1 to the same attribute of item2 plus constant and adds the constraint
// to holder; a Trailing constant of -m puts item1's right edge m points inside item2's.
std::shared_ptr<NSLayoutConstraint> pinTo(const std::shared_ptr<UIView>& holder, const std::shared_ptr<UIView>& item1,
                                          NSLayoutAttribute a, const std::shared_ptr<UIView>& item2,
                                          CGFloat constant) {
  auto c = NSLayoutConstraint::constraintWithItem(item1, a, NSLayoutRelation::Equal, item2, a, 1, constant);
  holder->addConstraint(c);
  return c;
}

// Gives item's own attribute a fixed value, held by item itself.
std::shared_ptr<NSLayoutConstraint> fixed(const std::shared_ptr<UIView>& item, NSLayoutAttribute a, CGFloat constant) {
  auto c = NSLayoutConstraint::constraintWithItem(item, a, NSLayoutRelation::Equal, nullptr,
                                                  NSLayoutAttribute::NotAnAttribute, 1, constant);
  item->addConstraint(c);
  return c;
}

// Both title buttons start with the same prompt and look; their titles change only through
// updateButtonTitleWithBlockName.
std::shared_ptr<UIButton> titleButton(CGRect frame) {
  auto b = UIButton::create(frame);
  b->setBackgroundColor(UIColor::whiteColor());
  b->setTitle(std::string(kPickerPrompt), UIControlStateNormal);
  b->setTitleColor(UIColor::darkGrayColor(), UIControlStateNormal);
  b->titleLabel()->setFont(UIFont::systemFontOfSize(15));
  return b;
}

// A list on a plate picture keeps its rows' separators inside the plate's
// rounded corners (the pictures' corners are 6 points round).
void roundLikeItsPlate(UIView& list) {
  list.layer()->setCornerRadius(6);
  list.layer()->setMasksToBounds(true);
}

// The interface file: over the whole screen a dim background, the panel's
// title button across the top with its turning arrow, the board list from
// the panel top with its background, and the grade list container at the
// right; apart from the tree, the theme button with its arrow.
NibObjects buildPicker(const std::shared_ptr<KVCObject>& owner) {
  auto screen = std::dynamic_pointer_cast<CommunityPostGradeViewController>(owner);
  // The panel's frame is the whole screen, so the dim layer covers everything underneath it.
  const CGRect bounds = UIScreen::mainScreen()->bounds();
  const CGFloat w = bounds.size.width;
  auto root = UIView::create(bounds);
  root->setBackgroundColor(UIColor::clearColor());
  auto dim = UIView::create(bounds);
  dim->setBackgroundColor(UIColor::colorWithWhite(0, 0.5));
  dim->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  root->addSubview(dim);
  // The panel's title button is 44 high across the full width, below a 20-point band at the top.
  auto after = titleButton(CGRectMake(0, 20, w, 44));
  root->addSubview(after);
  // The arrow is 12 by 8, so x = w/2 + kArrowOffsetX - 6 centres it kArrowOffsetX right of the
  // middle at top 20 + kArrowTop; viewDidLoad places the theme button's arrow with the same
  // offsets.
  auto turning = UIImageView::create(CGRectMake(w / 2 + kArrowOffsetX - 6, 20 + kArrowTop, 12, 8));
  turning->setImage(UIImage::imageNamed("image_community_post_arrow"));
  root->addSubview(turning);

  // This starts at zero height; the height constraint below decides the real height.
  auto listBackground = UIImageView::create(CGRectMake(10, CommunityPostGradeViewController::kPanelTop, w - 20, 0));
  root->addSubview(listBackground);
  auto list = UITableView::create(CGRectMake(10, CommunityPostGradeViewController::kPanelTop, w - 20, 0));
  list->setBackgroundColor(UIColor::clearColor());
  roundLikeItsPlate(*list);
  root->addSubview(list);
  // Top, trailing and height are kept: viewDidLoad resets the top, and showSecondLevelAnimate
  // moves the trailing edge to make room for the grade list.
  auto top = pinTo(root, list, NSLayoutAttribute::Top, root, CommunityPostGradeViewController::kPanelTop);
  pinTo(root, list, NSLayoutAttribute::Leading, root, CommunityPostGradeViewController::kListMargin);
  auto trailing = pinTo(root, list, NSLayoutAttribute::Trailing, root, -CommunityPostGradeViewController::kListMargin);
  // Held by the panel's view, not the list: the list's background follows
  // the list's edges in the same pass, so it is as high as the list.
  auto height = NSLayoutConstraint::constraintWithItem(list, NSLayoutAttribute::Height, NSLayoutRelation::Equal,
                                                       nullptr, NSLayoutAttribute::NotAnAttribute, 1, 0);
  root->addConstraint(height);
  // The background picture's four edges follow the list, so the picture grows and shrinks with it.
  for (auto a : {NSLayoutAttribute::Top, NSLayoutAttribute::Leading, NSLayoutAttribute::Trailing,
                 NSLayoutAttribute::Bottom}) {
    pinTo(root, listBackground, a, list, 0);
  }

  // The grade list container is right-aligned with a 10-point margin, 100 wide and seven grade
  // rows high (7 × 35 = 245 points).
  auto second = UIView::create(CGRectMake(w - 10 - kGradeListWidth, CommunityPostGradeViewController::kPanelTop,
                                          kGradeListWidth, 7 * CommunityGradeProvider::kRowHeight));
  root->addSubview(second);
  auto secondBackground = UIImageView::create(second->bounds());
  secondBackground->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  second->addSubview(secondBackground);
  auto grades = UITableView::create(second->bounds());
  grades->setBackgroundColor(UIColor::clearColor());
  roundLikeItsPlate(*grades);
  grades->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  second->addSubview(grades);

  // The theme button is built outside the returned tree and is reached through its outlet.
  auto theme = titleButton(CGRectMake(0, 0, kThemeButtonWidth, kThemeButtonHeight));
  auto arrow = UIImageView::create(CGRectMake(0, 0, 12, 8));
  arrow->setImage(UIImage::imageNamed("image_community_post_arrow"));
  // Actions are wired only for an owner of this type; a tap on the dim layer closes the panel.
  if (screen) {
    screen->setView(root);
    screen->viewBackground = dim;
    screen->buttonAfter = after;
    screen->imageViewArrowAnimation = turning;
    screen->imageViewScrollBackground = listBackground;
    screen->tableViewFirstLevel = list;
    screen->constraintTop = top;
    screen->constraintFirstLevelTrailingToSuperView = trailing;
    screen->constraintScrollHeight = height;
    screen->viewSecondLevel = second;
    screen->imageViewSecondViewBackground = secondBackground;
    screen->tableViewSecondLevel = grades;
    screen->button = theme;
    screen->imageViewArrow = arrow;
    addScreenAction(*theme, screen, &CommunityPostGradeViewController::onButtonBefore, UIControlEventTouchUpInside);
    addScreenAction(*after, screen, &CommunityPostGradeViewController::onButtonAfter, UIControlEventTouchUpInside);
    auto tap = UITapGestureRecognizer::create();
    addScreenAction(*tap, screen, &CommunityPostGradeViewController::onTapBackground);
    dim->addGestureRecognizer(tap);
  }
  return {root};
}

std::shared_ptr<UIImage> listBackgroundPicture(const char* name) {
  // The picture is made stretchable with 10-point caps, so its rounded corners keep their shape at
  // any list height.
  return KXImageCompressor::resizableImage(UIImage::imageNamed(name), UIEdgeInsetsMake(10, 10, 10, 10));
}

}  // namespace

CommunityPostGradeViewController::CommunityPostGradeViewController() : BaseViewController(kName) {}

CommunityPostGradeViewController::~CommunityPostGradeViewController() = default;

void CommunityPostGradeViewController::registerClass() {
  UINib::registerBuilder(kName, buildPicker);
  ScreenTable::define<CommunityPostGradeViewController, BaseViewController>(kName);
  nameScreenActions(kName, screenAction("onButtonAfter:", &CommunityPostGradeViewController::onButtonAfter),
                    screenAction("onButtonBefore:", &CommunityPostGradeViewController::onButtonBefore),
                    screenAction("onTapBackground:", &CommunityPostGradeViewController::onTapBackground));
}

void CommunityPostGradeViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // Pins the arrow kArrowOffsetX right of the theme button's centre and kArrowTop down, and fixes
  // its size from its 12 by 8 frame.
  button->addSubview(imageViewArrow);
  pinTo(button, imageViewArrow, NSLayoutAttribute::CenterX, button, kArrowOffsetX);
  pinTo(button, imageViewArrow, NSLayoutAttribute::Top, button, kArrowTop);
  fixed(imageViewArrow, NSLayoutAttribute::Width, imageViewArrow->frame().size.width);
  fixed(imageViewArrow, NSLayoutAttribute::Height, imageViewArrow->frame().size.height);
  imageViewScrollBackground->setImage(listBackgroundPicture("image_question_category_background"));
  imageViewSecondViewBackground->setImage(listBackgroundPicture("image_question_course_background"));
  constraintTop->setConstant(kPanelTop);
  // The screen keeps the provider in gradeProvider and registers as its delegate, so grade picks
  // come back to communityGradeProviderDidSelectGrade.
  gradeProvider = std::make_shared<CommunityGradeProvider>();
  gradeProvider->setDelegate(self());
  tableViewSecondLevel->setDataSource(gradeProvider);
  tableViewSecondLevel->setDelegate(gradeProvider);
  tableViewFirstLevel->setDataSource(self());
  tableViewFirstLevel->setDelegate(self());
  // The boards are read once here, and both listHeight() and the row lookups depend on this
  // vector.
  allBlocks_ = CommunityBlockTypeManager::getInstance()->getCommunityBlocks();
  selectedBlockID_ = -1;
  // The list height is set before the first layout; then the grade list is put away and the panel
  // is hidden until the theme button is touched.
  constraintScrollHeight->setConstant(listHeight());
  dismissSecondLevelAnimate();
  view()->setHidden(true);
}

void CommunityPostGradeViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  // The list collapses once the screen shows, so the first roll-down grows it from zero.
  constraintScrollHeight->setConstant(0);
}

CGFloat CommunityPostGradeViewController::listHeight() const {
  // For example, four boards give 4 × kBlockRowHeight, and no boards give zero, so the panel opens
  // with no list.
  return static_cast<CGFloat>(allBlocks_.size()) * kBlockRowHeight;
}


void CommunityPostGradeViewController::onButtonBefore(UIControl&) { rollDownAnimate(); }

void CommunityPostGradeViewController::rollDownAnimate() {
  // Asks the editor to close its keyboard before the panel covers it.
  NotificationCenter::defaultCenter()->post(kDismissKeyboardNotification);
  constraintScrollHeight->setConstant(listHeight());
  view()->setHidden(false);
  viewBackground->setAlpha(0);
  // The theme button is hidden while the panel is down; the panel's own title button, showing the
  // same title, sits at the top instead.
  button->setHidden(true);
  auto root = view();
  auto arrow = imageViewArrowAnimation;
  auto dim = viewBackground;
  // The animated layout takes the list from collapsed to listHeight() while the arrow turns half a
  // turn and the dim layer fades in.
  UIView::animateWithDuration(kRollSeconds, [root, arrow, dim] {
    arrow->setTransform(CGAffineTransformMakeRotation(-M_PI));
    dim->setAlpha(1);
    root->layoutIfNeeded();
  });
}

void CommunityPostGradeViewController::rollUpAnimate() {
  constraintScrollHeight->setConstant(0);
  auto root = view();
  auto arrow = imageViewArrowAnimation;
  auto dim = viewBackground;
  std::weak_ptr<CommunityPostGradeViewController> weak = self();
  // The completion holds the screen weakly; once the list has collapsed it puts the grade list
  // away, hides the panel and shows the theme button again.
  UIView::animateWithDuration(
      kRollSeconds,
      [root, arrow, dim] {
        arrow->setTransform(CGAffineTransformIdentity);
        dim->setAlpha(0);
        root->layoutIfNeeded();
      },
      [weak](bool) {
        auto me = weak.lock();
        if (!me) return;
        me->dismissSecondLevelAnimate();
        me->view()->setHidden(true);
        me->button->setHidden(false);
      });
}

void CommunityPostGradeViewController::showSecondLevelAnimate() {
  viewSecondLevel->setAlpha(0);
  // Moves the board list's right edge left by the grade list's width, so the two lists sit side by
  // side; dismissSecondLevelAnimate puts the edge back.
  constraintFirstLevelTrailingToSuperView->setConstant(-kListMargin - viewSecondLevel->frame().size.width);
  auto root = view();
  auto second = viewSecondLevel;
  UIView::animateWithDuration(kGradeListSeconds, [root, second] {
    second->setAlpha(1);
    root->layoutIfNeeded();
  });
}

void CommunityPostGradeViewController::dismissSecondLevelAnimate() {
  // This step is not animated; it is used while the panel is hidden or has just collapsed.
  viewSecondLevel->setAlpha(0);
  constraintFirstLevelTrailingToSuperView->setConstant(-kListMargin);
}

void CommunityPostGradeViewController::onButtonAfter(UIControl&) {
  rollUpAnimate();
  // The chosen board's row, found by its id among the boards: ids are not
  // positions, and with none chosen there is no row to let go.
  deselectBlockRow(positionOfBlock(selectedBlockID_));
}

void CommunityPostGradeViewController::onTapBackground(UIGestureRecognizer&) {
  // Going through the title button's action makes closing by tap do the same as closing by button.
  buttonAfter->sendActionsForControlEvents(UIControlEventTouchUpInside);
  // Picking the study board leaves its row selected while the grades show; this clears that row
  // when the panel closes without a grade.
  deselectBlockRow(positionOfBlock(kStudyBlock));
}

std::optional<std::size_t> CommunityPostGradeViewController::positionOfBlock(std::int64_t blockId) const {
  // A linear search: -1 or an unknown id gives nullopt, which deselectBlockRow and blockName treat
  // as no row.
  for (std::size_t i = 0; i < allBlocks_.size(); ++i) {
    if (allBlocks_[i]->blockId == blockId) return i;
  }
  return std::nullopt;
}

void CommunityPostGradeViewController::deselectBlockRow(std::optional<std::size_t> position) {
  if (!position) return;
  tableViewFirstLevel->deselectRowAtIndexPath(NSIndexPath::indexPathForRow(static_cast<std::int64_t>(*position), 0),
                                              false);
}

std::optional<std::string> CommunityPostGradeViewController::blockName(std::int64_t blockId) const {
  if (auto position = positionOfBlock(blockId)) return allBlocks_[*position]->blockName;
  return std::nullopt;
}

void CommunityPostGradeViewController::updateButtonTitleWithBlockName(const std::optional<std::string>& blockName,
                                                                      const std::optional<std::string>& gradeName) {
  const std::string board = blockName.value_or("");
  // The title is the board name alone, or the board name and the grade joined by a space; a
  // missing board name leaves the board part empty.
  const std::string title = gradeName ? board + " " + *gradeName : board;
  button->setTitle(title, UIControlStateNormal);
  // Both buttons get the same title, so the panel's header shows the same choice as the theme
  // button.
  buttonAfter->setTitle(title, UIControlStateNormal);
}

void CommunityPostGradeViewController::updateButtonTitleWithBlockId(std::int64_t blockId, std::int64_t gradeId) {
  // The ids are stored even for -1, and in that case the title is left as it was.
  selectedBlockID_ = blockId;
  setSelectedGradeID(gradeId);
  if (blockId == -1) return;
  const auto name = CommunityBlockTypeManager::getInstance()->getBlockNameWithBlockId(blockId);
  std::optional<std::string> grade;
  // Only the study board carries a grade, and gradeId indexes the full grade list, position 0
  // included; for example, id 3 names allGrades()[3], which the provider shows as row 2.
  if (blockId == kStudyBlock && gradeProvider && gradeId >= 0 &&
      static_cast<std::size_t>(gradeId) < gradeProvider->allGrades().size()) {
    grade = gradeProvider->allGrades()[static_cast<std::size_t>(gradeId)];
  }
  updateButtonTitleWithBlockName(name, grade);
}

std::int64_t CommunityPostGradeViewController::tableViewNumberOfRowsInSection(UITableView&, std::int64_t) {
  return static_cast<std::int64_t>(allBlocks_.size());
}

std::shared_ptr<UITableViewCell> CommunityPostGradeViewController::tableViewCellForRowAtIndexPath(
    UITableView& table, const NSIndexPath& indexPath) {
  auto cell = table.dequeueReusableCellWithIdentifier(kBlockCellIdentifier);
  if (!cell) cell = PracticeGradeSelectCell::create(kBlockCellIdentifier);
  // The text is set on every call, because cells are reused.
  cell->textLabel()->setText(allBlocks_.at(static_cast<std::size_t>(indexPath.row))->blockName);
  return cell;
}

CGFloat CommunityPostGradeViewController::tableViewHeightForRowAtIndexPath(UITableView&, const NSIndexPath&) {
  return kBlockRowHeight;
}

void CommunityPostGradeViewController::tableViewDidSelectRowAtIndexPath(UITableView& table,
                                                                        const NSIndexPath& indexPath) {
  const auto& block = allBlocks_.at(static_cast<std::size_t>(indexPath.row));
  // Picking the study board leaves its row selected and the panel open, with the grade list
  // showing.
  if (block->blockId == kStudyBlock) {
    // Nothing is chosen until a grade is.
    showSecondLevelAnimate();
    return;
  }
  selectedBlockID_ = block->blockId;
  // Any other board's row is deselected at once; only the study row stays selected.
  table.deselectRowAtIndexPath(indexPath, false);
  updateButtonTitleWithBlockName(block->blockName, std::nullopt);
  rollUpAnimate();
}

void CommunityPostGradeViewController::communityGradeProviderDidSelectGrade(CommunityGradeProvider&,
                                                                            const std::string& gradeName) {
  // A grade always means the study board, whichever board was chosen before.
  selectedBlockID_ = kStudyBlock;
  // Clears the study row that stayed selected when the grade list opened.
  deselectBlockRow(positionOfBlock(kStudyBlock));
  updateButtonTitleWithBlockName(blockName(selectedBlockID_), gradeName);
  rollUpAnimate();
}

}  // namespace kelvo
