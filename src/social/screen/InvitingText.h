// What the inviting screens' interface files share: the text attributes
// their reward texts are coloured with, and the plain buttons and centred
// labels they are laid out with. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"

namespace kelvo::inviting {

// Only a text colour, and a font when given.
inline NSTextAttributes colored(UIColor color, std::optional<UIFont> font = std::nullopt) {
  NSTextAttributes attributes;
  attributes.foregroundColor = color;
  attributes.font = std::move(font);
  return attributes;
}

// A button with a white title on `background`, added to `parent`.
inline std::shared_ptr<UIButton> addButton(const std::shared_ptr<UIView>& parent, CGRect frame,
                                           const std::string& title, UIColor background) {
  auto button = UIButton::create(frame);
  button->setTitle(title, UIControlStateNormal);
  button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  button->titleLabel()->setFont(UIFont::systemFontOfSize(15));
  button->setBackgroundColor(background);
  parent->addSubview(button);
  return button;
}

// A centred label of as many lines as needed, added to `parent`.
inline std::shared_ptr<UILabel> addLabel(const std::shared_ptr<UIView>& parent, CGRect frame,
                                         const std::string& text, CGFloat size, UIColor color) {
  auto label = UILabel::create(frame);
  label->setText(text);
  label->setFont(UIFont::systemFontOfSize(size));
  label->setTextColor(color);
  label->setNumberOfLines(0);
  label->setTextAlignment(NSTextAlignment::Center);
  parent->addSubview(label);
  return label;
}

}  // namespace kelvo::inviting
