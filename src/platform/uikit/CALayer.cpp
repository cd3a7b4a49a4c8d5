#include "platform/uikit/CALayer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>
#include <utility>

#include "platform/foundation/RunLoop.h"
#include "platform/uikit/CABasicAnimation.h"
#include "platform/uikit/CAAnimation.h"
#include "platform/uikit/CATransaction.h"
#include "platform/uikit/CARenderer.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// An animation ends when the clock reaches its end. Ends are sums of begin
// times, delays and durations, which a test adds up in another order; the
// slack keeps a last-bit difference from pushing the end past that moment.
constexpr double kEndSlack = 1e-9;

// Layers with animations on them. Main thread only, as every layer.
std::unordered_set<const CALayer*>& animatedLayers() {
  static auto* const layers = new std::unordered_set<const CALayer*>();
  return *layers;
}

CGRect frameOf(const CGRect& bounds, CGPoint position, CGPoint anchor, const CGAffineTransform& transform) {
  const CGFloat w = bounds.size.width, h = bounds.size.height;
  CGRect local = CGRectMake(-anchor.x * w, -anchor.y * h, w, h);
  if (!CGAffineTransformIsIdentity(transform)) local = CGRectApplyAffineTransform(local, transform);
  return CGRectOffset(local, position.x, position.y);
}

}  // namespace

struct CALayer::Running {
  std::string key;
  std::shared_ptr<CAAnimation> animation;
  double startLocal = 0;
  std::uint64_t serial = 0;
  std::uint64_t scheduled = 0;
  bool finished = false;
};

CALayer::CALayer() = default;

CALayer::~CALayer() {
  animatedLayers().erase(this);
  // The stop calls a layer owes its animations: they were cut short.
  for (auto& running : running_) {
    if (running.scheduled) RunLoop::main().cancel(running.scheduled);
    if (running.finished) continue;
    auto animation = running.animation;
    RunLoop::main().post([animation] { animation->notifyStop(false); });
  }
}

void CALayer::setBounds(CGRect bounds) {
  if (auto view = view_.lock()) {
    view->setBounds(bounds);
  } else {
    bounds_ = bounds;
  }
}

void CALayer::setPosition(CGPoint position) {
  if (auto view = view_.lock()) {
    view->setCenter(position);
  } else {
    position_ = position;
  }
}

void CALayer::setAnchorPoint(CGPoint anchor) { anchorPoint_ = anchor; }

void CALayer::setAffineTransform(CGAffineTransform transform) {
  if (auto view = view_.lock()) {
    view->setTransform(transform);
    return;
  }
  const CGAffineTransform from = transform_;
  transform_ = transform;
  if (CATransaction::animatesChanges() && !(from == transform)) {
    auto animation = CABasicAnimation::animationWithKeyPath("transform");
    animation->setFromValue(from);
    animation->setToValue(transform);
    animation->setDuration(CATransaction::animationDuration());
    addAnimation(animation, "transform");
  }
}

CGAffineTransform CATransform3DMakeRotation(CGFloat angle, CGFloat x, CGFloat y, CGFloat z) {
  const CGFloat length = std::sqrt(x * x + y * y + z * z);
  if (length == 0) return CGAffineTransformIdentity;
  x /= length;
  y /= length;
  z /= length;
  // The 3-D rotation matrix's upper-left 2 x 2 part: what the turned plane
  // looks like seen straight on.
  const CGFloat c = std::cos(angle), s = std::sin(angle), t = 1 - c;
  const auto tidy = [](CGFloat v) { return std::fabs(v) < 1e-12 ? 0.0 : v; };
  return {tidy(t * x * x + c), tidy(t * x * y + s * z), tidy(t * x * y - s * z), tidy(t * y * y + c), 0, 0};
}

CGRect CALayer::frame() const { return frameOf(bounds_, position_, anchorPoint_, transform_); }

void CALayer::setFrame(CGRect frame) {
  if (auto view = view_.lock()) {
    view->setFrame(frame);
    return;
  }
  frame = CGRectStandardize(frame);
  if (CGAffineTransformIsIdentity(transform_)) bounds_.size = frame.size;
  position_ = {frame.origin.x + anchorPoint_.x * frame.size.width, frame.origin.y + anchorPoint_.y * frame.size.height};
}

void CALayer::setOpacity(double opacity) {
  if (auto view = view_.lock()) {
    view->setAlpha(opacity);
  } else {
    opacity_ = std::clamp(opacity, 0.0, 1.0);
  }
}

void CALayer::setHidden(bool hidden) {
  if (auto view = view_.lock()) {
    view->setHidden(hidden);
  } else {
    hidden_ = hidden;
  }
}

void CALayer::setBackgroundColor(std::optional<UIColor> color) {
  if (auto view = view_.lock()) {
    view->setBackgroundColor(color);
  } else {
    backgroundColor_ = color;
  }
}

void CALayer::addSublayer(const std::shared_ptr<CALayer>& layer) { insertSublayer(layer, sublayers_.size()); }

void CALayer::insertSublayer(const std::shared_ptr<CALayer>& layer, std::size_t index) {
  if (!layer || layer.get() == this) return;
  auto keep = layer;
  if (layer->superlayer_.lock().get() == this) {
    auto it = std::find(sublayers_.begin(), sublayers_.end(), layer);
    const auto at = static_cast<std::size_t>(it - sublayers_.begin());
    sublayers_.erase(it);
    if (index > at) --index;
  } else {
    layer->removeFromSuperlayer();
  }
  index = std::min(index, sublayers_.size());
  sublayers_.insert(sublayers_.begin() + static_cast<std::ptrdiff_t>(index), layer);
  layer->superlayer_ = weak_from_this();
}

void CALayer::insertSublayerBelow(const std::shared_ptr<CALayer>& layer, const std::shared_ptr<CALayer>& sibling) {
  auto it = std::find(sublayers_.begin(), sublayers_.end(), sibling);
  insertSublayer(layer, it == sublayers_.end() ? 0 : static_cast<std::size_t>(it - sublayers_.begin()));
}

void CALayer::insertSublayerAbove(const std::shared_ptr<CALayer>& layer, const std::shared_ptr<CALayer>& sibling) {
  auto it = std::find(sublayers_.begin(), sublayers_.end(), sibling);
  insertSublayer(layer, it == sublayers_.end() ? sublayers_.size()
                                               : static_cast<std::size_t>(it - sublayers_.begin()) + 1);
}

void CALayer::removeFromSuperlayer() {
  auto parent = superlayer_.lock();
  superlayer_.reset();
  if (!parent) return;
  auto& list = parent->sublayers_;
  auto it = std::find_if(list.begin(), list.end(), [this](const auto& l) { return l.get() == this; });
  if (it != list.end()) list.erase(it);
}

std::shared_ptr<CALayer> CALayer::parentTimeLayer() const {
  if (auto parent = superlayer_.lock()) return parent;
  if (auto view = view_.lock()) {
    if (auto superview = view->superview()) return superview->layer();
  }
  return nullptr;
}

void CALayer::setSpeed(double speed) {
  speed_ = speed;
  reschedule();
}

void CALayer::setTimeOffset(double offset) {
  timeOffset_ = offset;
  reschedule();
}

void CALayer::setBeginTime(double t) {
  beginTime_ = t;
  reschedule();
}

double CALayer::localTime() const {
  const auto parent = parentTimeLayer();
  const double parentTime = parent ? parent->localTime() : CACurrentMediaTime();
  return (parentTime - beginTime_) * speed_ + timeOffset_;
}

double CALayer::mediaTimeForLocalTime(double local) const {
  if (std::isinf(local)) return kInfinity;
  if (speed_ == 0) return kInfinity;
  const double parentTime = (local - timeOffset_) / speed_ + beginTime_;
  const auto parent = parentTimeLayer();
  return parent ? parent->mediaTimeForLocalTime(parentTime) : parentTime;
}

double CALayer::convertTime(double t, const std::shared_ptr<CALayer>& layer) const {
  const double media = layer ? layer->mediaTimeForLocalTime(t) : t;
  // Forward through this layer's chain, top down.
  std::vector<const CALayer*> chain;
  for (const CALayer* l = this; l;) {
    chain.push_back(l);
    auto parent = l->parentTimeLayer();
    l = parent.get();
  }
  double time = media;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    time = (time - (*it)->beginTime_) * (*it)->speed_ + (*it)->timeOffset_;
  }
  return time;
}

void CALayer::addAnimation(const std::shared_ptr<CAAnimation>& animation, const std::string& key) {
  if (!animation) return;
  if (!key.empty()) removeAnimationForKey(key);
  Running running;
  running.key = key;
  running.animation = animation->copy();
  running.startLocal = running.animation->beginTime() != 0 ? running.animation->beginTime() : localTime();
  running.serial = nextSerial_++;
  schedule(running);
  auto copy = running.animation;
  running_.push_back(std::move(running));
  trackAnimations();
  RunLoop::main().post([copy] { copy->notifyStart(); });
}

void CALayer::schedule(Running& running) {
  if (running.scheduled) RunLoop::main().cancel(running.scheduled);
  running.scheduled = 0;
  if (running.finished) return;
  const double end = running.startLocal + running.animation->activeDuration();
  const double due = mediaTimeForLocalTime(end);
  if (std::isinf(due) && due > 0) return;  // never ends while paused or forever
  std::weak_ptr<CALayer> weak = weak_from_this();
  const auto serial = running.serial;
  running.scheduled = RunLoop::main().schedule(due - kEndSlack, true, [weak, serial] {
    if (auto layer = weak.lock()) layer->finish(serial);
  });
}

void CALayer::reschedule() {
  for (auto& running : running_) schedule(running);
}

void CALayer::finish(std::uint64_t serial) {
  auto it = std::find_if(running_.begin(), running_.end(), [serial](const Running& r) { return r.serial == serial; });
  if (it == running_.end() || it->finished) return;
  auto animation = it->animation;
  if (animation->isRemovedOnCompletion()) {
    running_.erase(it);
    trackAnimations();
  } else {
    it->finished = true;
    it->scheduled = 0;
  }
  auto keep = shared_from_this();
  animation->notifyStop(true);
}

void CALayer::stopRunning(std::vector<Running> stopped, bool finished) {
  for (auto& running : stopped) {
    if (running.scheduled) RunLoop::main().cancel(running.scheduled);
    if (running.finished) continue;
    auto animation = running.animation;
    RunLoop::main().post([animation, finished] { animation->notifyStop(finished); });
  }
}

std::shared_ptr<CAAnimation> CALayer::animationForKey(const std::string& key) const {
  if (key.empty()) return nullptr;
  for (const auto& running : running_) {
    if (running.key == key) return running.animation;
  }
  return nullptr;
}

std::vector<std::string> CALayer::animationKeys() const {
  std::vector<std::string> keys;
  for (const auto& running : running_) {
    if (!running.key.empty()) keys.push_back(running.key);
  }
  return keys;
}

void CALayer::removeAnimationForKey(const std::string& key) {
  if (key.empty()) return;
  std::vector<Running> stopped;
  for (auto it = running_.begin(); it != running_.end();) {
    if (it->key == key) {
      stopped.push_back(std::move(*it));
      it = running_.erase(it);
    } else {
      ++it;
    }
  }
  trackAnimations();
  stopRunning(std::move(stopped), false);
}

void CALayer::removeAllAnimations() {
  auto stopped = std::exchange(running_, {});
  trackAnimations();
  stopRunning(std::move(stopped), false);
}

void CALayer::trackAnimations() {
  if (running_.empty()) {
    animatedLayers().erase(this);
  } else {
    animatedLayers().insert(this);
  }
}

CALayerValues CALayer::presentation() const {
  CALayerValues values{bounds_, position_, transform_, opacity_, backgroundColor_};
  if (running_.empty()) return values;
  const double now = localTime();
  for (const auto& running : running_) {
    applyAnimation(*running.animation, now - running.startLocal, !running.animation->isRemovedOnCompletion(),
                   values);
  }
  return values;
}

CAAnimationValue CALayer::presentationValueForKeyPath(const std::string& keyPath) const {
  return valueForKeyPath(presentation(), keyPath);
}

CGRect CALayer::presentationFrame() const {
  if (running_.empty()) return frame();
  const CALayerValues values = presentation();
  return frameOf(values.bounds, values.position, anchorPoint_, values.transform);
}

namespace {

// Whether `animation` runs again and again (more than one repeat, or a
// repeat duration beyond one run): a spinner or a recording's ring, which
// turns while work goes on rather than towards a place to rest. Nobody
// waiting for the screen to rest waits one out.
bool loops(const CAAnimation& animation) {
  const double oneRun = (animation.duration() > 0 ? animation.duration() : 0.25) * (animation.autoreverses() ? 2 : 1);
  return animation.repeatCount() > 1 || animation.repeatDuration() > oneRun;
}

}  // namespace

bool CALayer::animationsUnderWay() {
  for (const CALayer* layer : animatedLayers()) {
    const double now = layer->localTime();
    for (const auto& running : layer->running_) {
      if (running.finished) continue;
      const double active = running.animation->activeDuration();
      if (std::isinf(active) || loops(*running.animation)) continue;
      // A paused layer's animation stands still until resumed.
      if (std::isinf(layer->mediaTimeForLocalTime(running.startLocal + active))) continue;
      const double elapsed = now - running.startLocal;
      if (elapsed >= 0 && elapsed < active) return true;
    }
  }
  return false;
}

void CALayer::renderInContext(const std::shared_ptr<CGContext>& context) const {
  CARenderer::renderLayer(*this, context);
}

void CALayer::copyAppearanceFrom(const CALayer& other) {
  bounds_ = other.bounds_;
  anchorPoint_ = other.anchorPoint_;
  transform_ = other.transform_;
  opacity_ = other.opacity_;
  hidden_ = other.hidden_;
  masksToBounds_ = other.masksToBounds_;
  cornerRadius_ = other.cornerRadius_;
  borderWidth_ = other.borderWidth_;
  borderColor_ = other.borderColor_;
  backgroundColor_ = other.backgroundColor_;
  shadowColor_ = other.shadowColor_;
  shadowOpacity_ = other.shadowOpacity_;
  shadowOffset_ = other.shadowOffset_;
  shadowRadius_ = other.shadowRadius_;
  contents_ = other.contents_;
  contentsGravity_ = other.contentsGravity_;
  contentsScale_ = other.contentsScale_;
}

}  // namespace kelvo
