// A colour as red, green, blue and alpha components in 0...1 (sRGB, not
// premultiplied). A plain value; where the platform allows "no colour" the
// slot is a std::optional<UIColor>.
#pragma once

namespace kelvo {

class UIColor {
 public:
  UIColor() = default;  // opaque black

  // Components are clamped to 0...1.
  static UIColor colorWithRed(double red, double green, double blue, double alpha);
  static UIColor colorWithWhite(double white, double alpha);
  // Hue, saturation and brightness in 0...1 (hue 1 is red again).
  static UIColor colorWithHue(double hue, double saturation, double brightness, double alpha);

  static UIColor blackColor() { return colorWithWhite(0, 1); }
  static UIColor darkGrayColor() { return colorWithWhite(1.0 / 3, 1); }
  static UIColor grayColor() { return colorWithWhite(0.5, 1); }
  static UIColor lightGrayColor() { return colorWithWhite(2.0 / 3, 1); }
  static UIColor whiteColor() { return colorWithWhite(1, 1); }
  static UIColor clearColor() { return colorWithWhite(0, 0); }
  static UIColor redColor() { return colorWithRed(1, 0, 0, 1); }
  static UIColor greenColor() { return colorWithRed(0, 1, 0, 1); }
  static UIColor blueColor() { return colorWithRed(0, 0, 1, 1); }
  static UIColor cyanColor() { return colorWithRed(0, 1, 1, 1); }
  static UIColor yellowColor() { return colorWithRed(1, 1, 0, 1); }
  static UIColor magentaColor() { return colorWithRed(1, 0, 1, 1); }
  static UIColor orangeColor() { return colorWithRed(1, 0.5, 0, 1); }
  static UIColor purpleColor() { return colorWithRed(0.5, 0, 0.5, 1); }
  static UIColor brownColor() { return colorWithRed(0.6, 0.4, 0.2, 1); }

  double red() const { return r_; }
  double green() const { return g_; }
  double blue() const { return b_; }
  double alpha() const { return a_; }

  // The same colour with another alpha.
  UIColor colorWithAlphaComponent(double alpha) const;

  // The platform's getters: always succeed for these colours.
  bool getRed(double* red, double* green, double* blue, double* alpha) const;
  bool getHue(double* hue, double* saturation, double* brightness, double* alpha) const;
  // The luminance-free grey level: succeeds only for a grey (r == g == b).
  bool getWhite(double* white, double* alpha) const;

  bool operator==(const UIColor&) const = default;

 private:
  double r_ = 0, g_ = 0, b_ = 0, a_ = 1;
};

}  // namespace kelvo
