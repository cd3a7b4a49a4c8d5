// The visual format language as the client writes it: the frames that the
// constraints lay out, and the formats refused.
#include "platform/uikit/NSLayoutConstraint.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "platform/foundation/Exception.h"
#include "platform/uikit/UIView.h"

namespace kelvo {
namespace {

struct Laid {
  std::shared_ptr<UIView> parent = UIView::create(CGRectMake(0, 0, 320, 480));
  std::shared_ptr<UIView> a = UIView::create(CGRectMake(3, 7, 40, 40));
  std::shared_ptr<UIView> b = UIView::create(CGRectMake(3, 7, 40, 40));
  Laid() {
    parent->addSubview(a);
    parent->addSubview(b);
  }
  void apply(const std::string& format) {
    parent->addConstraints(NSLayoutConstraint::constraintsWithVisualFormat(format, 0, {{"gap", 12}},
                                                                           {{"a", a}, {"b", b}, {"self", a}}));
    parent->layoutIfNeeded();
  }
};

TEST(NSLayoutConstraintVisualFormat, LaysOutTheFormatsTheScreensUse) {
  struct Row {
    const char* name;
    std::vector<const char*> formats;
    CGRect a;
    CGRect b;
  };
  const Row rows[] = {
      {"pinned to every edge", {"V:|[self]|", "H:|[self]|"}, CGRectMake(0, 0, 320, 480), CGRectMake(3, 7, 40, 40)},
      {"a bar under a table to the bottom",
       {"V:|[a]-0-[b]|", "H:|[b]|"},
       CGRectMake(3, 0, 40, 40),
       CGRectMake(0, 40, 320, 440)},
      {"inset by five, ten down with a height",
       {"H:|-5.0-[a]-5.0-|", "V:|-10.0-[a(39.0)]"},
       CGRectMake(5, 10, 310, 39),
       CGRectMake(3, 7, 40, 40)},
      // No "H:" means horizontal; "-" alone is the standard 8 points.
      {"standard spacing and a metric", {"|-gap-[a]-[b]"}, CGRectMake(12, 7, 40, 40), CGRectMake(60, 7, 40, 40)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Laid laid;
    for (const char* f : row.formats) laid.apply(f);
    EXPECT_EQ(laid.a->frame(), row.a);
    EXPECT_EQ(laid.b->frame(), row.b);
  }
}

TEST(NSLayoutConstraintVisualFormat, RefusesWhatItDoesNotKnowWithAnError) {
  for (const char* format : {"H:|[c]|", "H:|[a(>=20)]|", "H:|-gapp-[a]", "H:[a]-", "H:|[a]|x", "H:|-[a]-10|",
                             "", "H:|", "H:[a]-@750-[b]"}) {
    SCOPED_TRACE(format);
    Laid laid;
    try {
      NSLayoutConstraint::constraintsWithVisualFormat(format, 0, {{"gap", 12}}, {{"a", laid.a}, {"b", laid.b}});
      ADD_FAILURE() << "accepted";
    } catch (const Exception& e) {
      EXPECT_EQ(e.name(), kInvalidArgumentException);
    }
  }
  // An edge needs a superview.
  auto lone = UIView::create(CGRectMake(0, 0, 10, 10));
  EXPECT_THROW(NSLayoutConstraint::constraintsWithVisualFormat("H:|[v]|", 0, {}, {{"v", lone}}), Exception);
  Laid laid;
  EXPECT_THROW(NSLayoutConstraint::constraintsWithVisualFormat("H:|[a]|", 1, {}, {{"a", laid.a}}), Exception);
}

}  // namespace
}  // namespace kelvo
