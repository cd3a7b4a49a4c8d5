// What the thread's two report menus share: the reason list of the bundle,
// the reason sheet, and the waiting view with the outcome's toast around a
// report request. Free functions; main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelvo {

class KXActionSheetDelegate;
class ServiceResultObject;
class UIView;

namespace community_report {

inline constexpr const char* kReasonsFile = "ReportReasons";
inline constexpr const char* kReasonsKey = "ReportCommunityReasons";
inline constexpr const char* kCancel = "取消";
inline constexpr const char* kThanks = "我们已经收到你的举报，谢谢！";
// Sheet tags: a menu's first sheet and its reason sheet.
inline constexpr std::int64_t kFirstSheetTag = 0;
inline constexpr std::int64_t kReasonSheetTag = 1;

// The texts under "ReportCommunityReasons" of the bundle's "ReportReasons"
// list; empty when the file or the key is missing or holds no texts (items
// that are not texts are skipped).
std::vector<std::string> readReasons();

// Shows the reason sheet (tag 1): `title`, cancel "取消" and one button per
// reason, over `view`.
void showReasonSheet(const std::string& title, const std::weak_ptr<KXActionSheetDelegate>& delegate,
                     const std::vector<std::string>& reasons, const std::shared_ptr<UIView>& view);

// Opens a waiting view titled `waitingTitle` and runs `start` with the
// completion to hand the request: it closes the view and toasts the thanks
// on success, the result's detail otherwise.
using ReportCompletion = std::function<void(const std::shared_ptr<ServiceResultObject>& result)>;
void runReport(const std::string& waitingTitle, const std::function<void(ReportCompletion)>& start);

}  // namespace community_report
}  // namespace kelvo
