#include "community/screen/CommunityDetailViewController.h"

#include "community/model/CommunityArticle.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/TitledInterface.h"

namespace kelvo {
namespace {

constexpr const char* kName = "CommunityDetailViewController";

}  // namespace

CommunityDetailViewController::CommunityDetailViewController() : BaseViewController(kName) {}

void CommunityDetailViewController::registerClass() {
  CommunityArticle::registerClass();
  registerTitledInterface(kName, kTitle);
  ScreenTable::define<CommunityDetailViewController, BaseViewController>(kName).property(
      "article", &CommunityDetailViewController::article_);
}

}  // namespace kelvo
