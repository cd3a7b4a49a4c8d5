// A teacher's profile card: head, name, identity, answers, adoption share,
// online hours, an introduction card and a teaching-features card that grow
// with their texts. Made with initWithTeacherInfo: (the card that came with
// a teacher answer) or initWithUserId: (the card is fetched from
// "mobile/tuc.json" when the view loads; a failure toasts the server's
// detail and fills nothing), loaded from its interface file
// "TeacherInfoViewController" and pushed. Main thread.
#pragma once

#include <memory>
#include <string>

#include "shell/base/BaseViewController.h"

namespace kelvo {

class KXImageView;
class TeacherInfo;
class UIButton;
class UIControl;
class UIImageView;
class UILabel;
class UIScrollView;

class TeacherInfoViewController : public BaseViewController {
 public:
  static constexpr const char* kName = "TeacherInfoViewController";
  static constexpr const char* kTitle = "老师主页";
  static constexpr const char* kDefaultHead = "image_user_head_default";
  static constexpr const char* kCardBackground = "image_teach_info_detail_card_background";

  TeacherInfoViewController();
  ~TeacherInfoViewController() override;
  static std::shared_ptr<TeacherInfoViewController> initWithTeacherInfo(std::shared_ptr<TeacherInfo> teacherInfo);
  static std::shared_ptr<TeacherInfoViewController> initWithUserId(std::string userId);
  // Registers the screen ("initWithUserId:", "initWithTeacherInfo:") and
  // its interface file.
  static void registerClass();

  void viewDidLoad() override;

  const std::string& userId() const { return userId_; }
  const std::shared_ptr<TeacherInfo>& teacherInfo() const { return teacherInfo_; }
  void onButtonBack(UIControl& sender);

  // Outlets, and the two labels made in code inside the cards.
  std::shared_ptr<UIButton> buttonBack;
  std::shared_ptr<KXImageView> imageViewHead;
  std::shared_ptr<UILabel> labelTeacherName;
  std::shared_ptr<UILabel> labelTeacherSubject;
  std::shared_ptr<UILabel> labelAnswerNumber;
  std::shared_ptr<UILabel> labelAdoptPercent;
  std::shared_ptr<UILabel> labelOnlineTime;
  std::shared_ptr<UIScrollView> scrollView;
  std::shared_ptr<UIView> viewTeacherIntro;
  std::shared_ptr<UIImageView> imageViewTeacherIntroBackground;
  std::shared_ptr<UIView> viewTeacherIntroContent;
  std::shared_ptr<UIView> viewTeachFeature;
  std::shared_ptr<UIImageView> imageViewTeachFeatureBackground;
  std::shared_ptr<UIView> viewTeachFeatureContent;
  std::shared_ptr<UIImageView> imageViewTeacherBackground;
  std::shared_ptr<UIImageView> imageViewUserHeadBackground;
  std::shared_ptr<UILabel> labelTeacherIntro;
  std::shared_ptr<UILabel> labelTeachFeature;

 private:
  friend struct TeacherInfoInterfaceBuilder;
  void fill();
  void fillOverview();
  void fillCounts();
  void fillCards();

  std::shared_ptr<TeacherInfo> teacherInfo_;
  std::string userId_;
};

}  // namespace kelvo
