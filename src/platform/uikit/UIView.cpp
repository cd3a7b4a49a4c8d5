/*
 * Implements the view node. Geometry lives in the CALayer: each setter reads the old value, writes
 * the layer and records the change for block animations, and a size change autoresizes the
 * subviews and marks the view for layout. Points move between views by climbing to the tree's root
 * and coming back down, applying each layer's anchor, position and transform on the way. Tree
 * edits run the will/did hooks in a fixed order and push window changes through the whole subtree.
 * Layout is lazy: setNeedsLayout marks the view and its ancestors, views in a window queue one
 * run-loop block per turn, and layoutPass walks only marked subtrees, running updateConstraints,
 * layoutSubviews (by default a solver for required equality constraints) and then the subviews.
 */
#include "platform/uikit/UIView.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/CGContext.h"
#include "platform/uikit/ImageViewAlphaRule.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIKitTesting.h"
#include "platform/uikit/UIGestureRecognizer.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIImageView.h"

namespace kelvo {

namespace {

// Views in a window waiting for the deferred layout pass of this turn.
struct DeferredLayout {
  // Weak, so a view freed before the pass is skipped. The same view may appear many times, because
  // each setNeedsLayout in a window pushes it again; repeats cost little, since layoutPass returns
  // at once on an unmarked subtree.
  std::vector<std::weak_ptr<UIView>> views;
  // True from posting the block until it runs, so that a turn gets at most one block however many
  // views are queued.
  bool posted = false;
};

// A function-local static, built on first use.
DeferredLayout& deferredLayout() {
  static DeferredLayout state;
  return state;
}

}  // namespace

// Whether a deferred layout block has been posted and has not yet run.
bool layoutPassPendingForTesting() { return deferredLayout().posted; }

namespace {

// Point conversion between a view's own (bounds) coordinates and its
// superview's.
CGPoint toSuperview(const UIView& view, CGPoint p) {
  const auto& layer = *view.layer();
  const CGRect b = layer.bounds();
  const CGPoint anchor = layer.anchorPoint();
  // Takes the point relative to the anchor, transforms it, then places it at the position.
  // Example: bounds (0,0,100,50), anchor (0.5,0.5), position (200,100), identity transform: (0,0)
  // becomes (-50,-25), then (150,75).
  CGPoint q{p.x - b.origin.x - anchor.x * b.size.width, p.y - b.origin.y - anchor.y * b.size.height};
  q = CGPointApplyAffineTransform(q, layer.affineTransform());
  return {q.x + layer.position().x, q.y + layer.position().y};
}

// The exact inverse of toSuperview: removes the position, applies the inverted transform, then
// adds back the anchor offset and the bounds origin, so (150,75) in the example above returns to
// (0,0).
CGPoint fromSuperview(const UIView& view, CGPoint p) {
  const auto& layer = *view.layer();
  const CGRect b = layer.bounds();
  const CGPoint anchor = layer.anchorPoint();
  CGPoint q{p.x - layer.position().x, p.y - layer.position().y};
  q = CGPointApplyAffineTransform(q, CGAffineTransformInvert(layer.affineTransform()));
  return {q.x + b.origin.x + anchor.x * b.size.width, q.y + b.origin.y + anchor.y * b.size.height};
}

// Ancestors of `view`, starting with itself.
std::vector<const UIView*> chainOf(const UIView* view) {
  std::vector<const UIView*> chain;
  // The chain always holds at least `view` itself, which fromRoot relies on when it skips the last
  // entry.
  for (const UIView* v = view; v;) {
    chain.push_back(v);
    auto parent = v->superview();
    v = parent.get();
  }
  return chain;
}

CGPoint toRoot(const UIView* view, CGPoint p) {
  for (const UIView* v = view; v;) {
    auto parent = v->superview();
    // The root's own geometry is never applied: points stop in the root's bounds coordinates,
    // which is the space fromRoot starts from.
    if (!parent) break;
    p = toSuperview(*v, p);
    v = parent.get();
  }
  return p;
}

CGPoint fromRoot(const UIView* view, CGPoint p) {
  auto chain = chainOf(view);
  // chain.back() is the root: its coordinates are the root's.
  for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it) p = fromSuperview(**it, p);
  return p;
}

// Distributes `delta` over the flexible parts of one axis in proportion to
// their current sizes (evenly when they are all zero), as the platform does.
void autoresizeAxis(CGFloat& leading, CGFloat& size, CGFloat& trailing, bool flexLeading, bool flexSize,
                    bool flexTrailing, CGFloat delta) {
  const CGFloat parts[3] = {leading, size, trailing};
  const bool flexible[3] = {flexLeading, flexSize, flexTrailing};
  int count = 0;
  CGFloat sum = 0;
  for (int i = 0; i < 3; ++i) {
    if (flexible[i]) {
      ++count;
      sum += parts[i];
    }
  }
  // With no flexible part, leading and size stay fixed. Trailing takes the whole delta, and the
  // caller only reads leading and size.
  if (count == 0) {
    trailing += delta;
    return;
  }
  CGFloat* targets[3] = {&leading, &size, &trailing};
  for (int i = 0; i < 3; ++i) {
    if (!flexible[i]) continue;
    // Proportional shares. Example: leading 10, size 80, trailing 10, all flexible, delta 50 gives
    // +5, +40, +5. When every flexible part is 0 the delta is split evenly instead, which avoids
    // dividing by zero.
    const CGFloat share = sum > 0 ? delta * parts[i] / sum : delta / count;
    *targets[i] += share;
  }
}

// The keys' strings, made once: the setters announce on every change.
const std::string& viewFrameKey() {
  // Built from the class constant on first use and shared by every later call.
  static const std::string key = UIView::kFrameKey;
  return key;
}

const std::string& viewCenterKey() {
  static const std::string key = UIView::kCenterKey;
  return key;
}

// Registered with the first view: nothing reads a view by key before one
// exists.
void registerViewClass() {
  static std::once_flag once;
  // std::call_once runs the registration a single time, however many views are constructed; the
  // registry's factory goes through create(), so views it makes get their layer and init hook.
  std::call_once(once, [] {
    ClassRegistry::define<UIView>("UIView")
        .factory([] { return UIView::create(); })
        .property(UIView::kFrameKey, &UIView::frameValue)
        .property(UIView::kCenterKey, &UIView::centerValue);
  });
}

}  // namespace

UIView::UIView() : layer_(CALayer::layer()) {
  // Marked from the start so that the first layout pass lays the new view out.
  registerViewClass();
  needsLayout_ = true;
  subtreeMarked_ = true;
}

UIView::~UIView() {
  // Subviews that are still held elsewhere keep no link back to this view.
  for (auto& subview : subviews_) subview->superview_.reset();
}

void UIView::finishCreate(CGRect frame) {
  // Runs after make_shared, where shared_from_this works: the layer gets its owning view first,
  // then initWithFrame, so overrides of the hook see both the final layer and a usable self().
  if (auto layer = makeLayer()) layer_ = std::move(layer);
  layer_->setOwningView(std::static_pointer_cast<UIView>(shared_from_this()));
  initWithFrame(frame);
}

void UIView::initWithFrame(CGRect frame) { setFrame(frame); }

// ---- Geometry ----

CGRect UIView::frame() const { return layer_->frame(); }

void UIView::setFrame(CGRect frame) {
  willChangeValueForKey(viewFrameKey());
  // Standardising turns a negative width or height into a positive one with the origin moved to
  // the other edge.
  frame = CGRectStandardize(frame);
  const CGRect oldBounds = layer_->bounds();
  const CGPoint oldPosition = layer_->position();
  const CGPoint anchor = layer_->anchorPoint();
  CGRect newBounds = oldBounds;
  // With a non-identity transform, only the position follows the frame and the bounds size stays
  // as it is.
  if (CGAffineTransformIsIdentity(layer_->affineTransform())) newBounds.size = frame.size;
  // The anchor point's place within the frame. Example: frame (10,20,100,50) with anchor (0.5,0.5)
  // gives position (60,45).
  const CGPoint newPosition{frame.origin.x + anchor.x * frame.size.width,
                            frame.origin.y + anchor.y * frame.size.height};
  layer_->setPositionFromView(newPosition);
  layer_->setBoundsFromView(newBounds);
  recordAnimatedChange("position", oldPosition, newPosition);
  recordAnimatedChange("bounds", oldBounds, newBounds);
  // Only a real size change triggers layout and autoresizing. The old size is passed so that
  // subviews can work out their old margins.
  if (oldBounds.size != newBounds.size) boundsSizeDidChange(oldBounds.size);
  didChangeValueForKey(viewFrameKey());
}

CGRect UIView::bounds() const { return layer_->bounds(); }

void UIView::setBounds(CGRect bounds) {
  const CGRect oldBounds = layer_->bounds();
  layer_->setBoundsFromView(bounds);
  recordAnimatedChange("bounds", oldBounds, bounds);
  // A change of origin alone shifts what the subviews show but does not mark layout or autoresize
  // them.
  if (oldBounds.size != bounds.size) boundsSizeDidChange(oldBounds.size);
}

CGPoint UIView::center() const { return layer_->position(); }

void UIView::setCenter(CGPoint center) {
  willChangeValueForKey(viewCenterKey());
  const CGPoint old = layer_->position();
  // The center is the layer position, that is, where the anchor point sits in the superview. The
  // bounds do not change, so no layout is marked.
  layer_->setPositionFromView(center);
  recordAnimatedChange("position", old, center);
  didChangeValueForKey(viewCenterKey());
}

Value UIView::frameValue() const {
  const CGRect f = frame();
  return Value{{"x", f.origin.x}, {"y", f.origin.y}, {"width", f.size.width}, {"height", f.size.height}};
}

Value UIView::centerValue() const {
  const CGPoint c = center();
  return Value{{"x", c.x}, {"y", c.y}};
}

CGAffineTransform UIView::transform() const { return layer_->affineTransform(); }

void UIView::setTransform(CGAffineTransform transform) {
  const CGAffineTransform old = layer_->affineTransform();
  layer_->setTransformFromView(transform);
  recordAnimatedChange("transform", old, transform);
}

double UIView::contentScaleFactor() const { return layer_->contentsScale(); }

void UIView::boundsSizeDidChange(CGSize oldSize) {
  setNeedsLayout();
  if (!autoresizesSubviews_) return;
  // A copy, because each subview's setFrame is virtual and may change this list.
  auto subviews = subviews_;
  for (auto& subview : subviews) subview->resizeWithOldSuperviewSize(oldSize);
}

void UIView::resizeWithOldSuperviewSize(CGSize oldSize) {
  auto parent = superview();
  // Without a superview there is no new size to follow; a view with a mask of zero keeps its
  // frame.
  if (!parent || autoresizingMask_ == UIViewAutoresizingNone) return;
  const CGSize newSize = parent->bounds().size;
  CGRect f = frame();
  // The right and bottom margins are measured against the old superview size. Example: old width
  // 320, x 10, width 300 gives right 10; a new width of 480 with FlexibleWidth alone makes the
  // width 460.
  CGFloat left = f.origin.x, width = f.size.width, right = oldSize.width - f.origin.x - f.size.width;
  CGFloat top = f.origin.y, height = f.size.height, bottom = oldSize.height - f.origin.y - f.size.height;
  const unsigned m = autoresizingMask_;
  autoresizeAxis(left, width, right, m & UIViewAutoresizingFlexibleLeftMargin, m & UIViewAutoresizingFlexibleWidth,
                 m & UIViewAutoresizingFlexibleRightMargin, newSize.width - oldSize.width);
  autoresizeAxis(top, height, bottom, m & UIViewAutoresizingFlexibleTopMargin, m & UIViewAutoresizingFlexibleHeight,
                 m & UIViewAutoresizingFlexibleBottomMargin, newSize.height - oldSize.height);
  // Shrinking can drive a size below zero, so sizes are clamped at 0 before the frame is set.
  setFrame(CGRectMake(left, top, std::max<CGFloat>(0, width), std::max<CGFloat>(0, height)));
}

CGPoint UIView::convertPointToView(CGPoint point, const std::shared_ptr<UIView>& view) const {
  const CGPoint inRoot = toRoot(this, point);
  // A null target yields the root's coordinates. The result only relates two views that share a
  // root.
  return view ? fromRoot(view.get(), inRoot) : inRoot;
}

CGPoint UIView::convertPointFromView(CGPoint point, const std::shared_ptr<UIView>& view) const {
  // A null source means the point is given in the root's coordinates.
  const CGPoint inRoot = view ? toRoot(view.get(), point) : point;
  return fromRoot(this, inRoot);
}

CGRect UIView::convertRectToView(CGRect rect, const std::shared_ptr<UIView>& view) const {
  // All four corners are converted and their bounding box is returned, so a rotated view yields
  // the axis-aligned rectangle that encloses it.
  rect = CGRectStandardize(rect);
  const CGPoint a = convertPointToView(rect.origin, view);
  const CGPoint b = convertPointToView({CGRectGetMaxX(rect), CGRectGetMaxY(rect)}, view);
  const CGPoint c = convertPointToView({CGRectGetMaxX(rect), rect.origin.y}, view);
  const CGPoint d = convertPointToView({rect.origin.x, CGRectGetMaxY(rect)}, view);
  const CGFloat x0 = std::min({a.x, b.x, c.x, d.x}), x1 = std::max({a.x, b.x, c.x, d.x});
  const CGFloat y0 = std::min({a.y, b.y, c.y, d.y}), y1 = std::max({a.y, b.y, c.y, d.y});
  return CGRectMake(x0, y0, x1 - x0, y1 - y0);
}

CGRect UIView::convertRectFromView(CGRect rect, const std::shared_ptr<UIView>& view) const {
  // Same corner-and-bounding-box method as convertRectToView, in the other direction.
  rect = CGRectStandardize(rect);
  const CGPoint a = convertPointFromView(rect.origin, view);
  const CGPoint b = convertPointFromView({CGRectGetMaxX(rect), CGRectGetMaxY(rect)}, view);
  const CGPoint c = convertPointFromView({CGRectGetMaxX(rect), rect.origin.y}, view);
  const CGPoint d = convertPointFromView({rect.origin.x, CGRectGetMaxY(rect)}, view);
  const CGFloat x0 = std::min({a.x, b.x, c.x, d.x}), x1 = std::max({a.x, b.x, c.x, d.x});
  const CGFloat y0 = std::min({a.y, b.y, c.y, d.y}), y1 = std::max({a.y, b.y, c.y, d.y});
  return CGRectMake(x0, y0, x1 - x0, y1 - y0);
}

// ---- Appearance ----

double UIView::alpha() const { return layer_->opacity(); }

namespace {

// Set once at start-up on the main thread, read by the setter there.
ImageViewAlphaRule::Refusal imageViewAlphaRefusal = nullptr;

}  // namespace

// Stores the rule; null turns the check off.
void ImageViewAlphaRule::set(Refusal rule) { imageViewAlphaRefusal = rule; }

void UIView::setAlpha(double alpha) {
  // Consulted only for UIImageView instances. A refused value leaves the opacity unchanged and
  // records no animation.
  if (imageViewAlphaRefusal) {
    const auto* imageView = dynamic_cast<const UIImageView*>(this);
    if (imageView && imageViewAlphaRefusal(*imageView, alpha)) return;
  }
  const double old = layer_->opacity();
  // Example: 1.5 is stored and recorded as 1.0, and -0.2 as 0.0.
  const double clamped = std::clamp(alpha, 0.0, 1.0);
  layer_->setOpacityFromView(clamped);
  recordAnimatedChange("opacity", old, clamped);
}

bool UIView::isHidden() const { return layer_->isHidden(); }

void UIView::setHidden(bool hidden) { layer_->setHiddenFromView(hidden); }

std::optional<UIColor> UIView::backgroundColor() const { return layer_->backgroundColor(); }

void UIView::setBackgroundColor(std::optional<UIColor> color) {
  const auto old = layer_->backgroundColor();
  layer_->setBackgroundColorFromView(color);
  // A missing colour is recorded as clear, so that the animation always has two colours to move
  // between.
  recordAnimatedChange("backgroundColor", old.value_or(UIColor::clearColor()), color.value_or(UIColor::clearColor()));
}

bool UIView::clipsToBounds() const { return layer_->masksToBounds(); }

void UIView::setClipsToBounds(bool clips) { layer_->setMasksToBounds(clips); }

UIColor UIView::tintColor() const {
  // A colour set on this view wins; otherwise the colour is looked up through the superview chain.
  if (tintColor_) return *tintColor_;
  if (auto parent = superview()) return parent->tintColor();
  // The default blue, used when no view up to the root has a colour set.
  return UIColor::colorWithRed(0, 122.0 / 255, 1, 1);
}

void UIView::setNeedsDisplay() { layer_->setNeedsDisplay(); }

bool UIView::drawViewHierarchyInRect(CGRect rect, bool afterScreenUpdates) {
  (void)afterScreenUpdates;
  const auto context = UIGraphicsGetCurrentContext();
  const CGRect own = bounds();
  // The `!(x > 0)` form also rejects NaN sizes.
  if (!context || !(own.size.width > 0) || !(own.size.height > 0)) return false;
  rect = CGRectStandardize(rect);
  context->saveGState();
  context->translateCTM(rect.origin.x, rect.origin.y);
  // Stretches the bounds onto the rect. Example: bounds 100x50 drawn into a 200x100 rect scales
  // both axes by 2.
  context->scaleCTM(rect.size.width / own.size.width, rect.size.height / own.size.height);
  layer_->renderInContext(context);
  // Saving and restoring the state leaves the caller's transform as it was before the call.
  context->restoreGState();
  return true;
}

bool UIView::needsDisplay() const { return layer_->needsDisplay(); }

// ---- Events ----

std::shared_ptr<UIView> UIView::hitTest(CGPoint point, UIEvent* event) {
  // The checks run in this order, so a hidden or transparent view hides its whole subtree from
  // touches.
  if (isHidden() || !userInteractionEnabled_ || alpha() < 0.01) return nullptr;
  if (!pointInside(point, event)) return nullptr;
  // A copy, because hitTest overrides may change the tree while it is walked.
  auto subviews = subviews_;
  for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
    // From the front subview back, each subview gets the point converted into its own coordinates;
    // the first hit wins.
    if (auto hit = (*it)->hitTest(fromSuperview(**it, point), event)) return hit;
  }
  return self();
}

bool UIView::pointInside(CGPoint point, UIEvent*) const { return CGRectContainsPoint(bounds(), point); }

bool UIView::gestureRecognizerShouldBegin(UIGestureRecognizer&) { return true; }

void UIView::addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer) {
  if (!recognizer) return;
  // A recogniser belongs to one view: it is detached from its old view before it joins this one.
  if (auto old = recognizer->view(); old && old.get() != this) old->removeGestureRecognizer(recognizer);
  // A recogniser already on this view is left in place, not added twice.
  if (std::find(gestureRecognizers_.begin(), gestureRecognizers_.end(), recognizer) != gestureRecognizers_.end()) {
    return;
  }
  gestureRecognizers_.push_back(recognizer);
  // Attached only after it is in the list, so the recogniser's view already holds it.
  recognizer->attachToView(self());
}

void UIView::removeGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer) {
  auto it = std::find(gestureRecognizers_.begin(), gestureRecognizers_.end(), recognizer);
  if (it == gestureRecognizers_.end()) return;
  gestureRecognizers_.erase(it);
  // Detaching tells the recogniser it has no view.
  recognizer->attachToView(nullptr);
}

// ---- Tree ----

void UIView::addSubview(const std::shared_ptr<UIView>& view) { insertSubview(view, subviews_.size()); }

// Clamping and moving are done in attachSubview.
void UIView::insertSubview(const std::shared_ptr<UIView>& view, std::size_t index) { attachSubview(view, index); }

void UIView::insertSubviewAbove(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& sibling) {
  auto it = std::find(subviews_.begin(), subviews_.end(), sibling);
  if (it == subviews_.end()) {
    attachSubview(view, subviews_.size());
    return;
  }
  // One past the sibling, so that the view ends up just in front of it.
  std::size_t index = static_cast<std::size_t>(it - subviews_.begin()) + 1;
  attachSubview(view, index);
}

void UIView::insertSubviewBelow(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& sibling) {
  auto it = std::find(subviews_.begin(), subviews_.end(), sibling);
  if (it == subviews_.end()) {
    attachSubview(view, 0);
    return;
  }
  attachSubview(view, static_cast<std::size_t>(it - subviews_.begin()));
}

void UIView::attachSubview(const std::shared_ptr<UIView>& view, std::size_t index) {
  if (!view || view.get() == this) return;
  // A view cannot become a subview of its own descendant.
  if (isDescendantOfView(view)) return;
  auto me = self();
  // Already a subview: only the order changes, with no hooks and no layout mark.
  if (view->superview().get() == this) {
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    const auto at = static_cast<std::size_t>(it - subviews_.begin());
    subviews_.erase(it);
    // The removal shifted later entries down by one. Example: [A,B,C] and addSubview(A) (index 3):
    // A is at 0, the list becomes [B,C], the index drops to 2, and the result is [B,C,A].
    if (index > at) --index;
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
    return;
  }
  auto keep = view;
  const auto newWindow = window();
  // Measured before the move, while the view still reports its old window.
  const bool windowChanges = view->window() != newWindow;
  // Hook order: willMoveToSuperview, the old parent's willRemoveSubview, the list changes, the
  // window change, didMoveToSuperview, then didAddSubview.
  view->willMoveToSuperview(me);
  if (auto old = view->superview()) {
    old->willRemoveSubview(view);
    auto& list = old->subviews_;
    // Relies on the old superview's list holding the view whenever the view's superview link names
    // it.
    list.erase(std::find(list.begin(), list.end(), view));
  }
  index = std::min(index, subviews_.size());
  subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
  view->superview_ = me;
  if (windowChanges) view->setWindowOfTree(newWindow);
  view->didMoveToSuperview();
  didAddSubview(view);
  // A new subview marks this view so that the next layout pass places it.
  setNeedsLayout();
}

void UIView::removeFromSuperview() {
  auto parent = superview();
  if (!parent) return;
  auto me = self();
  // A first responder leaving the screen gives up the keyboard.
  if (auto first = UIResponder::currentFirstResponder()) {
    // The first responder is resigned whether it is this view or any view inside it.
    if (auto firstView = std::dynamic_pointer_cast<UIView>(first);
        firstView && (firstView == me || firstView->isDescendantOfView(me))) {
      firstView->resignFirstResponder();
    }
  }
  // Hooks run before the link is cut, so they still see the old tree.
  parent->willRemoveSubview(me);
  willMoveToSuperview(nullptr);
  auto& list = parent->subviews_;
  if (auto it = std::find(list.begin(), list.end(), me); it != list.end()) list.erase(it);
  superview_.reset();
  // The whole subtree leaves the window, with its window hooks.
  if (window()) setWindowOfTree(nullptr);
  didMoveToSuperview();
  // The old superview is marked so that it lays out its remaining subviews.
  parent->setNeedsLayout();
}

void UIView::setWindowOfTree(const std::shared_ptr<UIWindow>& window) {
  // Will for the whole subtree, then the change, then did, top down.
  std::vector<std::shared_ptr<UIView>> tree{self()};
  for (std::size_t i = 0; i < tree.size(); ++i) {
    // Breadth-first, top down: the list grows while it is walked by index, which collects every
    // descendant.
    for (auto& sub : tree[i]->subviews_) tree.push_back(sub);
  }
  for (auto& view : tree) {
    // All will hooks run before any window changes, so each hook still sees the old window
    // everywhere in the subtree.
    if (view->window() != window) view->willMoveToWindow(window);
  }
  std::vector<std::shared_ptr<UIView>> moved;
  for (auto& view : tree) {
    if (view->window() != window) {
      view->window_ = window;
      moved.push_back(view);
    }
  }
  for (auto& view : moved) {
    view->didMoveToWindow();
    // Views marked while outside a window are queued for the deferred pass once they enter one.
    if (window && view->needsLayout_) view->scheduleDeferredLayout();
  }
}

void UIView::exchangeSubviewAtIndex(std::size_t index1, std::size_t index2) {
  // An index out of range makes the call do nothing; the swap marks no layout.
  if (index1 >= subviews_.size() || index2 >= subviews_.size()) return;
  std::swap(subviews_[index1], subviews_[index2]);
}

void UIView::bringSubviewToFront(const std::shared_ptr<UIView>& view) {
  auto it = std::find(subviews_.begin(), subviews_.end(), view);
  if (it == subviews_.end()) return;
  // Rotates the view to the end. Example: [A,B,C] with A becomes [B,C,A].
  std::rotate(it, it + 1, subviews_.end());
}

void UIView::sendSubviewToBack(const std::shared_ptr<UIView>& view) {
  auto it = std::find(subviews_.begin(), subviews_.end(), view);
  if (it == subviews_.end()) return;
  // Rotates the view to the start. Example: [A,B,C] with C becomes [C,A,B].
  std::rotate(subviews_.begin(), it, it + 1);
}

bool UIView::isDescendantOfView(const std::shared_ptr<UIView>& view) const {
  if (!view) return false;
  // The walk starts at this view, so a view counts as its own descendant.
  for (const UIView* v = this; v;) {
    if (v == view.get()) return true;
    auto parent = v->superview();
    v = parent.get();
  }
  return false;
}

std::shared_ptr<UIView> UIView::viewWithTag(std::int64_t tag) {
  // Tags default to 0, so asking for 0 returns this view unless it has another tag.
  if (tag_ == tag) return self();
  for (auto& subview : subviews_) {
    if (auto found = subview->viewWithTag(tag)) return found;
  }
  return nullptr;
}

std::shared_ptr<UIResponder> UIView::nextResponder() const {
  // The owning view controller comes before the superview in the responder chain.
  if (auto controller = viewController_.lock()) return controller;
  return superview();
}

bool UIView::endEditing(bool force) {
  auto first = UIResponder::currentFirstResponder();
  auto firstView = std::dynamic_pointer_cast<UIView>(first);
  // No first responder, or one that is not a view, leaves nothing to resign here.
  if (!firstView) return true;
  auto me = std::const_pointer_cast<UIView>(self());
  if (firstView != me && !firstView->isDescendantOfView(me)) return true;
  // A successful resignation answers true whatever `force` is.
  if (firstView->resignFirstResponder()) return true;
  if (!force) return false;
  // With `force`, the answer is whether the view has stopped being first responder despite the
  // refusal.
  return !firstView->isFirstResponder();
}

// ---- Layout ----

void UIView::setNeedsLayout() {
  needsLayout_ = true;
  markSubtreeUpward();
  // Outside a window the mark only waits: a later layoutIfNeeded, or entering a window, lays the
  // view out.
  if (window()) scheduleDeferredLayout();
}

void UIView::setNeedsUpdateConstraints() {
  needsUpdateConstraints_ = true;
  markSubtreeUpward();
}

// Up to the top of the tree, every time: a pass clears the marks on its way
// down, so a mark below a cleared one must mark it again.
void UIView::markSubtreeUpward() {
  for (UIView* view = this; view;) {
    view->subtreeMarked_ = true;
    auto parent = view->superview_.lock();
    view = parent.get();
  }
}

void UIView::scheduleDeferredLayout() {
  auto& state = deferredLayout();
  // Queued on every call, even when a block is already posted; the block drains the whole list.
  state.views.push_back(self());
  if (state.posted) return;
  state.posted = true;
  RunLoop::main().post([] {
    auto& s = deferredLayout();
    // The list is taken and the flag cleared before any layout runs, so views marked during the
    // pass queue a fresh block for a later turn.
    auto views = std::exchange(s.views, {});
    s.posted = false;
    for (auto& weak : views) {
      auto view = weak.lock();
      // Views that were freed or have left their window since they were queued are skipped.
      if (!view || !view->window()) continue;
      // Lay out from the top so that superviews go before their subviews.
      auto top = view;
      while (auto parent = top->superview()) top = parent;
      top->layoutIfNeeded();
    }
  });
}

void UIView::layoutIfNeeded() {
  // Keeps this view alive if layout drops its last other owner.
  auto keep = self();
  layoutPass();
}

void UIView::layoutPass() {
  // Only marked subtrees are visited. Order within a view: constraints updated, then
  // layoutSubviews if marked, then the subviews.
  if (!subtreeMarked_) return;
  // Cleared before the work: what the work marks again is laid out by the
  // next pass. A pass cut short by an exception leaves the mark.
  subtreeMarked_ = false;
  struct KeepMarkOnThrow {
    UIView& view;
    const int exceptions = std::uncaught_exceptions();
    ~KeepMarkOnThrow() {
      // During unwinding the count of uncaught exceptions is above the one taken on entry, which
      // is how an interrupted pass is told apart from a finished one.
      if (std::uncaught_exceptions() > exceptions) view.subtreeMarked_ = true;
    }
  } keep{*this};
  updateConstraintsIfNeeded();
  if (needsLayout_) {
    needsLayout_ = false;
    layoutSubviews();
  }
  // A copy: layout may add or remove views, and each one of the start of
  // the pass is kept alive through its own.
  auto subviews = subviews_;
  for (auto& subview : subviews) subview->layoutPass();
}

void UIView::updateConstraintsIfNeeded() {
  if (!needsUpdateConstraints_) return;
  // Cleared before the call, so an updateConstraints that marks again is handled on the next pass.
  needsUpdateConstraints_ = false;
  updateConstraints();
}

namespace {

CGFloat attributeValue(CGRect r, NSLayoutAttribute attribute) {
  // Leading and trailing are read as left and right, baseline as bottom; NotAnAttribute gives 0.
  switch (attribute) {
    case NSLayoutAttribute::Left:
    case NSLayoutAttribute::Leading: return CGRectGetMinX(r);
    case NSLayoutAttribute::Right:
    case NSLayoutAttribute::Trailing: return CGRectGetMaxX(r);
    case NSLayoutAttribute::Top: return CGRectGetMinY(r);
    case NSLayoutAttribute::Bottom:
    case NSLayoutAttribute::Baseline: return CGRectGetMaxY(r);
    case NSLayoutAttribute::Width: return CGRectGetWidth(r);
    case NSLayoutAttribute::Height: return CGRectGetHeight(r);
    case NSLayoutAttribute::CenterX: return CGRectGetMidX(r);
    case NSLayoutAttribute::CenterY: return CGRectGetMidY(r);
    case NSLayoutAttribute::NotAnAttribute: return 0;
  }
  return 0;
}

// Per-view record of which attributes the current layoutSubviews call has set, so that later
// constraints keep those edges.
enum EdgeBit : unsigned {
  kMinX = 1,
  kMaxX = 2,
  kWidth = 4,
  kMidX = 8,
  kMinY = 16,
  kMaxY = 32,
  kHeight = 64,
  kMidY = 128,
};

// Sets one attribute of `f`, keeping the opposite edge when this pass set it
// already and the size otherwise.
void setAttribute(CGRect& f, NSLayoutAttribute attribute, CGFloat value, unsigned& set) {
  // Examples: left 10, then right 110 gives origin 10 and width 100. A width of 60 after a center
  // set on frame (0,0,100,..) moves the origin to 20, keeping the center at 50. A width set after
  // a right edge alone keeps that edge fixed.
  const CGFloat minX = f.origin.x, maxX = f.origin.x + f.size.width;
  const CGFloat minY = f.origin.y, maxY = f.origin.y + f.size.height;
  switch (attribute) {
    case NSLayoutAttribute::Left:
    case NSLayoutAttribute::Leading:
      if (set & kMaxX) f.size.width = maxX - value;
      f.origin.x = value;
      set |= kMinX;
      break;
    case NSLayoutAttribute::Right:
    case NSLayoutAttribute::Trailing:
      if (set & kMinX) {
        f.size.width = value - minX;
      } else {
        f.origin.x = value - f.size.width;
      }
      set |= kMaxX;
      break;
    case NSLayoutAttribute::Width:
      if ((set & kMaxX) && !(set & kMinX)) {
        f.origin.x = maxX - value;
      } else if (set & kMidX) {
        f.origin.x = minX + f.size.width / 2 - value / 2;
      }
      f.size.width = value;
      set |= kWidth;
      break;
    case NSLayoutAttribute::CenterX:
      f.origin.x = value - f.size.width / 2;
      set |= kMidX;
      break;
    case NSLayoutAttribute::Top:
      if (set & kMaxY) f.size.height = maxY - value;
      f.origin.y = value;
      set |= kMinY;
      break;
    case NSLayoutAttribute::Bottom:
    case NSLayoutAttribute::Baseline:
      if (set & kMinY) {
        f.size.height = value - minY;
      } else {
        f.origin.y = value - f.size.height;
      }
      set |= kMaxY;
      break;
    case NSLayoutAttribute::Height:
      if ((set & kMaxY) && !(set & kMinY)) {
        f.origin.y = maxY - value;
      } else if (set & kMidY) {
        f.origin.y = minY + f.size.height / 2 - value / 2;
      }
      f.size.height = value;
      set |= kHeight;
      break;
    case NSLayoutAttribute::CenterY:
      f.origin.y = value - f.size.height / 2;
      set |= kMidY;
      break;
    case NSLayoutAttribute::NotAnAttribute: break;
  }
  // A width or height that came out below zero is clamped to 0.
  f.size.width = std::max<CGFloat>(0, f.size.width);
  f.size.height = std::max<CGFloat>(0, f.size.height);
}

}  // namespace

void UIView::layoutSubviews() {
  if (constraints_.empty()) return;
  // Built fresh on each call: edges set by an earlier pass do not constrain this one.
  std::map<const UIView*, unsigned> edgesSet;
  // A copy, because each setFrame is virtual and may add or remove constraints.
  auto constraints = constraints_;
  for (const auto& c : constraints) {
    // Only required equalities are applied; inequalities and any lower priority are skipped.
    // Constraints apply in list order, so a later one on the same attribute wins.
    if (c->relation() != NSLayoutRelation::Equal || c->priority() < UILayoutPriorityRequired) continue;
    auto item1 = c->firstItem();
    if (!item1) continue;
    // "superview.trailing = view.trailing + 10" places the subview: solve
    // for it rather than moving the superview.
    if (auto item2 = c->secondItem(); item2 && item2->superview() == item1 && c->multiplier() != 0 &&
                                      c->secondAttribute() != NSLayoutAttribute::NotAnAttribute) {
      // Solves firstAttribute = multiplier × second + constant for the second item. Example:
      // superview bounds width 320, "superview.trailing = view.trailing + 10" gives (320 − 10) / 1
      // = 310, the view's right edge. A multiplier of 0 is excluded because it would divide by
      // zero.
      const CGFloat value =
          (attributeValue(item1->bounds(), c->firstAttribute()) - c->constant()) / c->multiplier();
      CGRect f = item2->frame();
      setAttribute(f, c->secondAttribute(), value, edgesSet[item2.get()]);
      item2->setFrame(f);
      continue;
    }
    auto frameParent = item1->superview();
    CGFloat value = c->constant();
    if (auto item2 = c->secondItem(); item2 && c->secondAttribute() != NSLayoutAttribute::NotAnAttribute) {
      CGRect r2;
      // The second item's rect is taken in the first item's superview coordinates: that superview
      // itself by its bounds, any other view by conversion.
      if (item2 == frameParent) {
        r2 = item2->bounds();
      } else if (frameParent) {
        r2 = item2->convertRectToView(item2->bounds(), frameParent);
      } else {
        r2 = item2->frame();
      }
      // Example: view.left = other.right × 1 + 8 with `other` at (20,0,100,..) in the same
      // superview gives 8 + 120 = 128.
      value += c->multiplier() * attributeValue(r2, c->secondAttribute());
    }
    CGRect f = item1->frame();
    setAttribute(f, c->firstAttribute(), value, edgesSet[item1.get()]);
    item1->setFrame(f);
  }
}

// The default returns the current size whatever size is offered.
CGSize UIView::sizeThatFits(CGSize) const { return bounds().size; }

void UIView::sizeToFit() {
  // Only the size changes: the frame origin is kept.
  const CGSize size = sizeThatFits(bounds().size);
  const CGRect f = frame();
  setFrame(CGRectMake(f.origin.x, f.origin.y, size.width, size.height));
}

void UIView::addConstraint(const std::shared_ptr<NSLayoutConstraint>& constraint) {
  if (!constraint) return;
  // A constraint already held is ignored; otherwise it records this view as its holder and marks
  // layout.
  if (std::find(constraints_.begin(), constraints_.end(), constraint) != constraints_.end()) return;
  constraints_.push_back(constraint);
  constraint->holder_ = self();
  setNeedsLayout();
}

void UIView::addConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints) {
  for (const auto& c : constraints) addConstraint(c);
}

void UIView::removeConstraint(const std::shared_ptr<NSLayoutConstraint>& constraint) {
  auto it = std::find(constraints_.begin(), constraints_.end(), constraint);
  if (it == constraints_.end()) return;
  constraints_.erase(it);
  // The constraint no longer names a holder, and the view is marked to lay out without it.
  constraint->holder_.reset();
  setNeedsLayout();
}

void UIView::removeConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints) {
  for (const auto& c : constraints) removeConstraint(c);
}

std::string UIView::accessibilityLabel() const {
  // A set label wins even when it is an empty string; the shown text is used only when none is
  // set.
  if (accessibilityLabel_) return *accessibilityLabel_;
  return inspectionText();
}

}  // namespace kelvo
