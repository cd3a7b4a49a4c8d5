#include "platform/uikit/UINavigationBar.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/uikit/UIBarButtonItem.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationItem.h"

namespace kelvo {
namespace {

TEST(UINavigationBar, ShowsTheTopItemWithABackButtonAfterTheItemBelow) {
  struct Row {
    const char* name;
    std::function<void(UINavigationItem& below, UINavigationItem& top)> configure;
    // Empty: no back button.
    std::string backTitle;
    bool titleLabelShown;
  };
  const auto titleView = UIView::create(CGRectMake(0, 0, 100, 30));
  const auto leftItem = UIBarButtonItem::createWithTitle("Close", UIBarButtonItemStyle::Plain, nullptr, nullptr);
  const Row rows[] = {
      {"titled after the item below", [](auto&, auto&) {}, "Inbox", true},
      {"the back item of the item below",
       [](auto& below, auto&) {
         below.setBackBarButtonItem(
             UIBarButtonItem::createWithTitle("List", UIBarButtonItemStyle::Plain, nullptr, nullptr));
       },
       "List", true},
      {"an untitled item below", [](auto& below, auto&) { below.setTitle(""); }, UINavigationBar::kDefaultBackTitle,
       true},
      {"hidden by the top item", [](auto&, auto& top) { top.setHidesBackButton(true); }, "", true},
      {"replaced by a left item", [&](auto&, auto& top) { top.setLeftBarButtonItem(leftItem); }, "", true},
      {"a title view instead of the title", [&](auto&, auto& top) { top.setTitleView(titleView); }, "Inbox", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto bar = UINavigationBar::create(CGRectMake(0, 20, 320, 44));
    auto below = std::make_shared<UINavigationItem>("Inbox");
    auto top = std::make_shared<UINavigationItem>("Mail");
    bar->setItems({below, top});
    // Changes made after the items are on the bar show after layout.
    row.configure(*below, *top);
    bar->layoutIfNeeded();

    auto back = bar->backButton();
    EXPECT_EQ(back ? back->currentTitle() : std::string(), row.backTitle);
    EXPECT_EQ(bar->titleLabel()->superview() == bar, row.titleLabelShown);
    if (row.titleLabelShown) {
      EXPECT_EQ(bar->titleLabel()->text(), "Mail");
    }
    if (top->titleView()) {
      EXPECT_EQ(top->titleView()->superview(), bar);
    }
    if (top->leftBarButtonItem()) {
      EXPECT_NE(bar->viewForBarButtonItem(top->leftBarButtonItem()), nullptr);
    }
  }
}

TEST(UINavigationBar, TheBackButtonPopsTheTopItemOfABarOfItsOwn) {
  auto bar = UINavigationBar::create(CGRectMake(0, 20, 320, 44));
  auto below = std::make_shared<UINavigationItem>("Inbox");
  auto top = std::make_shared<UINavigationItem>("Mail");
  bar->setItems({below, top});

  bar->backButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);

  EXPECT_EQ(bar->topItem(), below);
  EXPECT_EQ(bar->backButton(), nullptr);
  EXPECT_EQ(bar->titleLabel()->text(), "Inbox");
}

}  // namespace
}  // namespace kelvo
