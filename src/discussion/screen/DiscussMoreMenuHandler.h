// The report menu of one discussion entry written by somebody else: "举报",
// then the reasons of the bundle's "ReportReasons" list
// ("ReportDiscussReasons"), then the report request. Made per long press
// and held by the screen until it reports the end of its flow; it keeps
// itself alive while its menus are open. Going away, it cancels its own
// report and leaves the answer service's report slot (only while it holds
// it). Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/modal/KXActionSheetDelegate.h"
#include "qa/legacy/AnswerServiceDelegates.h"

namespace kelvo {

class Discuss;
class DiscussMoreMenuHandler;
class UIView;

// Held weakly; both optional.
class DiscussMoreMenuHandlerDelegate {
 public:
  virtual ~DiscussMoreMenuHandlerDelegate() = default;
  virtual void discussMoreMenuHandlerDidFinish(DiscussMoreMenuHandler& handler) { (void)handler; }
  virtual void discussMoreMenuHandlerReportedDiscuss(DiscussMoreMenuHandler& handler,
                                                     const std::shared_ptr<Discuss>& entry) {
    (void)handler;
    (void)entry;
  }
};

class DiscussMoreMenuHandler : public KXActionSheetDelegate,
                               public ReportDiscussDelegate,
                               public std::enable_shared_from_this<DiscussMoreMenuHandler> {
 public:
  static constexpr std::int64_t kReasonSheetTag = 23333;
  static constexpr const char* kReportedToast = "您的举报信息已成功提交，我们将尽快核实处理";
  // 0: the viewer's own entry (no menu); 1: another user's.
  static constexpr std::int64_t kMenuOwn = 0;
  static constexpr std::int64_t kMenuReport = 1;

  static std::shared_ptr<DiscussMoreMenuHandler> handlerWithDiscuss(std::shared_ptr<Discuss> entry,
                                                                    const std::shared_ptr<UIView>& view);
  ~DiscussMoreMenuHandler() override;

  // Opens the menu (nothing for one's own entry).
  void show();
  void setDelegate(const std::shared_ptr<DiscussMoreMenuHandlerDelegate>& delegate) { delegate_ = delegate; }
  std::int64_t menuType() const { return menuType_; }
  const std::vector<std::string>& reportReasons() const { return reportReasons_; }

  void kxActionSheetClickedButtonAtIndex(KXActionSheet& sheet, std::int64_t buttonIndex) override;
  void kxActionSheetDidDismissWithButtonAtIndex(KXActionSheet& sheet, std::int64_t buttonIndex) override;
  void didReportDiscussSuccess(const std::shared_ptr<Discuss>& entry) override;
  void didReportDiscussFail(const AnswerServiceResult& result, const std::shared_ptr<Discuss>& entry) override;

 private:
  DiscussMoreMenuHandler(std::shared_ptr<Discuss> entry, const std::shared_ptr<UIView>& view);
  void finish();

  std::shared_ptr<Discuss> discuss_;
  std::weak_ptr<UIView> view_;
  std::int64_t menuType_ = kMenuReport;
  std::vector<std::string> reportReasons_;
  std::weak_ptr<DiscussMoreMenuHandlerDelegate> delegate_;
  // Set while a menu is open or a report runs.
  std::shared_ptr<DiscussMoreMenuHandler> selfWhileShowing_;
};

}  // namespace kelvo
