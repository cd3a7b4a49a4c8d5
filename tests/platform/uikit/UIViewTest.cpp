#include "platform/uikit/UIView.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Json.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UITableView.h"

namespace kelvo {
namespace {

constexpr double kTolerance = 1e-9;

void expectRect(CGRect actual, CGRect expected) {
  EXPECT_NEAR(actual.origin.x, expected.origin.x, kTolerance);
  EXPECT_NEAR(actual.origin.y, expected.origin.y, kTolerance);
  EXPECT_NEAR(actual.size.width, expected.size.width, kTolerance);
  EXPECT_NEAR(actual.size.height, expected.size.height, kTolerance);
}

// root (320 x 480) > container (0, 0, 200, 200) > target (10, 10, 100, 100).
struct HitTree {
  std::shared_ptr<UIView> root = UIView::create(CGRectMake(0, 0, 320, 480));
  std::shared_ptr<UIView> container = UIView::create(CGRectMake(0, 0, 200, 200));
  std::shared_ptr<UIView> target = UIView::create(CGRectMake(10, 10, 100, 100));
  HitTree() {
    root->addSubview(container);
    container->addSubview(target);
  }
  std::string nameOf(const std::shared_ptr<UIView>& v) const {
    if (v == root) return "root";
    if (v == container) return "container";
    if (v == target) return "target";
    return v ? "other" : "none";
  }
};

struct HitCase {
  const char* name;
  std::function<void(HitTree&)> setup;
  CGPoint point;
  const char* expected;
};

TEST(UIView, HitTestingHonoursVisibilityInteractionAndBounds) {
  const std::vector<HitCase> cases = {
      {"a visible target", [](HitTree&) {}, {50, 50}, "target"},
      {"a hidden target", [](HitTree& t) { t.target->setHidden(true); }, {50, 50}, "container"},
      {"alpha below 0.01", [](HitTree& t) { t.target->setAlpha(0.009); }, {50, 50}, "container"},
      {"alpha of exactly 0.01 still hits", [](HitTree& t) { t.target->setAlpha(0.01); }, {50, 50}, "target"},
      {"no user interaction", [](HitTree& t) { t.target->setUserInteractionEnabled(false); }, {50, 50}, "container"},
      {"a superview without interaction takes its subtree out",
       [](HitTree& t) { t.container->setUserInteractionEnabled(false); }, {50, 50}, "root"},
      {"the far edge is outside", [](HitTree&) {}, {110, 50}, "container"},
      {"outside the superview, not clipped",
       [](HitTree& t) { t.target->setFrame(CGRectMake(150, 150, 100, 100)); }, {220, 220}, "root"},
      {"outside the superview, clipped",
       [](HitTree& t) {
         t.target->setFrame(CGRectMake(150, 150, 100, 100));
         t.container->setClipsToBounds(true);
       },
       {220, 220}, "root"},
      {"a later sibling on top wins",
       [](HitTree& t) { t.container->addSubview(UIView::create(CGRectMake(40, 40, 20, 20))); }, {50, 50}, "other"},
      {"a transformed target is hit where it is drawn",
       [](HitTree& t) { t.target->setTransform(CGAffineTransformMakeScale(0.5, 0.5)); }, {30, 30}, "container"},
      {"the centre of a transformed target",
       [](HitTree& t) { t.target->setTransform(CGAffineTransformMakeScale(0.5, 0.5)); }, {60, 60}, "target"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HitTree tree;
    c.setup(tree);
    EXPECT_EQ(tree.nameOf(tree.root->hitTest(c.point, nullptr)), c.expected);
  }
}

class CountingView : public UIView {
 public:
  static std::shared_ptr<CountingView> create(CGRect frame) { return make<CountingView>(frame); }
  void layoutSubviews() override {
    ++layouts;
    UIView::layoutSubviews();
  }
  int layouts = 0;
};

TEST(UIView, LayoutIfNeededLaysOutOncePerRequest) {
  auto view = CountingView::create(CGRectMake(0, 0, 100, 100));
  view->layoutIfNeeded();
  view->layouts = 0;

  view->setNeedsLayout();
  view->setNeedsLayout();
  view->layoutIfNeeded();
  EXPECT_EQ(view->layouts, 1);
  view->layoutIfNeeded();
  EXPECT_EQ(view->layouts, 1);

  // Moving keeps the size and asks for nothing; resizing does.
  view->setFrame(CGRectMake(10, 10, 100, 100));
  view->layoutIfNeeded();
  EXPECT_EQ(view->layouts, 1);
  view->setFrame(CGRectMake(10, 10, 120, 100));
  view->layoutIfNeeded();
  EXPECT_EQ(view->layouts, 2);
}

TEST(UIView, LayoutIfNeededReachesMarkedSubviews) {
  auto parent = CountingView::create(CGRectMake(0, 0, 100, 100));
  auto child = CountingView::create(CGRectMake(0, 0, 10, 10));
  parent->addSubview(child);
  parent->layoutIfNeeded();
  parent->layouts = child->layouts = 0;

  child->setNeedsLayout();
  parent->layoutIfNeeded();
  EXPECT_EQ(parent->layouts, 0);
  EXPECT_EQ(child->layouts, 1);
}

struct ResizeCase {
  const char* name;
  unsigned mask;
  CGRect expected;
};

TEST(UIView, AutoresizingMasksFollowTheSuperviewSize) {
  // The superview grows from 100 x 100 to 200 x 150; the child starts at
  // (10, 20, 30, 40), so its right margin is 60 and its bottom margin 40.
  const std::vector<ResizeCase> cases = {
      {"none", UIViewAutoresizingNone, CGRectMake(10, 20, 30, 40)},
      {"flexible width", UIViewAutoresizingFlexibleWidth, CGRectMake(10, 20, 130, 40)},
      {"flexible left margin", UIViewAutoresizingFlexibleLeftMargin, CGRectMake(110, 20, 30, 40)},
      {"flexible right margin only", UIViewAutoresizingFlexibleRightMargin, CGRectMake(10, 20, 30, 40)},
      // 100 shared 10 : 60 between the margins: the left one takes 100 / 7.
      {"both side margins share in proportion",
       UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin,
       CGRectMake(10 + 100.0 / 7, 20, 30, 40)},
      {"width and height", UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight,
       CGRectMake(10, 20, 130, 90)},
      // 50 shared 20 : 40 between top margin and height.
      {"top margin and height", UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleHeight,
       CGRectMake(10, 20 + 50.0 / 3, 30, 40 + 100.0 / 3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto parent = UIView::create(CGRectMake(0, 0, 100, 100));
    auto child = UIView::create(CGRectMake(10, 20, 30, 40));
    child->setAutoresizingMask(c.mask);
    parent->addSubview(child);
    parent->setFrame(CGRectMake(0, 0, 200, 150));
    expectRect(child->frame(), c.expected);
  }
}

TEST(UIView, NoAutoresizingWhenTheSuperviewSaysSo) {
  auto parent = UIView::create(CGRectMake(0, 0, 100, 100));
  parent->setAutoresizesSubviews(false);
  auto child = UIView::create(CGRectMake(10, 20, 30, 40));
  child->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
  parent->addSubview(child);
  parent->setBounds(CGRectMake(0, 0, 200, 100));
  expectRect(child->frame(), CGRectMake(10, 20, 30, 40));
}

TEST(UIView, SubviewOrderOperations) {
  auto parent = UIView::create();
  auto a = UIView::create(), b = UIView::create(), c = UIView::create(), d = UIView::create();
  parent->addSubview(a);
  parent->addSubview(b);
  parent->insertSubviewBelow(c, a);
  parent->insertSubviewAbove(d, a);
  EXPECT_EQ(parent->subviews(), (std::vector<std::shared_ptr<UIView>>{c, a, d, b}));
  parent->bringSubviewToFront(c);
  parent->sendSubviewToBack(b);
  EXPECT_EQ(parent->subviews(), (std::vector<std::shared_ptr<UIView>>{b, a, d, c}));
  // Re-adding moves to the front; inserting an index clamps.
  parent->addSubview(a);
  parent->insertSubview(b, 99);
  EXPECT_EQ(parent->subviews(), (std::vector<std::shared_ptr<UIView>>{d, c, a, b}));

  auto other = UIView::create();
  other->addSubview(a);
  EXPECT_EQ(a->superview(), other);
  EXPECT_EQ(parent->subviews(), (std::vector<std::shared_ptr<UIView>>{d, c, b}));
  a->removeFromSuperview();
  EXPECT_EQ(a->superview(), nullptr);
  EXPECT_TRUE(other->subviews().empty());
}

TEST(UIView, AViewCannotBecomeItsOwnDescendant) {
  auto parent = UIView::create();
  auto child = UIView::create();
  parent->addSubview(child);
  child->addSubview(parent);
  EXPECT_EQ(parent->superview(), nullptr);
  EXPECT_TRUE(child->subviews().empty());
}

TEST(UIView, ViewWithTagSearchesDepthFirstFromItself) {
  auto root = UIView::create();
  auto first = UIView::create(), second = UIView::create(), deep = UIView::create();
  root->addSubview(first);
  root->addSubview(second);
  first->addSubview(deep);
  deep->setTag(7);
  second->setTag(7);
  EXPECT_EQ(root->viewWithTag(7), deep);
  root->setTag(7);
  EXPECT_EQ(root->viewWithTag(7), root);
  EXPECT_EQ(root->viewWithTag(8), nullptr);
}

TEST(UIView, ConvertsPointsThroughTransformsAndBoundsOrigins) {
  auto parent = UIView::create(CGRectMake(0, 0, 100, 100));
  auto child = UIView::create(CGRectMake(40, 40, 20, 20));
  parent->addSubview(child);
  child->setTransform(CGAffineTransformMakeScale(2, 2));
  // Scaled about its centre (50, 50): the frame is now (30, 30, 40, 40).
  expectRect(child->frame(), CGRectMake(30, 30, 40, 40));
  const CGPoint corner = child->convertPointToView({0, 0}, parent);
  EXPECT_NEAR(corner.x, 30, kTolerance);
  EXPECT_NEAR(corner.y, 30, kTolerance);
  const CGPoint back = child->convertPointFromView({70, 70}, parent);
  EXPECT_NEAR(back.x, 20, kTolerance);
  EXPECT_NEAR(back.y, 20, kTolerance);

  // A view scrolled by its bounds origin shows its subview higher up.
  auto screen = UIView::create(CGRectMake(0, 0, 100, 100));
  auto scroller = UIView::create(CGRectMake(0, 0, 100, 100));
  auto row = UIView::create(CGRectMake(0, 150, 100, 50));
  screen->addSubview(scroller);
  scroller->addSubview(row);
  scroller->setBounds(CGRectMake(0, 100, 100, 100));
  const CGPoint top = row->convertPointToView({0, 0}, screen);
  EXPECT_NEAR(top.y, 50, kTolerance);
  EXPECT_EQ(screen->hitTest({10, 60}, nullptr), row);
}

TEST(UIView, LayoutConstraintsPlaceSubviewsAndFollowTheirConstant) {
  auto container = UIView::create(CGRectMake(0, 0, 300, 200));
  auto child = UIView::create(CGRectMake(0, 0, 10, 10));
  container->addSubview(child);
  using A = NSLayoutAttribute;
  const auto eq = NSLayoutRelation::Equal;
  auto top = NSLayoutConstraint::constraintWithItem(child, A::Top, eq, container, A::Top, 1, 20);
  container->addConstraints({
      NSLayoutConstraint::constraintWithItem(child, A::Left, eq, container, A::Left, 1, 10),
      NSLayoutConstraint::constraintWithItem(child, A::Right, eq, container, A::Right, 1, -10),
      top,
      NSLayoutConstraint::constraintWithItem(child, A::Height, eq, nullptr, A::NotAnAttribute, 1, 50),
  });
  container->layoutIfNeeded();
  expectRect(child->frame(), CGRectMake(10, 20, 280, 50));

  top->setConstant(40);
  EXPECT_TRUE(container->needsLayout());
  container->layoutIfNeeded();
  expectRect(child->frame(), CGRectMake(10, 40, 280, 50));
}

TEST(UIView, AConstraintFromTheSuperviewToASubviewPlacesTheSubview) {
  auto container = UIView::create(CGRectMake(0, 0, 300, 200));
  auto label = UIView::create(CGRectMake(0, 0, 80, 20));
  container->addSubview(label);
  using A = NSLayoutAttribute;
  // "superview.trailing = label.trailing + 25".
  auto trailing = NSLayoutConstraint::constraintWithItem(container, A::Trailing, NSLayoutRelation::Equal, label,
                                                         A::Trailing, 1, 25);
  container->addConstraint(trailing);
  container->layoutIfNeeded();
  expectRect(container->frame(), CGRectMake(0, 0, 300, 200));
  expectRect(label->frame(), CGRectMake(195, 0, 80, 20));
  trailing->setConstant(10);
  container->layoutIfNeeded();
  expectRect(label->frame(), CGRectMake(210, 0, 80, 20));
}

class TouchRecordingView : public UIView {
 public:
  static std::shared_ptr<TouchRecordingView> create() { return make<TouchRecordingView>(CGRectZero); }
  void touchesBegan(const UITouchSet&, UIEvent*) override { ++began; }
  int began = 0;
};

class OwnerResponder : public UIResponder {
 public:
  void touchesBegan(const UITouchSet&, UIEvent*) override { ++began; }
  int began = 0;
};

TEST(UIView, UnhandledTouchesGoUpTheResponderChain) {
  auto parent = TouchRecordingView::create();
  auto child = UIView::create();
  parent->addSubview(child);
  child->touchesBegan({}, nullptr);
  EXPECT_EQ(parent->began, 1);

  // A view owned by a controller passes to the controller first.
  auto owner = std::make_shared<OwnerResponder>();
  child->setOwningViewController(owner);
  EXPECT_EQ(child->nextResponder(), owner);
  child->touchesBegan({}, nullptr);
  EXPECT_EQ(owner->began, 1);
  EXPECT_EQ(parent->began, 1);
}

// Views of every class announce their own "frame" and "center" changes, each
// under its own key, with the old and the new value.
TEST(ViewGeometryObservation, FrameAndCenterObserversHearTheirOwnSetter) {
  for (auto view : {UIView::create(CGRectMake(0, 0, 10, 20)),
                    std::static_pointer_cast<UIView>(UILabel::create(CGRectMake(0, 0, 10, 20))),
                    std::static_pointer_cast<UIView>(UITableView::create(CGRectMake(0, 0, 10, 20)))}) {
    std::vector<std::pair<std::string, Value>> heard;
    int observer = 0;
    for (const char* key : {UIView::kFrameKey, UIView::kCenterKey}) {
      ClassRegistry::addObserver(*view, &observer, key, nullptr, [&](const KeyValueChange& change) {
        heard.emplace_back(change.key, change.newValue);
        if (change.key == UIView::kFrameKey) {
          EXPECT_EQ(change.oldValue, (Value{{"x", 0.0}, {"y", 0.0}, {"width", 10.0}, {"height", 20.0}}));
        }
      });
    }
    view->setFrame(CGRectMake(5, 6, 10, 20));
    view->setCenter(CGPointMake(50, 60));
    for (const char* key : {UIView::kFrameKey, UIView::kCenterKey}) ClassRegistry::removeObserver(*view, &observer, key);
    view->setFrame(CGRectZero);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], (std::pair<std::string, Value>{"frame", {{"x", 5.0}, {"y", 6.0}, {"width", 10.0}, {"height", 20.0}}}));
    EXPECT_EQ(heard[1], (std::pair<std::string, Value>{"center", {{"x", 50.0}, {"y", 60.0}}}));
  }
}

}  // namespace
}  // namespace kelvo
