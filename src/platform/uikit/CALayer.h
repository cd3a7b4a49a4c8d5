// The layer behind every view, and stand-alone layers: geometry (bounds,
// position, anchor point, affine transform), opacity, corner radius, border,
// shadow, masks-to-bounds, contents, sublayers, layer time (speed, time
// offset, begin time) and the animations added to it by key.
// A view's layer is created with the view and shares its geometry: setting
// the frame, bounds, position, transform, opacity or hidden flag of a view's
// layer is the same as setting them on the view. A view's sublayers list holds
// only layers added with addSublayer, not the layers of its subviews.
// Animations run on the run loop's clock (in every run loop mode); each one
// ends with exactly one stop call. The getters answer the model values (what
// was last set); presentation() answers what the screen shows this moment,
// with the animations under way applied. Held by std::shared_ptr; main
// thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/uikit/CAAnimationEvaluation.h"
#include "platform/uikit/Geometry.h"
#include "platform/uikit/UIColor.h"

namespace kelvo {

class CAAnimation;
class CGContext;
class UIImage;
class UIView;

inline constexpr const char* kCAGravityResize = "resize";
inline constexpr const char* kCAGravityResizeAspect = "resizeAspect";
inline constexpr const char* kCAGravityResizeAspectFill = "resizeAspectFill";
inline constexpr const char* kCAGravityCenter = "center";

// Layers are drawn flat: a turn of `angle` radians about the axis (x, y, z)
// through the anchor point is kept as what it looks like seen straight on.
// About the viewing axis (0, 0, 1) it is the plain rotation; about the
// vertical axis (0, 1, 0) the layer narrows by cos(angle), so a half turn
// mirrors it left to right; about the horizontal axis likewise top to
// bottom. Set it with setAffineTransform (or a view's setTransform).
CGAffineTransform CATransform3DMakeRotation(CGFloat angle, CGFloat x, CGFloat y, CGFloat z);

class CALayer : public std::enable_shared_from_this<CALayer> {
 public:
  CALayer();
  virtual ~CALayer();

  static std::shared_ptr<CALayer> layer() { return std::make_shared<CALayer>(); }

  // ---- Geometry (in the superlayer's coordinates) ----
  CGRect bounds() const { return bounds_; }
  void setBounds(CGRect bounds);
  CGPoint position() const { return position_; }
  void setPosition(CGPoint position);
  // The point of the bounds, as fractions (0.5, 0.5 by default), that sits at
  // `position` and about which the transform applies.
  CGPoint anchorPoint() const { return anchorPoint_; }
  void setAnchorPoint(CGPoint anchor);
  CGAffineTransform affineTransform() const { return transform_; }
  // A stand-alone layer's change animates inside an open CATransaction.
  void setAffineTransform(CGAffineTransform transform);
  // The bounding box of the transformed bounds. Setting it (with an identity
  // transform) sets the position and the bounds size.
  CGRect frame() const;
  void setFrame(CGRect frame);
  double zPosition() const { return zPosition_; }
  void setZPosition(double z) { zPosition_ = z; }

  // ---- Appearance ----
  // 0...1.
  double opacity() const { return opacity_; }
  void setOpacity(double opacity);
  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden);
  bool masksToBounds() const { return masksToBounds_; }
  void setMasksToBounds(bool masks) { masksToBounds_ = masks; }
  double cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(double radius) { cornerRadius_ = radius; }
  double borderWidth() const { return borderWidth_; }
  void setBorderWidth(double width) { borderWidth_ = width; }
  // Opaque black by default.
  UIColor borderColor() const { return borderColor_; }
  void setBorderColor(UIColor color) { borderColor_ = color; }
  // Null means no background.
  const std::optional<UIColor>& backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(std::optional<UIColor> color);
  UIColor shadowColor() const { return shadowColor_; }
  void setShadowColor(UIColor color) { shadowColor_ = color; }
  // 0 (no shadow) by default.
  double shadowOpacity() const { return shadowOpacity_; }
  void setShadowOpacity(double opacity) { shadowOpacity_ = opacity; }
  // (0, -3) by default, as the platform draws it.
  CGSize shadowOffset() const { return shadowOffset_; }
  void setShadowOffset(CGSize offset) { shadowOffset_ = offset; }
  double shadowRadius() const { return shadowRadius_; }
  void setShadowRadius(double radius) { shadowRadius_ = radius; }
  const std::shared_ptr<UIImage>& contents() const { return contents_; }
  void setContents(std::shared_ptr<UIImage> image) { contents_ = std::move(image); }
  const std::string& contentsGravity() const { return contentsGravity_; }
  void setContentsGravity(std::string gravity) { contentsGravity_ = std::move(gravity); }
  double contentsScale() const { return contentsScale_; }
  void setContentsScale(double scale) { contentsScale_ = scale; }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  bool needsDisplay() const { return needsDisplay_; }
  void setNeedsDisplay() { needsDisplay_ = true; }
  // Marks the content as drawn (the renderer calls it after drawing).
  void displayIfNeeded() { needsDisplay_ = false; }

  // ---- Layer tree ----
  const std::vector<std::shared_ptr<CALayer>>& sublayers() const { return sublayers_; }
  std::shared_ptr<CALayer> superlayer() const { return superlayer_.lock(); }
  // Adding a layer that has a superlayer moves it.
  void addSublayer(const std::shared_ptr<CALayer>& layer);
  // `index` is clamped to the number of sublayers.
  void insertSublayer(const std::shared_ptr<CALayer>& layer, std::size_t index);
  void insertSublayerBelow(const std::shared_ptr<CALayer>& layer, const std::shared_ptr<CALayer>& sibling);
  void insertSublayerAbove(const std::shared_ptr<CALayer>& layer, const std::shared_ptr<CALayer>& sibling);
  void removeFromSuperlayer();
  // The view this layer belongs to; null for stand-alone layers.
  std::shared_ptr<UIView> owningView() const { return view_.lock(); }

  // ---- Layer time ----
  // The layer's local time is (parent time - beginTime) * speed + timeOffset;
  // the parent is the superlayer (or, for a view's layer, the superview's
  // layer), and the media clock at the top. Pausing a layer is speed 0 with
  // timeOffset at the pause time; its animations then never end until it is
  // resumed.
  double speed() const { return speed_; }
  void setSpeed(double speed);
  double timeOffset() const { return timeOffset_; }
  void setTimeOffset(double offset);
  double beginTime() const { return beginTime_; }
  void setBeginTime(double t);
  // `t` from `layer`'s local time (null: the media clock) into this layer's.
  double convertTime(double t, const std::shared_ptr<CALayer>& layer) const;
  // This layer's local time now.
  double localTime() const;

  // ---- Animations ----
  // Adds a copy of `animation` under `key` (an empty key never replaces
  // another). An animation already under the key stops with finished false.
  // The copy starts at its beginTime (in this layer's time) or now, and ends
  // after its activeDuration: it then stops with finished true and, unless
  // it is not removed on completion, leaves the layer. An infinite animation
  // runs until removed.
  void addAnimation(const std::shared_ptr<CAAnimation>& animation, const std::string& key);
  // The running copy under `key`; null when none.
  std::shared_ptr<CAAnimation> animationForKey(const std::string& key) const;
  // The keys of the animations on the layer, in the order they were added
  // (empty keys left out).
  std::vector<std::string> animationKeys() const;
  void removeAnimationForKey(const std::string& key);
  void removeAllAnimations();

  // ---- Presentation ----
  // The animatable values as the screen shows them at this moment on the
  // run loop's clock: the model values with each animation on the layer
  // applied in the order added, at the layer's local time. An animation
  // shows before its start only with a backwards fill, and after its end
  // only when it stays on the layer with a forwards fill. What the renderer
  // draws and the screen probe reports.
  CALayerValues presentation() const;
  // One value of it, by key path (see valueForKeyPath); empty for a key path
  // that does not animate.
  CAAnimationValue presentationValueForKeyPath(const std::string& keyPath) const;
  // The frame the presentation values make.
  CGRect presentationFrame() const;
  // Whether an animation with an end is moving some layer now: it has
  // started, not yet reached its end, and its layer is alive. Animations
  // waiting for their begin time and endless ones do not count. For
  // whoever waits for the screen to come to rest.
  static bool animationsUnderWay();

  // Draws the layer and its tree into `context` as the screen shows them
  // (see CARenderer.h), in the layer's own space: the visible part of its
  // bounds lands at the context's origin. Nothing for a null context.
  void renderInContext(const std::shared_ptr<CGContext>& context) const;

  // Copies the layer's appearance (not its tree or animations). Used to build
  // snapshots.
  void copyAppearanceFrom(const CALayer& other);

 protected:
  friend class UIView;
  // A view's own setters store geometry here without calling back.
  void setBoundsFromView(CGRect bounds) { bounds_ = bounds; }
  void setPositionFromView(CGPoint position) { position_ = position; }
  void setTransformFromView(CGAffineTransform t) { transform_ = t; }
  void setOpacityFromView(double opacity) { opacity_ = opacity; }
  void setHiddenFromView(bool hidden) { hidden_ = hidden; }
  void setBackgroundColorFromView(std::optional<UIColor> color) { backgroundColor_ = color; }
  void setOwningView(const std::weak_ptr<UIView>& view) { view_ = view; }

 private:
  struct Running;
  std::shared_ptr<CALayer> parentTimeLayer() const;
  // Global (media) time at which this layer's local time reaches `local`;
  // infinity when it never does (a paused layer).
  double mediaTimeForLocalTime(double local) const;
  void schedule(Running& running);
  void reschedule();
  void finish(std::uint64_t serial);
  void stopRunning(std::vector<Running> stopped, bool finished);
  // Keeps the list of layers with animations (animationsUnderWay) in step
  // with running_.
  void trackAnimations();

  CGRect bounds_ = CGRectZero;
  CGPoint position_ = CGPointZero;
  CGPoint anchorPoint_{0.5, 0.5};
  CGAffineTransform transform_ = CGAffineTransformIdentity;
  double zPosition_ = 0;
  double opacity_ = 1;
  bool hidden_ = false;
  bool masksToBounds_ = false;
  double cornerRadius_ = 0;
  double borderWidth_ = 0;
  UIColor borderColor_;
  std::optional<UIColor> backgroundColor_;
  UIColor shadowColor_;
  double shadowOpacity_ = 0;
  CGSize shadowOffset_{0, -3};
  double shadowRadius_ = 3;
  std::shared_ptr<UIImage> contents_;
  std::string contentsGravity_ = kCAGravityResize;
  double contentsScale_ = 1;
  std::string name_;
  bool needsDisplay_ = false;
  std::vector<std::shared_ptr<CALayer>> sublayers_;
  std::weak_ptr<CALayer> superlayer_;
  std::weak_ptr<UIView> view_;
  double speed_ = 1;
  double timeOffset_ = 0;
  double beginTime_ = 0;
  std::vector<Running> running_;
  std::uint64_t nextSerial_ = 1;
};

}  // namespace kelvo
