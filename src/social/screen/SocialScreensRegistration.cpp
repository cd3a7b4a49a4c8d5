/*
 * Registers the address book screen and gives the share hub a presenter that routes its toasts,
 * alerts, loading views and photo downloads to the kit and to the photo download service.
 */
#include "social/screen/SocialScreensRegistration.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "capture/model/PhotoSource.h"
#include "capture/service/DownloadPhotoService.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXLoadingView.h"
#include "kit/modal/KXToast.h"
#include "platform/foundation/Value.h"
#include "social/ShareCenter.h"
#include "social/screen/AddressBookViewController.h"

namespace kelvo {

void registerSocialScreens() {
  AddressBookViewController::registerClass();
  // The share hub sits below the kit and the photo download: it shows and
  // fetches through these.
  ShareCenter::Presenter presenter;
  presenter.makeToast = [](const std::string& text) { KXToast::makeToast(text, 0); };
  presenter.showAlert = [](const std::string& title, const std::string& message, const std::string& button) {
    KXAlertView::initWithTitle(title, message, button)->show();
  };
  presenter.showLoading = [](const std::string& title) -> std::function<void()> {
    auto loading = KXLoadingView::initWithTitle(title);
    loading->show();
    // The returned closure holds the loading view it showed and dismisses exactly that view.
    return [loading] { loading->dismiss(); };
  };
  presenter.downloadPhoto = [](const std::string& url, const std::shared_ptr<void>& object,
                               std::function<void(std::optional<Bytes>)> done) {
    DownloadPhotoService::getInstance()->startDownloadPhotoWithURL(
        url, false, object, [done = std::move(done)](const std::shared_ptr<PhotoSource>& photo, double) {
          // An absent photo, absent data or empty data all reach done as nullopt; the callback's
          // second argument is ignored.
          done(photo && photo->data() && !photo->data()->empty() ? photo->data() : std::nullopt);
        });
  };
  ShareCenter::setPresenter(std::move(presenter));
}

}  // namespace kelvo
