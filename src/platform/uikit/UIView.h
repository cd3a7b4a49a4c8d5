// A rectangle on screen and the node of the view tree: geometry (frame,
// bounds, center, transform, all kept in its CALayer), appearance (alpha,
// hidden, background colour, clipping, content mode), subviews in back-to-
// front order, autoresizing and layout, layout constraints, gesture
// recognisers, hit testing, and the UIView block animations on the run loop's
// clock.
// Ownership: a view holds its subviews, its layer and its constraints; the
// superview, the window and the owning view controller are weak. Views are
// made with create() / make<T>() so that their layer and init hook run.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/uikit/CAAnimation.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/Geometry.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIResponder.h"

namespace kelvo {

class NSLayoutConstraint;
class UIGestureRecognizer;
class UIViewController;
class UIWindow;

// Bits of the autoresizing mask: which margins and sizes follow the
// superview when its bounds size changes.
enum UIViewAutoresizing : unsigned {
  UIViewAutoresizingNone = 0,
  UIViewAutoresizingFlexibleLeftMargin = 1 << 0,
  UIViewAutoresizingFlexibleWidth = 1 << 1,
  UIViewAutoresizingFlexibleRightMargin = 1 << 2,
  UIViewAutoresizingFlexibleTopMargin = 1 << 3,
  UIViewAutoresizingFlexibleHeight = 1 << 4,
  UIViewAutoresizingFlexibleBottomMargin = 1 << 5,
};

enum class UIViewContentMode {
  ScaleToFill,
  ScaleAspectFit,
  ScaleAspectFill,
  Redraw,
  Center,
  Top,
  Bottom,
  Left,
  Right,
  TopLeft,
  TopRight,
  BottomLeft,
  BottomRight,
};

// Options of the block animations (bit values as the platform's).
enum UIViewAnimationOptions : unsigned {
  UIViewAnimationOptionLayoutSubviews = 1 << 0,
  UIViewAnimationOptionAllowUserInteraction = 1 << 1,
  UIViewAnimationOptionBeginFromCurrentState = 1 << 2,
  UIViewAnimationOptionRepeat = 1 << 3,
  UIViewAnimationOptionAutoreverse = 1 << 4,
  UIViewAnimationOptionOverrideInheritedDuration = 1 << 5,
  UIViewAnimationOptionOverrideInheritedCurve = 1 << 6,
  UIViewAnimationOptionAllowAnimatedContent = 1 << 7,
  UIViewAnimationOptionShowHideTransitionViews = 1 << 8,
  UIViewAnimationOptionCurveEaseInOut = 0 << 16,
  UIViewAnimationOptionCurveEaseIn = 1 << 16,
  UIViewAnimationOptionCurveEaseOut = 2 << 16,
  UIViewAnimationOptionCurveLinear = 3 << 16,
  UIViewAnimationOptionTransitionNone = 0 << 20,
  UIViewAnimationOptionTransitionFlipFromLeft = 1 << 20,
  UIViewAnimationOptionTransitionFlipFromRight = 2 << 20,
  UIViewAnimationOptionTransitionCurlUp = 3 << 20,
  UIViewAnimationOptionTransitionCurlDown = 4 << 20,
  UIViewAnimationOptionTransitionCrossDissolve = 5 << 20,
  UIViewAnimationOptionTransitionFlipFromTop = 6 << 20,
  UIViewAnimationOptionTransitionFlipFromBottom = 7 << 20,
};

enum class UIViewAnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

class UIView : public UIResponder {
 public:
  using AnimationsBlock = std::function<void()>;
  using CompletionBlock = std::function<void(bool finished)>;

  // Use create() / make<T>(); the constructor alone leaves the view without
  // its init hook.
  UIView();
  ~UIView() override;

  static std::shared_ptr<UIView> create(CGRect frame = CGRectZero) { return make<UIView>(frame); }
  // Constructs a T with `args`, gives it its layer and runs initWithFrame.
  template <typename T, typename... Args>
  static std::shared_ptr<T> make(CGRect frame, Args&&... args) {
    auto view = std::make_shared<T>(std::forward<Args>(args)...);
    static_cast<UIView&>(*view).finishCreate(frame);
    return view;
  }

  // ---- Geometry ----
  // The frame is the bounds, transformed about the layer's anchor point and
  // placed at the center, in the superview's coordinates. Setting it with a
  // non-identity transform moves the center and leaves the bounds size.
  virtual CGRect frame() const;
  virtual void setFrame(CGRect frame);
  CGRect bounds() const;
  virtual void setBounds(CGRect bounds);
  CGPoint center() const;
  virtual void setCenter(CGPoint center);
  CGAffineTransform transform() const;
  virtual void setTransform(CGAffineTransform transform);
  double contentScaleFactor() const;

  // "frame" and "center" are observable (ClassRegistry::addObserver): their
  // setters announce each change of their own key, as {"x", "y", "width",
  // "height"} and {"x", "y"}.
  static constexpr const char* kFrameKey = "frame";
  static constexpr const char* kCenterKey = "center";
  Value frameValue() const;
  Value centerValue() const;

  CGPoint convertPointToView(CGPoint point, const std::shared_ptr<UIView>& view) const;
  CGPoint convertPointFromView(CGPoint point, const std::shared_ptr<UIView>& view) const;
  CGRect convertRectToView(CGRect rect, const std::shared_ptr<UIView>& view) const;
  CGRect convertRectFromView(CGRect rect, const std::shared_ptr<UIView>& view) const;

  // ---- Appearance ----
  double alpha() const;
  virtual void setAlpha(double alpha);
  bool isHidden() const;
  virtual void setHidden(bool hidden);
  // Null: no background (clear).
  std::optional<UIColor> backgroundColor() const;
  virtual void setBackgroundColor(std::optional<UIColor> color);
  // The same flag as the layer's masksToBounds.
  bool clipsToBounds() const;
  void setClipsToBounds(bool clips);
  bool isOpaque() const { return opaque_; }
  void setOpaque(bool opaque) { opaque_ = opaque; }
  UIViewContentMode contentMode() const { return contentMode_; }
  void setContentMode(UIViewContentMode mode) { contentMode_ = mode; }
  // Null: inherited from the superview (and default blue at the top).
  UIColor tintColor() const;
  void setTintColor(std::optional<UIColor> color) { tintColor_ = color; }
  std::int64_t tag() const { return tag_; }
  void setTag(std::int64_t tag) { tag_ = tag; }
  const std::shared_ptr<CALayer>& layer() const { return layer_; }

  // Drawing: marks the view for redrawing; drawRect is the override point
  // the renderer calls with the view's bounds, the context current
  // (UIGraphicsGetCurrentContext) and in the view's own coordinates, after
  // the background colour and before the subviews. The platform's own views
  // draw their content here (a label its text, an image view its image).
  void setNeedsDisplay();
  bool needsDisplay() const;
  virtual void drawRect(CGRect rect) { (void)rect; }
  // Draws the view and its subviews, as the screen shows them, into `rect`
  // of the current context (the bounds stretched to the rect). False, and
  // nothing drawn, without a current context or with empty bounds. Every
  // drawing is of the tree as it stands, so `afterScreenUpdates` changes
  // nothing.
  bool drawViewHierarchyInRect(CGRect rect, bool afterScreenUpdates);

  // ---- Events ----
  bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
  void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
  // An exclusive-touch view gets no touch while another view has one down,
  // and while it has one down no other view gets a new one.
  bool isExclusiveTouch() const { return exclusiveTouch_; }
  void setExclusiveTouch(bool exclusive) { exclusiveTouch_ = exclusive; }
  bool isMultipleTouchEnabled() const { return multipleTouchEnabled_; }
  void setMultipleTouchEnabled(bool enabled) { multipleTouchEnabled_ = enabled; }
  // The deepest visible, interactive view containing `point` (in this view's
  // coordinates): null when this view is hidden, has alpha below 0.01, does
  // not take user interaction, or the point is outside it (so subviews
  // sticking out of their superview are not hit there, clipped or not).
  // Later subviews are tried first.
  virtual std::shared_ptr<UIView> hitTest(CGPoint point, UIEvent* event);
  virtual bool pointInside(CGPoint point, UIEvent* event) const;
  // Whether a gesture recogniser attached to this view or one of its
  // ancestors may begin for a touch in this view. Controls refuse a
  // superview's single tap so that their own action wins.
  virtual bool gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer);

  void addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer);
  void removeGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer);
  const std::vector<std::shared_ptr<UIGestureRecognizer>>& gestureRecognizers() const { return gestureRecognizers_; }

  // ---- Tree ----
  std::shared_ptr<UIView> superview() const { return superview_.lock(); }
  const std::vector<std::shared_ptr<UIView>>& subviews() const { return subviews_; }
  std::shared_ptr<UIWindow> window() const { return window_.lock(); }
  // Adding a view that has a superview moves it (to the front when it is
  // already a subview of this view).
  void addSubview(const std::shared_ptr<UIView>& view);
  // `index` is clamped to the number of subviews.
  void insertSubview(const std::shared_ptr<UIView>& view, std::size_t index);
  // A sibling that is not a subview of this view: added at the front (above)
  // or the back (below), as the platform does.
  void insertSubviewAbove(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& sibling);
  void insertSubviewBelow(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& sibling);
  void exchangeSubviewAtIndex(std::size_t index1, std::size_t index2);
  void bringSubviewToFront(const std::shared_ptr<UIView>& view);
  void sendSubviewToBack(const std::shared_ptr<UIView>& view);
  void removeFromSuperview();
  bool isDescendantOfView(const std::shared_ptr<UIView>& view) const;
  // This view or the first descendant (depth first, back to front) with
  // `tag`; null when none.
  std::shared_ptr<UIView> viewWithTag(std::int64_t tag);

  // The view controller whose root view this is (weak); set by the view
  // controller. It is this view's next responder.
  std::shared_ptr<UIResponder> owningViewController() const { return viewController_.lock(); }
  void setOwningViewController(const std::shared_ptr<UIResponder>& controller) { viewController_ = controller; }

  std::shared_ptr<UIResponder> nextResponder() const override;

  // Resigns the first responder if it is this view or inside it. Returns
  // whether no first responder is left in it.
  bool endEditing(bool force);

  // ---- Layout ----
  // Default true: subviews follow their masks when the bounds size changes.
  bool autoresizesSubviews() const { return autoresizesSubviews_; }
  void setAutoresizesSubviews(bool on) { autoresizesSubviews_ = on; }
  unsigned autoresizingMask() const { return autoresizingMask_; }
  void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }

  // Marks the view; layoutIfNeeded (or the next run loop turn, for views in
  // a window) then calls layoutSubviews once. A new view starts marked, and
  // a bounds size change or a new subview marks it.
  void setNeedsLayout();
  bool needsLayout() const { return needsLayout_; }
  // Lays out this view if marked, then its subviews that are marked, top
  // down.
  void layoutIfNeeded();
  // The override point. The default applies the layout constraints this view
  // holds to their items.
  virtual void layoutSubviews();

  // The size that best fits `size`. The default returns the current bounds
  // size; controls measure their content.
  virtual CGSize sizeThatFits(CGSize size) const;
  // Resizes the bounds to sizeThatFits(current size), keeping the origin.
  void sizeToFit();
  // The content's natural size; (-1, -1) when it has none.
  virtual CGSize intrinsicContentSize() const { return {-1, -1}; }

  // Layout constraints held by this view (they relate it and its subviews).
  // Changing a held constraint's constant marks this view for layout.
  const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints() const { return constraints_; }
  void addConstraint(const std::shared_ptr<NSLayoutConstraint>& constraint);
  void addConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints);
  void removeConstraint(const std::shared_ptr<NSLayoutConstraint>& constraint);
  void removeConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints);
  bool translatesAutoresizingMaskIntoConstraints() const { return translatesMask_; }
  void setTranslatesAutoresizingMaskIntoConstraints(bool on) { translatesMask_ = on; }
  void setNeedsUpdateConstraints();
  void updateConstraintsIfNeeded();
  virtual void updateConstraints() {}

  // ---- Inspection and accessibility ----
  // The text this view shows (a label's text, a button's current title, a
  // field's text); empty for plain views.
  virtual std::string inspectionText() const { return {}; }
  // The label a person using a screen reader hears: the one set, else the
  // shown text.
  virtual std::string accessibilityLabel() const;
  void setAccessibilityLabel(std::optional<std::string> label) { accessibilityLabel_ = std::move(label); }
  bool isAccessibilityElement() const { return accessibilityElement_; }
  void setIsAccessibilityElement(bool on) { accessibilityElement_ = on; }

  // ---- Block animations ----
  // Runs `animations` at once (the views take their final values now: a
  // property read back answers the new value) and records an animation for
  // each animatable property it changed (frame, bounds, center, transform,
  // alpha, background colour) on the view's layer under the property's key,
  // along the curve of the options. The screen shows the values moving
  // (CALayer::presentation): the old value during the delay, then the way
  // from old to new over the duration. A property already under way goes on
  // from the value it shows. `completion` runs on the main run loop once
  // `delay` + `duration` seconds have passed with finished = true, or, when
  // one of its animations is removed first (removeAllAnimations on the
  // layer, or a new animation of the same property), with finished = false.
  // With Repeat it runs only when removed. Blocks inside `animations` nest.
  static void animateWithDuration(double duration, double delay, unsigned options, const AnimationsBlock& animations,
                                  CompletionBlock completion);
  static void animateWithDuration(double duration, const AnimationsBlock& animations, CompletionBlock completion);
  static void animateWithDuration(double duration, const AnimationsBlock& animations);
  // Spring parameters are accepted and timed like the plain call. With
  // animations disabled (setAnimationsEnabled, performWithoutAnimation)
  // nothing is recorded and the completion comes after delay + duration.
  static void animateWithDuration(double duration, double delay, double dampingRatio, double velocity,
                                  unsigned options, const AnimationsBlock& animations, CompletionBlock completion);
  // A transition of `view`'s content: `animations` runs at once, a
  // CATransition goes onto the view's layer under "transition", and the
  // completion runs when it ends (as above).
  static void transitionWithView(const std::shared_ptr<UIView>& view, double duration, unsigned options,
                                 const AnimationsBlock& animations, CompletionBlock completion);
  // Replaces `fromView` with `toView` in fromView's superview (or, with
  // ShowHideTransitionViews, hides one and shows the other), as a transition
  // of that superview.
  static void transitionFromView(const std::shared_ptr<UIView>& fromView, const std::shared_ptr<UIView>& toView,
                                 double duration, unsigned options, CompletionBlock completion);
  // Runs `actions` without recording animations (the changes still apply).
  static void performWithoutAnimation(const AnimationsBlock& actions);
  static bool areAnimationsEnabled();
  static void setAnimationsEnabled(bool enabled);

  // The older begin/commit form. Changes between beginAnimations and
  // commitAnimations are animated with the settings made in between; the
  // did-stop handler then runs like a completion, with the animation's id.
  using AnimationDidStopHandler = std::function<void(const std::string& animationID, bool finished)>;
  static void beginAnimations(const std::string& animationID);
  static void setAnimationDuration(double duration);
  static void setAnimationDelay(double delay);
  static void setAnimationCurve(UIViewAnimationCurve curve);
  static void setAnimationRepeatCount(double count);
  static void setAnimationRepeatAutoreverses(bool on);
  static void setAnimationBeginsFromCurrentState(bool on);
  static void setAnimationDidStopHandler(AnimationDidStopHandler handler);
  static void commitAnimations();

 protected:
  // The init hook run once by make() after construction, with the layer in
  // place and shared_from_this available. Overrides call the base first.
  virtual void initWithFrame(CGRect frame);
  // The layer the view is made with; override to use a CALayer subclass.
  virtual std::shared_ptr<CALayer> makeLayer() const { return CALayer::layer(); }

  // Tree hooks, called around every move.
  virtual void willMoveToSuperview(const std::shared_ptr<UIView>& newSuperview) { (void)newSuperview; }
  virtual void didMoveToSuperview() {}
  virtual void willMoveToWindow(const std::shared_ptr<UIWindow>& newWindow) { (void)newWindow; }
  virtual void didMoveToWindow() {}
  virtual void didAddSubview(const std::shared_ptr<UIView>& subview) { (void)subview; }
  virtual void willRemoveSubview(const std::shared_ptr<UIView>& subview) { (void)subview; }

  // For UIWindow: makes `window` the window of this view and its subtree,
  // with the will/didMoveToWindow hooks.
  void setWindowOfTree(const std::shared_ptr<UIWindow>& window);

  // shared_from_this() as a UIView.
  std::shared_ptr<UIView> self() { return sharedFromThisAs<UIView>(); }
  std::shared_ptr<const UIView> self() const {
    return std::static_pointer_cast<const UIView>(shared_from_this());
  }

 private:
  friend class CALayer;
  friend class NSLayoutConstraint;
  void finishCreate(CGRect frame);
  // Called by the layer when its geometry is set directly.
  void boundsSizeDidChange(CGSize oldSize);
  void resizeWithOldSuperviewSize(CGSize oldSize);
  void detachFromSuperview(bool notify);
  void attachSubview(const std::shared_ptr<UIView>& view, std::size_t index);
  // Inside an animation block: records that `key` moved from `from` to `to`.
  void recordAnimatedChange(const char* key, CAAnimationValue from, CAAnimationValue to);
  void layoutPass();
  void scheduleDeferredLayout();
  CGAffineTransform transformToAncestor(const UIView* ancestor, bool& found) const;

  std::shared_ptr<CALayer> layer_;
  std::weak_ptr<UIView> superview_;
  std::weak_ptr<UIWindow> window_;
  std::weak_ptr<UIResponder> viewController_;
  std::vector<std::shared_ptr<UIView>> subviews_;
  std::vector<std::shared_ptr<UIGestureRecognizer>> gestureRecognizers_;
  std::vector<std::shared_ptr<NSLayoutConstraint>> constraints_;
  std::optional<UIColor> tintColor_;
  std::optional<std::string> accessibilityLabel_;
  std::int64_t tag_ = 0;
  unsigned autoresizingMask_ = UIViewAutoresizingNone;
  UIViewContentMode contentMode_ = UIViewContentMode::ScaleToFill;
  bool opaque_ = true;
  bool userInteractionEnabled_ = true;
  bool exclusiveTouch_ = false;
  bool multipleTouchEnabled_ = false;
  bool autoresizesSubviews_ = true;
  bool needsLayout_ = false;
  bool needsUpdateConstraints_ = false;
  // This view or one below it is marked for layout or for updating its
  // constraints: a layout pass skips the subtrees without it.
  bool subtreeMarked_ = false;
  void markSubtreeUpward();
  bool translatesMask_ = true;
  bool accessibilityElement_ = false;
};

}  // namespace kelvo
