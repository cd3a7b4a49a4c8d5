// The dictation panel's language picker: five language buttons over a dim
// view, and a cancel button. Loaded from its interface file
// "SRLanguageSelectViewController"; made and held by the panel, whose view
// it covers while shown. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/uikit/UINib.h"
#include "platform/uikit/UIViewController.h"

namespace kelvo {

class SRLanguageSelectViewController;
class UIButton;
class UIControl;

class SRLanguageSelectDelegate {
 public:
  virtual ~SRLanguageSelectDelegate() = default;
  virtual void srLanguageSelectViewController(SRLanguageSelectViewController& picker, std::int64_t language) = 0;
  virtual void srLanguageSelectViewControllerOnCancel(SRLanguageSelectViewController& picker) = 0;
};

class SRLanguageSelectViewController : public UIViewController {
 public:
  static constexpr const char* kNibName = "SRLanguageSelectViewController";

  static void registerNib();
  // Becomes a child of `parent` with its view hidden.
  static std::shared_ptr<SRLanguageSelectViewController> initWithParentViewController(
      const std::shared_ptr<UIViewController>& parent);

  SRLanguageSelectViewController();

  void setDelegate(std::weak_ptr<SRLanguageSelectDelegate> delegate) { delegate_ = std::move(delegate); }
  // Only the code's button selected (none outside 0..4); brought to the
  // front and shown.
  void showViewWithSelectedLanguage(std::int64_t language);
  void hideView();

  // Outlets, by language code: Mandarin, English, Cantonese, Henanese,
  // Sichuanese.
  const std::shared_ptr<UIButton>& buttonForLanguage(std::int64_t code) const { return buttons_.at(code); }
  const std::shared_ptr<UIButton>& buttonMandarin() const { return buttons_[0]; }
  const std::shared_ptr<UIButton>& buttonEnglish() const { return buttons_[1]; }
  const std::shared_ptr<UIButton>& buttonCantonese() const { return buttons_[2]; }
  const std::shared_ptr<UIButton>& buttonHenanese() const { return buttons_[3]; }
  const std::shared_ptr<UIButton>& buttonSichuanese() const { return buttons_[4]; }
  const std::shared_ptr<UIButton>& buttonCancel() const { return buttonCancel_; }
  const std::shared_ptr<UIView>& viewAlpha() const { return viewAlpha_; }

  void viewDidLoad() override;

 private:
  static NibObjects buildInterface(const std::shared_ptr<KVCObject>& owner);
  void selectLanguage(std::int64_t code);
  // A language button's action: the language of the button tapped.
  void clickedLanguage(UIControl& sender);
  void clickedCancel();

  std::weak_ptr<SRLanguageSelectDelegate> delegate_;
  std::weak_ptr<UIViewController> panel_;
  std::array<std::shared_ptr<UIButton>, 5> buttons_;
  std::shared_ptr<UIButton> buttonCancel_;
  std::shared_ptr<UIView> viewAlpha_;
};

}  // namespace kelvo
