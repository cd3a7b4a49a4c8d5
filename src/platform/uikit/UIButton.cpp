#include "platform/uikit/UIButton.h"

#include <algorithm>
#include <cmath>

#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"

namespace kelvo {

std::shared_ptr<UIButton> UIButton::buttonWithType(UIButtonType type) {
  auto button = make<UIButton>(CGRectZero);
  button->type_ = type;
  button->updateContent();
  return button;
}

void UIButton::initWithFrame(CGRect frame) {
  UIControl::initWithFrame(frame);
  titleLabel_ = UILabel::create();
  titleLabel_->setFont(UIFont::systemFontOfSize(15));
  titleLabel_->setLineBreakMode(NSLineBreakMode::ByTruncatingMiddle);
  imageView_ = UIImageView::create();
  addSubview(imageView_);
  addSubview(titleLabel_);
  updateContent();
}

template <typename T>
std::optional<T> UIButton::lookup(const std::map<unsigned, T>& values, unsigned state) {
  if (auto it = values.find(state); it != values.end()) return it->second;
  // A combined state falls back to the strongest single state it has, then
  // to normal.
  for (unsigned single : {static_cast<unsigned>(UIControlStateDisabled), static_cast<unsigned>(UIControlStateSelected),
                          static_cast<unsigned>(UIControlStateHighlighted)}) {
    if ((state & single) && state != single) {
      if (auto it = values.find(single); it != values.end()) return it->second;
    }
  }
  if (auto it = values.find(UIControlStateNormal); it != values.end()) return it->second;
  return std::nullopt;
}

void UIButton::setTitle(std::optional<std::string> title, unsigned state) {
  if (title) {
    titles_[state] = std::move(*title);
  } else {
    titles_.erase(state);
  }
  updateContent();
}

std::optional<std::string> UIButton::titleForState(unsigned state) const { return lookup(titles_, state); }

void UIButton::setAttributedTitle(std::optional<NSAttributedString> title, unsigned state) {
  if (title) {
    attributedTitles_[state] = std::move(*title);
  } else {
    attributedTitles_.erase(state);
  }
  updateContent();
}

std::optional<NSAttributedString> UIButton::attributedTitleForState(unsigned state) const {
  return lookup(attributedTitles_, state);
}

void UIButton::setTitleColor(std::optional<UIColor> color, unsigned state) {
  if (color) {
    titleColors_[state] = *color;
  } else {
    titleColors_.erase(state);
  }
  updateContent();
}

UIColor UIButton::titleColorForState(unsigned state) const {
  if (auto color = lookup(titleColors_, state)) return *color;
  if (type_ == UIButtonType::Custom) return UIColor::whiteColor();
  if (state & UIControlStateDisabled) return UIColor::colorWithWhite(0.5, 1);
  return tintColor();
}

void UIButton::setTitleShadowColor(std::optional<UIColor> color, unsigned state) {
  if (color) {
    titleShadowColors_[state] = *color;
  } else {
    titleShadowColors_.erase(state);
  }
  updateContent();
}

std::optional<UIColor> UIButton::titleShadowColorForState(unsigned state) const {
  return lookup(titleShadowColors_, state);
}

namespace {

void noteMissing(std::map<unsigned, std::string>& missing, const std::shared_ptr<UIImage>& image, unsigned state) {
  if (auto name = UIImage::missingNameOf(image)) {
    missing[state] = *name;
  } else {
    missing.erase(state);
  }
}

}  // namespace

void UIButton::setImage(std::shared_ptr<UIImage> image, unsigned state) {
  noteMissing(missingImages_, image, state);
  if (image) {
    images_[state] = std::move(image);
  } else {
    images_.erase(state);
  }
  updateContent();
}

std::shared_ptr<UIImage> UIButton::imageForState(unsigned state) const {
  return lookup(images_, state).value_or(nullptr);
}

void UIButton::setBackgroundImage(std::shared_ptr<UIImage> image, unsigned state) {
  noteMissing(missingBackgroundImages_, image, state);
  if (image) {
    backgroundImages_[state] = std::move(image);
  } else {
    backgroundImages_.erase(state);
  }
  updateContent();
}

std::shared_ptr<UIImage> UIButton::backgroundImageForState(unsigned state) const {
  return lookup(backgroundImages_, state).value_or(nullptr);
}

std::string UIButton::currentTitle() const {
  if (auto attributed = attributedTitleForState(state())) return attributed->string();
  return titleForState(state()).value_or(std::string());
}

UIColor UIButton::currentTitleColor() const { return titleColorForState(state()); }

std::shared_ptr<UIImage> UIButton::currentImage() const { return imageForState(state()); }

std::shared_ptr<UIImage> UIButton::currentBackgroundImage() const { return backgroundImageForState(state()); }

std::optional<std::string> UIButton::currentMissingImageName(bool background) const {
  if (background ? currentBackgroundImage() : currentImage()) return std::nullopt;
  return lookup(background ? missingBackgroundImages_ : missingImages_, state());
}

void UIButton::setContentEdgeInsets(UIEdgeInsets insets) {
  contentEdgeInsets_ = insets;
  setNeedsLayout();
}

void UIButton::setTitleEdgeInsets(UIEdgeInsets insets) {
  titleEdgeInsets_ = insets;
  setNeedsLayout();
}

void UIButton::setImageEdgeInsets(UIEdgeInsets insets) {
  imageEdgeInsets_ = insets;
  setNeedsLayout();
}

void UIButton::stateDidChange() { updateContent(); }

void UIButton::drawRect(CGRect rect) {
  if (const auto background = currentBackgroundImage()) background->drawInRect(rect);
}

void UIButton::updateContent() {
  if (!titleLabel_) return;
  if (auto attributed = attributedTitleForState(state())) {
    titleLabel_->setAttributedText(*attributed);
  } else {
    titleLabel_->setText(titleForState(state()).value_or(std::string()));
  }
  titleLabel_->setTextColor(currentTitleColor());
  titleLabel_->setShadowColor(titleShadowColorForState(state()));
  imageView_->setImage(currentImage());
  setNeedsLayout();
}

CGSize UIButton::titleSize() const {
  if (currentTitle().empty()) return CGSizeZero;
  return titleLabel_->sizeThatFits(CGSizeZero);
}

CGSize UIButton::imageSize() const {
  auto image = currentImage();
  return image ? image->size() : CGSizeZero;
}

CGRect UIButton::contentRectForBounds(CGRect bounds) const { return UIEdgeInsetsInsetRect(bounds, contentEdgeInsets_); }

CGSize UIButton::fittedImageSize(CGRect content) const {
  // A side longer than the content's is cut to it; the image view's content
  // mode then fits the picture into that box (an aspect-fit photo shrinks
  // whole, the default fill stretches).
  const CGSize image = imageSize();
  return {std::clamp<CGFloat>(image.width, 0, std::max<CGFloat>(0, content.size.width)),
          std::clamp<CGFloat>(image.height, 0, std::max<CGFloat>(0, content.size.height))};
}

CGRect UIButton::placedRect(CGRect content, CGSize size, CGFloat offsetX, UIEdgeInsets insets) const {
  // Image and title are placed as one group by the content alignment; each
  // is then shifted by its own insets.
  const CGFloat groupWidth = fittedImageSize(content).width + titleSize().width;
  CGFloat x = content.origin.x;
  CGFloat dx = insets.left - insets.right;
  switch (contentHorizontalAlignment()) {
    case UIControlContentHorizontalAlignment::Center:
    case UIControlContentHorizontalAlignment::Fill:
      x += (content.size.width - groupWidth) / 2;
      dx /= 2;
      break;
    case UIControlContentHorizontalAlignment::Left: dx = insets.left; break;
    case UIControlContentHorizontalAlignment::Right:
      x += content.size.width - groupWidth;
      dx = -insets.right;
      break;
  }
  CGFloat y = content.origin.y;
  CGFloat dy = insets.top - insets.bottom;
  switch (contentVerticalAlignment()) {
    case UIControlContentVerticalAlignment::Center:
    case UIControlContentVerticalAlignment::Fill:
      y += (content.size.height - size.height) / 2;
      dy /= 2;
      break;
    case UIControlContentVerticalAlignment::Top: dy = insets.top; break;
    case UIControlContentVerticalAlignment::Bottom:
      y += content.size.height - size.height;
      dy = -insets.bottom;
      break;
  }
  return CGRectMake(x + offsetX + dx, y + dy, size.width, size.height);
}

CGRect UIButton::titleRectForContentRect(CGRect contentRect) const {
  CGSize size = titleSize();
  // The title gets what the image leaves.
  const CGFloat imageWidth = fittedImageSize(contentRect).width;
  size.width = std::min(size.width, std::max<CGFloat>(0, contentRect.size.width - imageWidth));
  return placedRect(contentRect, size, imageWidth, titleEdgeInsets_);
}

CGRect UIButton::imageRectForContentRect(CGRect contentRect) const {
  return placedRect(contentRect, fittedImageSize(contentRect), 0, imageEdgeInsets_);
}

CGSize UIButton::sizeThatFits(CGSize) const {
  const CGSize title = titleSize();
  const CGSize image = imageSize();
  CGSize size{title.width + image.width, std::max(title.height, image.height)};
  if (auto background = currentBackgroundImage()) {
    size.width = std::max(size.width, background->size().width);
    size.height = std::max(size.height, background->size().height);
  }
  size.width += contentEdgeInsets_.left + contentEdgeInsets_.right;
  size.height += contentEdgeInsets_.top + contentEdgeInsets_.bottom;
  return size;
}

void UIButton::layoutSubviews() {
  UIControl::layoutSubviews();
  const CGRect content = contentRectForBounds(bounds());
  titleLabel_->setFrame(titleRectForContentRect(content));
  imageView_->setFrame(imageRectForContentRect(content));
}

}  // namespace kelvo
