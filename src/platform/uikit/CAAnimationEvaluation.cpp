#include "platform/uikit/CAAnimationEvaluation.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <type_traits>
#include <vector>

#include "platform/uikit/CAAnimationGroup.h"
#include "platform/uikit/CABasicAnimation.h"
#include "platform/uikit/CAKeyframeAnimation.h"

namespace kelvo {
namespace {

double lerp(double a, double b, double t) { return a + (b - a) * t; }

// A transform as a person sees it: moved, turned, stretched along its own
// axes and sheared. The matrix is turn x [[scaleX, shear], [0, scaleY]].
struct Parts {
  double tx = 0, ty = 0, angle = 0, scaleX = 1, scaleY = 1, shear = 0;
};

Parts decompose(const CGAffineTransform& t) {
  Parts p;
  p.tx = t.tx;
  p.ty = t.ty;
  p.scaleX = std::hypot(t.a, t.b);
  // A transform that shrinks to nothing has no turn of its own: atan2(0, 0)
  // is 0, so scale 0 grows into the identity as a plain scale.
  p.angle = std::atan2(t.b, t.a);
  const double c = std::cos(p.angle), s = std::sin(p.angle);
  p.shear = c * t.c + s * t.d;
  p.scaleY = -s * t.c + c * t.d;
  return p;
}

CGAffineTransform compose(const Parts& p) {
  const double c = std::cos(p.angle), s = std::sin(p.angle);
  return {c * p.scaleX, s * p.scaleX, c * p.shear - s * p.scaleY, s * p.shear + c * p.scaleY, p.tx, p.ty};
}

CGAffineTransform interpolateTransform(const CGAffineTransform& from, const CGAffineTransform& to, double t) {
  Parts a = decompose(from), b = decompose(to);
  // The shorter way round.
  if (b.angle - a.angle > std::numbers::pi) b.angle -= 2 * std::numbers::pi;
  if (a.angle - b.angle > std::numbers::pi) b.angle += 2 * std::numbers::pi;
  return compose({lerp(a.tx, b.tx, t), lerp(a.ty, b.ty, t), lerp(a.angle, b.angle, t), lerp(a.scaleX, b.scaleX, t),
                  lerp(a.scaleY, b.scaleY, t), lerp(a.shear, b.shear, t)});
}

// Component-wise arithmetic for adding (by-values, additive and cumulative
// animations): `a + k * b`. Transforms concatenate (b applied k whole times
// for a whole k); colours add per channel.
CAAnimationValue addScaled(const CAAnimationValue& a, const CAAnimationValue& b, double k) {
  if (a.index() != b.index()) return a;
  return std::visit(
      [&](const auto& x) -> CAAnimationValue {
        using T = std::decay_t<decltype(x)>;
        const T& y = std::get<T>(b);
        if constexpr (std::is_same_v<T, double>) {
          return x + k * y;
        } else if constexpr (std::is_same_v<T, CGPoint>) {
          return CGPoint{x.x + k * y.x, x.y + k * y.y};
        } else if constexpr (std::is_same_v<T, CGSize>) {
          return CGSize{x.width + k * y.width, x.height + k * y.height};
        } else if constexpr (std::is_same_v<T, CGRect>) {
          return CGRectMake(x.origin.x + k * y.origin.x, x.origin.y + k * y.origin.y, x.size.width + k * y.size.width,
                            x.size.height + k * y.size.height);
        } else if constexpr (std::is_same_v<T, CGAffineTransform>) {
          CGAffineTransform out = x;
          const long times = std::lround(k);
          for (long i = 0; i < std::abs(times) && i < 64; ++i) {
            out = CGAffineTransformConcat(times > 0 ? y : CGAffineTransformInvert(y), out);
          }
          return out;
        } else if constexpr (std::is_same_v<T, UIColor>) {
          return UIColor::colorWithRed(x.red() + k * y.red(), x.green() + k * y.green(), x.blue() + k * y.blue(),
                                       x.alpha() + k * y.alpha());
        } else {
          return x;
        }
      },
      a);
}

// A point on a cubic timing curve from (0, 0) to (1, 1) through the control
// points (x1, y1) and (x2, y2): the y where the curve's x is `x`.
double cubicBezier(double x1, double y1, double x2, double y2, double x) {
  const auto at = [](double p1, double p2, double t) {
    const double u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
  };
  double low = 0, high = 1, t = x;
  for (int i = 0; i < 50; ++i) {
    const double value = at(x1, x2, t);
    if (std::fabs(value - x) < 1e-7) break;
    if (value < x) {
      low = t;
    } else {
      high = t;
    }
    t = (low + high) / 2;
  }
  return at(y1, y2, t);
}

// Where an animation is in its run: the seconds into the current
// repetition (counted back while it autoreverses), that as a fraction of
// its duration, and how many repetitions are behind it.
struct Moment {
  double seconds = 0;
  double fraction = 0;
  double iteration = 0;
};

std::optional<Moment> momentOf(const CAAnimation& animation, double elapsed, bool kept) {
  const double active = animation.activeDuration();
  const std::string& fill = animation.fillMode();
  if (elapsed < 0) {
    if (fill != kCAFillModeBackwards && fill != kCAFillModeBoth) return std::nullopt;
    elapsed = 0;
  }
  bool atEnd = false;
  if (elapsed >= active) {
    if (!kept || (fill != kCAFillModeForwards && fill != kCAFillModeBoth)) return std::nullopt;
    elapsed = active;
    atEnd = true;
  }
  const double duration = animation.duration() > 0 ? animation.duration() : 0.25;
  const double cycle = animation.autoreverses() ? 2 * duration : duration;
  const double t = elapsed * std::fabs(animation.speed()) + animation.timeOffset();
  Moment m;
  m.iteration = std::floor(t / cycle);
  double within = t - m.iteration * cycle;
  // The end of the last repetition, not the start of one more.
  if (atEnd && within < 1e-9 && m.iteration > 0) {
    m.iteration -= 1;
    within = cycle;
  }
  if (animation.autoreverses() && within > duration) within = cycle - within;
  m.seconds = within;
  m.fraction = std::clamp(within / duration, 0.0, 1.0);
  return m;
}

void applyBasic(const CABasicAnimation& animation, const Moment& m, CALayerValues& values) {
  const std::string& keyPath = animation.keyPath();
  const CAAnimationValue underlying = valueForKeyPath(values, keyPath);
  if (std::holds_alternative<std::monostate>(underlying)) return;
  const auto given = [](const CAAnimationValue& v) { return !std::holds_alternative<std::monostate>(v); };
  const CAAnimationValue &from = animation.fromValue(), &to = animation.toValue(), &by = animation.byValue();
  CAAnimationValue start, end;
  if (given(from) && given(to)) {
    start = from, end = to;
  } else if (given(from) && given(by)) {
    start = from, end = addScaled(from, by, 1);
  } else if (given(by) && given(to)) {
    start = addScaled(to, by, -1), end = to;
  } else if (given(from)) {
    start = from, end = underlying;
  } else if (given(to)) {
    start = underlying, end = to;
  } else if (given(by)) {
    start = underlying, end = addScaled(underlying, by, 1);
  } else {
    return;
  }
  CAAnimationValue value = interpolateValue(start, end, timingCurve(animation.timingFunction(), m.fraction));
  if (animation.isCumulative() && m.iteration > 0) {
    value = addScaled(value, addScaled(end, start, -1), m.iteration);
  }
  if (animation.isAdditive()) value = addScaled(underlying, value, 1);
  setValueForKeyPath(values, keyPath, value);
}

void applyKeyframes(const CAKeyframeAnimation& animation, const Moment& m, CALayerValues& values) {
  const std::string& keyPath = animation.keyPath();
  const CAAnimationValue underlying = valueForKeyPath(values, keyPath);
  if (std::holds_alternative<std::monostate>(underlying)) return;
  const auto& path = animation.path();
  // A path moves points only; any other property takes the values.
  const bool alongPath = path && !path->isEmpty() && std::holds_alternative<CGPoint>(underlying);
  const auto& frames = animation.values();
  const std::size_t n = alongPath ? path->elements().size() : frames.size();
  if (n == 0) return;
  // Keyframe `i`, and the point `local` of the way from keyframe i to i + 1.
  const auto frame = [&](std::size_t i) -> CAAnimationValue {
    return alongPath ? CAAnimationValue(path->elements()[i].point) : frames[i];
  };
  const auto between = [&](std::size_t i, double local) -> CAAnimationValue {
    return alongPath ? CAAnimationValue(path->pointOnElement(i + 1, local))
                     : interpolateValue(frames[i], frames[i + 1], local);
  };
  std::vector<double> times = animation.keyTimes();
  if (times.size() != n) {
    times.resize(n);
    for (std::size_t i = 0; i < n; ++i) times[i] = n == 1 ? 0 : static_cast<double>(i) / static_cast<double>(n - 1);
  }
  const double f = timingCurve(animation.timingFunction(), m.fraction);
  CAAnimationValue value;
  if (animation.calculationMode() == kCAAnimationDiscrete || n == 1) {
    std::size_t i = 0;
    while (i + 1 < n && times[i + 1] <= f) ++i;
    value = frame(i);
  } else {
    std::size_t i = 0;
    while (i + 2 < n && times[i + 1] < f) ++i;
    const double span = times[i + 1] - times[i];
    double local = span > 0 ? std::clamp((f - times[i]) / span, 0.0, 1.0) : 1.0;
    const auto& curves = animation.timingFunctions();
    if (i < curves.size()) local = timingCurve(curves[i], local);
    value = between(i, local);
  }
  if (animation.isCumulative() && m.iteration > 0) {
    value = addScaled(value, addScaled(frame(n - 1), frame(0), -1), m.iteration);
  }
  if (animation.isAdditive()) value = addScaled(underlying, value, 1);
  setValueForKeyPath(values, keyPath, value);
}

}  // namespace

CAAnimationValue valueForKeyPath(const CALayerValues& v, const std::string& keyPath) {
  if (keyPath == "opacity") return v.opacity;
  if (keyPath == "position") return v.position;
  if (keyPath == "position.x") return v.position.x;
  if (keyPath == "position.y") return v.position.y;
  if (keyPath == "bounds") return v.bounds;
  if (keyPath == "bounds.origin") return v.bounds.origin;
  if (keyPath == "bounds.size") return v.bounds.size;
  if (keyPath == "bounds.size.width") return v.bounds.size.width;
  if (keyPath == "bounds.size.height") return v.bounds.size.height;
  if (keyPath == "backgroundColor") return v.backgroundColor.value_or(UIColor::clearColor());
  if (keyPath == "transform") return v.transform;
  const Parts p = decompose(v.transform);
  if (keyPath == "transform.rotation" || keyPath == "transform.rotation.z") return p.angle;
  if (keyPath == "transform.scale" || keyPath == "transform.scale.x") return p.scaleX;
  if (keyPath == "transform.scale.y") return p.scaleY;
  if (keyPath == "transform.translation") return CGSize{p.tx, p.ty};
  if (keyPath == "transform.translation.x") return p.tx;
  if (keyPath == "transform.translation.y") return p.ty;
  return {};
}

void setValueForKeyPath(CALayerValues& v, const std::string& keyPath, const CAAnimationValue& value) {
  const auto* number = std::get_if<double>(&value);
  if (const auto* t = std::get_if<CGAffineTransform>(&value); t && keyPath == "transform") {
    v.transform = *t;
  } else if (const auto* point = std::get_if<CGPoint>(&value)) {
    if (keyPath == "position") v.position = *point;
    if (keyPath == "bounds.origin") v.bounds.origin = *point;
  } else if (const auto* size = std::get_if<CGSize>(&value)) {
    if (keyPath == "bounds.size") v.bounds.size = *size;
    if (keyPath == "transform.translation") v.transform.tx = size->width, v.transform.ty = size->height;
  } else if (const auto* rect = std::get_if<CGRect>(&value)) {
    if (keyPath == "bounds") v.bounds = *rect;
  } else if (const auto* color = std::get_if<UIColor>(&value)) {
    if (keyPath == "backgroundColor") v.backgroundColor = *color;
  } else if (number) {
    if (keyPath == "opacity") {
      v.opacity = std::clamp(*number, 0.0, 1.0);
    } else if (keyPath == "position.x") {
      v.position.x = *number;
    } else if (keyPath == "position.y") {
      v.position.y = *number;
    } else if (keyPath == "bounds.size.width") {
      v.bounds.size.width = *number;
    } else if (keyPath == "bounds.size.height") {
      v.bounds.size.height = *number;
    } else if (keyPath.rfind("transform.", 0) == 0) {
      Parts p = decompose(v.transform);
      if (keyPath == "transform.rotation" || keyPath == "transform.rotation.z") {
        p.angle = *number;
      } else if (keyPath == "transform.scale") {
        p.scaleX = p.scaleY = *number;
      } else if (keyPath == "transform.scale.x") {
        p.scaleX = *number;
      } else if (keyPath == "transform.scale.y") {
        p.scaleY = *number;
      } else if (keyPath == "transform.translation.x") {
        p.tx = *number;
      } else if (keyPath == "transform.translation.y") {
        p.ty = *number;
      } else {
        return;
      }
      v.transform = compose(p);
    }
  }
}

CAAnimationValue interpolateValue(const CAAnimationValue& from, const CAAnimationValue& to, double t) {
  if (from.index() != to.index()) return t < 0.5 ? from : to;
  return std::visit(
      [&](const auto& a) -> CAAnimationValue {
        using T = std::decay_t<decltype(a)>;
        const T& b = std::get<T>(to);
        if constexpr (std::is_same_v<T, double>) {
          return lerp(a, b, t);
        } else if constexpr (std::is_same_v<T, CGPoint>) {
          return CGPoint{lerp(a.x, b.x, t), lerp(a.y, b.y, t)};
        } else if constexpr (std::is_same_v<T, CGSize>) {
          return CGSize{lerp(a.width, b.width, t), lerp(a.height, b.height, t)};
        } else if constexpr (std::is_same_v<T, CGRect>) {
          return CGRectMake(lerp(a.origin.x, b.origin.x, t), lerp(a.origin.y, b.origin.y, t),
                            lerp(a.size.width, b.size.width, t), lerp(a.size.height, b.size.height, t));
        } else if constexpr (std::is_same_v<T, CGAffineTransform>) {
          return interpolateTransform(a, b, t);
        } else if constexpr (std::is_same_v<T, UIColor>) {
          return UIColor::colorWithRed(lerp(a.red(), b.red(), t), lerp(a.green(), b.green(), t),
                                       lerp(a.blue(), b.blue(), t), lerp(a.alpha(), b.alpha(), t));
        } else {
          return a;
        }
      },
      from);
}

double timingCurve(const std::string& name, double x) {
  x = std::clamp(x, 0.0, 1.0);
  // An animation without a timing function of its own ("default" here, as
  // nothing was set) runs evenly, as the platform's layer animations do.
  if (name == kCAMediaTimingFunctionEaseIn) return cubicBezier(0.42, 0, 1, 1, x);
  if (name == kCAMediaTimingFunctionEaseOut) return cubicBezier(0, 0, 0.58, 1, x);
  if (name == kCAMediaTimingFunctionEaseInEaseOut) return cubicBezier(0.42, 0, 0.58, 1, x);
  return x;
}

void applyAnimation(const CAAnimation& animation, double elapsed, bool kept, CALayerValues& values) {
  const auto moment = momentOf(animation, elapsed, kept);
  if (!moment) return;
  if (const auto* basic = dynamic_cast<const CABasicAnimation*>(&animation)) {
    applyBasic(*basic, *moment, values);
  } else if (const auto* keyframes = dynamic_cast<const CAKeyframeAnimation*>(&animation)) {
    applyKeyframes(*keyframes, *moment, values);
  } else if (const auto* group = dynamic_cast<const CAAnimationGroup*>(&animation)) {
    // Members run on the group's time: their begin times count from the
    // start of each of its repetitions, and they hold their ends within it.
    for (const auto& member : group->animations()) {
      if (member) applyAnimation(*member, moment->seconds - member->beginTime(), true, values);
    }
  }
}

}  // namespace kelvo
