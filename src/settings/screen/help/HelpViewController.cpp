/*
 * Builds the help screen in code and drives its fold-open table. HelpInterfaceBuilder makes the
 * frame, the table and one answer cell per section. viewDidLoad then runs initData(), which fills
 * the two long answers, records every cell height and makes the ten headers. A section has one row
 * only while open_ marks it. Header taps come back through the TableHeaderViewDelegate methods,
 * which keep open_, lastOpened_ and the table's rows in step.
 */
#include "settings/screen/help/HelpViewController.h"

#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "settings/screen/profile/ProfileInterface.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/titles/ButtonBackSetter.h"

namespace kelvo {
namespace {

// Left and right inset of the answer text; the label is the view width minus twice this, e.g. 320
// − 30 = 290.
constexpr CGFloat kHelpTextInset = 15;
// Starting height of an answer label; makeAnswerCell replaces it with the height the text needs.
constexpr CGFloat kHelpLineHeight = 18;

constexpr const char* kStoreQuestionText =
    "1.Kelvo商城的物品什么时候更新？\n"
    "Kelvo商城的商品均有兑换上限，每周都会根据大家兑换的情况上架及调整全部商品的数量；部分商品每天都会更新并补充库存数量，请经常关注Kelvo商城的商品变化情况吧。\n"
    "\n"
    "2.在商城兑换物品后，要审核多久？\n"
    "在商城兑换充值卡或实体物品后，工作人员将在5~7个工作日内审核。\n"
    "\n"
    "3.审核通过后，什么时候发货？\n"
    "兑换通过审核后，充值卡将根据你填写的电话号码或QQ号，直接充值到帐；实体商品将在审核完成后，在当周内统一发货。\n"
    "\n"
    "4.作弊行为将如何处理？\n"
    "为保障Kelvo社区的公平性，采用任何作弊行为获得的Pibbet在兑换商品时会被扣除，并对账号作相应的禁言处理；如果受过处罚后不再作弊，通过正常途径回答问题，所获得的Pibbet仍然可以进行兑换。";

constexpr const char* kPibbetText =
    "Pibbet可以用于提问悬赏，提高题目被回答的几率，也可以用于购买Kelvo网和Kelvo客户端上的道具哦。\n"
    "在客户端中回答别人的题目，被采纳后就可以获得Pibbet哦。\n"
    "每天回答问题得到的Pibbet上限为1100Pibbet。";

// The answers the screen's own cells show, in section order; the store and
// Pibbet answers take the two texts above.
constexpr const char* kHelpAnswers[HelpViewController::kSectionCount] = {
    "在首页点击提问，写下题目或拍下题目的照片，选择年级和科目，设置悬赏后发布即可。",
    "打开自己的问题，点击补充，可以添加文字或图片，让回答的人更清楚你的问题。",
    "悬赏越高，问题越容易被关注，也越快得到回答。回答被采纳后，悬赏归回答者所有。",
    "在问题列表里选择你会的问题，点击回答，写下解题过程后提交即可。",
    nullptr,
    "提问和回答都要与学习有关，不得发布广告、不文明或抄袭的内容，违规内容将被删除。",
    nullptr,
    "刷Pibbet、恶意回答或互相采纳都属作弊，所得Pibbet将被扣除，情节严重的账号会被禁言。",
    "客服服务电话：400-000-0000（工作日9:00-18:00）。",
    "Kelvo粉丝QQ群：100000000，欢迎加入，和大家一起交流学习。",
};

// numberOfLines 0 lets the text wrap, so sizeThatFits can report its wrapped height. The label
// starts 10 points from the cell top.
std::shared_ptr<UILabel> makeAnswerLabel(const std::string& text, CGFloat width) {
  auto label = UILabel::create(CGRectMake(kHelpTextInset, 10, width - 2 * kHelpTextInset, kHelpLineHeight));
  label->setNumberOfLines(0);
  label->setFont(UIFont::systemFontOfSize(13));
  label->setTextColor(UIColor::darkGrayColor());
  label->setText(text);
  return label;
}

std::shared_ptr<UITableViewCell> makeAnswerCell(const std::shared_ptr<UILabel>& label, CGFloat width) {
  // The cell is as high as its text needs.
  const CGSize fit = label->sizeThatFits(CGSizeMake(label->frame().size.width, 0));
  CGRect frame = label->frame();
  frame.size.height = fit.height;
  label->setFrame(frame);
  // Cell height is text height plus 20: 10 above from the label's origin and 10 below, e.g. 54
  // points of text give a 74-point cell.
  auto cell = UITableViewCell::make<UITableViewCell>(CGRectMake(0, 0, width, fit.height + 20),
                                                     UITableViewCellStyle::Default, "");
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  cell->setBackgroundColor(UIColor::colorWithWhite(0.97, 1));
  cell->contentView()->addSubview(label);
  return cell;
}

}  // namespace

// Also fixes how many sections the table reports; it must stay in the same order as kHelpAnswers.
const std::array<const char*, HelpViewController::kSectionCount> HelpViewController::kSectionTitles = {
    "1.如何提问？",      "2.如何进行问题补充？", "3.悬赏有什么作用？",          "4.如何回答问题？",
    "5.什么是Pibbet，如何赚Pibbet？", "6.审核规定",  "7.商城常见问题", "8.作弊刷豆的处理和禁言规定",
    "9.客服服务电话",    "10.Kelvo粉丝QQ群",
};

struct HelpInterfaceBuilder {
  // An owner that is not a HelpViewController gets only the bare frame, with no table wiring or
  // cells.
  static NibObjects build(const std::shared_ptr<KVCObject>& owner) {
    auto frame = ProfileInterface::build(HelpViewController::kTitle);
    auto table = ProfileInterface::makeTable(frame.content);
    auto screen = std::dynamic_pointer_cast<HelpViewController>(owner);
    if (!screen) return {frame.view};
    screen->setView(frame.view);
    screen->myTableView_ = table;
    screen->buttonBack_ = frame.back;
    const CGFloat width = frame.view->bounds().size.width;
    for (std::size_t i = 0; i < HelpViewController::kSectionCount; ++i) {
      // Sections 4 and 6 have no entry and start with an empty label, which is kept so initData
      // can give it the long text.
      auto label = makeAnswerLabel(kHelpAnswers[i] ? kHelpAnswers[i] : "", width);
      if (i == 4) screen->labelPibbet_ = label;
      if (i == 6) screen->labelStoreQuestion_ = label;
      screen->answerCells_[i] = makeAnswerCell(label, width);
    }
    // Wired before initData runs; every section reports 0 rows until then, since open_ starts all
    // false.
    table->setDataSource(screen);
    table->setDelegate(screen);
    addScreenAction(*frame.back, screen, &HelpViewController::handleBack, UIControlEventTouchUpInside);
    return {frame.view};
  }
};

HelpViewController::HelpViewController() : BaseViewController(kName) {}
HelpViewController::~HelpViewController() = default;

void HelpViewController::registerClass() {
  UINib::registerBuilder(kName, &HelpInterfaceBuilder::build);
  ScreenTable::define<HelpViewController, BaseViewController>(kName);
  nameScreenActions(kName, screenAction("handleBack:", &HelpViewController::handleBack));
  nameScreenActions("TableHeaderView", screenAction("handleTapGes:", &TableHeaderView::handleTapGes));
}

void HelpViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  ButtonBackSetter::getInstance()->setButtonBack(*buttonBack_, *this);
  initData();
}

void HelpViewController::initData() {
  // Reset on each load of the view, so every visit starts with all sections folded and no section
  // remembered.
  open_.fill(false);
  lastOpened_ = -1;
  // The two long answers get their texts, and their cells grow to them.
  const CGFloat width = view()->bounds().size.width;
  labelStoreQuestion_->setText(kStoreQuestionText);
  labelPibbet_->setText(kPibbetText);
  // These two cells are rebuilt around their labels so their height fits the new text; the cells
  // the builder made for the empty labels are replaced.
  answerCells_[4] = makeAnswerCell(labelPibbet_, width);
  answerCells_[6] = makeAnswerCell(labelStoreQuestion_, width);
  // Heights are cached once here; heightForRow reads them by section.
  for (std::size_t i = 0; i < kSectionCount; ++i) cellHeights_[i] = answerCells_[i]->frame().size.height;
  // The headers keep this screen only through a weak pointer (setDelegate stores a weak_ptr), so
  // they do not keep it alive.
  auto self = std::static_pointer_cast<HelpViewController>(shared_from_this());
  for (std::size_t i = 0; i < kSectionCount; ++i) {
    auto header = TableHeaderView::initWithFrame(CGRectMake(0, 0, width, kHeaderHeight), false);
    header->setTitleLabel(kSectionTitles[i]);
    header->section = static_cast<std::int64_t>(i);
    header->setDelegate(self);
    headers_[i] = header;
  }
  myTableView_->reloadData();
}

void HelpViewController::handleBack(UIControl&) {
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

std::int64_t HelpViewController::numberOfSectionsInTableView(UITableView&) {
  // Ten, the size of the titles array.
  return static_cast<std::int64_t>(kSectionTitles.size());
}

std::int64_t HelpViewController::tableViewNumberOfRowsInSection(UITableView&, std::int64_t section) {
  if (section < 0 || section >= static_cast<std::int64_t>(kSectionCount)) return 0;
  // An open section shows its single answer row; a folded one shows none.
  return open_[static_cast<std::size_t>(section)] ? 1 : 0;
}

std::shared_ptr<UITableViewCell> HelpViewController::tableViewCellForRowAtIndexPath(UITableView&,
                                                                                    const NSIndexPath& indexPath) {
  // Each section has one row, so the section alone picks the cell; at() throws for a section
  // outside the ten.
  return answerCells_.at(static_cast<std::size_t>(indexPath.section));
}

CGFloat HelpViewController::tableViewHeightForHeaderInSection(UITableView&, std::int64_t) { return kHeaderHeight; }

std::shared_ptr<UIView> HelpViewController::tableViewViewForHeaderInSection(UITableView&, std::int64_t section) {
  if (section < 0 || section >= static_cast<std::int64_t>(kSectionCount)) return nullptr;
  return headers_[static_cast<std::size_t>(section)];
}

CGFloat HelpViewController::tableViewHeightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  return cellHeights_.at(static_cast<std::size_t>(indexPath.section));
}

void HelpViewController::tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, true);
}

bool HelpViewController::tableHeaderViewIsOpen(TableHeaderView& header) {
  // A header whose section is outside the ten counts as closed.
  if (header.section < 0 || header.section >= static_cast<std::int64_t>(kSectionCount)) return false;
  return open_[static_cast<std::size_t>(header.section)];
}

void HelpViewController::tableHeaderViewOpenSection(TableHeaderView&, std::int64_t section) {
  if (section < 0 || section >= static_cast<std::int64_t>(kSectionCount)) return;
  // Folds the section opened before: its flag is cleared, its arrow turns back and its row is
  // removed, so at most one answer shows. This is skipped when the same header is tapped again or
  // when the earlier section was already closed by its own tap.
  if (lastOpened_ != -1 && lastOpened_ != section && open_[static_cast<std::size_t>(lastOpened_)]) {
    open_[static_cast<std::size_t>(lastOpened_)] = false;
    headers_[static_cast<std::size_t>(lastOpened_)]->closeSection();
    myTableView_->deleteRowsAtIndexPaths({NSIndexPath::indexPathForRow(0, lastOpened_)}, UITableViewRowAnimation::Fade);
  }
  lastOpened_ = section;
  // The header calls this only for a folded section, so the toggle opens it, and the row inserted
  // next matches the count, which is now 1.
  open_[static_cast<std::size_t>(section)] = !open_[static_cast<std::size_t>(section)];
  myTableView_->insertRowsAtIndexPaths({NSIndexPath::indexPathForRow(0, section)}, UITableViewRowAnimation::Fade);
  // For the last section, the new row is scrolled up to the bottom of the table.
  if (section == static_cast<std::int64_t>(kSectionCount) - 1) {
    myTableView_->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(0, section), UITableViewScrollPosition::Bottom,
                                         true);
  }
}

void HelpViewController::tableHeaderViewCloseSection(TableHeaderView&, std::int64_t section) {
  if (section < 0 || section >= static_cast<std::int64_t>(kSectionCount)) return;
  // Called only for an open section, so the toggle folds it, and the row removal matches the
  // count, which is now 0. lastOpened_ is left as is; the open_ check in the open path then skips
  // it.
  open_[static_cast<std::size_t>(section)] = !open_[static_cast<std::size_t>(section)];
  myTableView_->deleteRowsAtIndexPaths({NSIndexPath::indexPathForRow(0, section)}, UITableViewRowAnimation::Fade);
}

}  // namespace kelvo
