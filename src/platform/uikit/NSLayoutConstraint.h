// A layout constraint: item1.attribute1 = multiplier * item2.attribute2 +
// constant (or <=, >=). The view holding it (the items' common superview, or
// the item itself for a size) applies it in its layoutSubviews; changing the
// constant marks that view for layout. This stand-in solves equalities one
// by one, in the order the constraints were added: setting one edge keeps
// the opposite edge when that edge was set earlier in the same pass, and the
// size otherwise. Inequalities and priorities are kept but only a required
// equality moves a view.
// Held by std::shared_ptr (by the view that holds it); items are weak.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/Geometry.h"

namespace kelvo {

class UIView;

enum class NSLayoutAttribute {
  NotAnAttribute,
  Left,
  Right,
  Top,
  Bottom,
  Leading,
  Trailing,
  Width,
  Height,
  CenterX,
  CenterY,
  Baseline,
};

enum class NSLayoutRelation { LessThanOrEqual = -1, Equal = 0, GreaterThanOrEqual = 1 };

inline constexpr float UILayoutPriorityRequired = 1000;
inline constexpr float UILayoutPriorityDefaultHigh = 750;
inline constexpr float UILayoutPriorityDefaultLow = 250;

class NSLayoutConstraint : public std::enable_shared_from_this<NSLayoutConstraint> {
 public:
  // `item2` null with NotAnAttribute for a constant size.
  static std::shared_ptr<NSLayoutConstraint> constraintWithItem(const std::shared_ptr<UIView>& item1,
                                                                NSLayoutAttribute attribute1,
                                                                NSLayoutRelation relation,
                                                                const std::shared_ptr<UIView>& item2,
                                                                NSLayoutAttribute attribute2, CGFloat multiplier,
                                                                CGFloat constant);

  // The visual format language, in the part the client writes: an optional
  // "H:" or "V:", an optional superview edge "|", views "[name]" or
  // "[name(size)]", connections "" (adjacent), "-" (8 points) or "-N-" (N a
  // number or a metric name), and an optional closing "|". "H:" uses the
  // left and right edges, "V:" the top and bottom; the views' superview is
  // the other item of an edge constraint. The constraints come back in
  // reading order, for the caller to add to the superview. Options must be
  // 0. Anything else (an unknown view or metric, predicates, priorities,
  // relations) throws kelvo::Exception (NSInvalidArgumentException), as the
  // platform does.
  static std::vector<std::shared_ptr<NSLayoutConstraint>> constraintsWithVisualFormat(
      const std::string& format, unsigned options, const std::map<std::string, CGFloat>& metrics,
      const std::map<std::string, std::shared_ptr<UIView>>& views);

  std::shared_ptr<UIView> firstItem() const { return item1_.lock(); }
  NSLayoutAttribute firstAttribute() const { return attribute1_; }
  NSLayoutRelation relation() const { return relation_; }
  std::shared_ptr<UIView> secondItem() const { return item2_.lock(); }
  NSLayoutAttribute secondAttribute() const { return attribute2_; }
  CGFloat multiplier() const { return multiplier_; }
  CGFloat constant() const { return constant_; }
  // Marks the holding view for layout.
  void setConstant(CGFloat constant);
  float priority() const { return priority_; }
  void setPriority(float priority) { priority_ = priority; }
  // The view that holds the constraint (set by addConstraint).
  std::shared_ptr<UIView> holder() const { return holder_.lock(); }

 private:
  friend class UIView;
  std::weak_ptr<UIView> item1_;
  std::weak_ptr<UIView> item2_;
  std::weak_ptr<UIView> holder_;
  NSLayoutAttribute attribute1_ = NSLayoutAttribute::NotAnAttribute;
  NSLayoutAttribute attribute2_ = NSLayoutAttribute::NotAnAttribute;
  NSLayoutRelation relation_ = NSLayoutRelation::Equal;
  CGFloat multiplier_ = 1;
  CGFloat constant_ = 0;
  float priority_ = UILayoutPriorityRequired;
};

}  // namespace kelvo
