// The on-screen log window's controller and log observer: every logged item
// goes into the window's list in its kind's colour, shown or not; the window
// starts hidden. One process-wide instance (getInstance) holding the window
// and its expanded view for the life of the process; the window's side makes
// them and hands them in (LogWindow::installInLogUtil), so this class knows
// only the platform's window and view controller. Main thread (the logger
// calls it on the thread that logs, the main thread in the client).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/log/LoggerObserver.h"
#include "platform/foundation/Value.h"
#include "platform/uikit/UIColor.h"

namespace kelvo {

class LogViewItem;
class UIViewController;
class UIWindow;

class LogUtil : public LoggerObserver, public std::enable_shared_from_this<LogUtil> {
 public:
  // What the client properties service answers: the result code of the
  // request (0 for a successful reply) and the map of the keys asked for to
  // their values.
  using ClientPropsHandler = std::function<void(std::int64_t resultCode, const Value& props)>;
  // Asks the server's client properties for `keys` on behalf of `object`
  // and calls the handler once with the answer, on the main thread.
  using ClientPropsReader =
      std::function<void(const std::vector<std::string>& keys, const void* object, ClientPropsHandler handler)>;

  // The colours of request and response items; plain items are white and
  // errors the system red.
  static UIColor requestColor();
  static UIColor responseColor();

  // Created on first use, without a window until one is handed in.
  static std::shared_ptr<LogUtil> getInstance();

  // The window the log shows in and the expanded view it holds. Called once
  // by LogWindow::installInLogUtil.
  void setLogWindow(std::shared_ptr<UIWindow> window, std::shared_ptr<UIViewController> content);

  // The client properties service lives above this library; its library
  // fills this slot from its register function at start-up. While it is
  // empty, tryOpen leaves the window as it is. An empty function empties it.
  static void setClientPropsReader(ClientPropsReader reader);

  // Closed, without a window or a client properties service, as the process
  // starts (between tests, which share one process).
  void resetForTesting();

  // Lists plain, request and response items in their colours and errors in
  // red; items of other kinds are dropped.
  void logDidReceived(const std::shared_ptr<LoggerItem>& item) override;
  void logOnView(const std::string& text);
  void logRequestOnView(const std::string& text);
  void logResponseOnView(const std::string& text);
  void logItemOnView(std::shared_ptr<LogViewItem> item);

  // Show and hide the window (only the flag changes while there is none).
  void open();
  void close();
  bool isLogViewOpen() const { return isLogViewOpen_; }
  // Opens the window when the client property getClientPropLogKey() is the
  // string "1" in a reply with result code 0; any other answer, a failed
  // request or a missing service leave it as it is.
  void tryOpen();

  // This device's vendor identifier in capitals (with "_" made "-")
  // followed by "_log".
  static std::string getClientPropLogKey();
  // `text` with every "_" replaced by "-".
  static std::string filterUUID(std::string_view text);

  // Null until a window is handed in.
  const std::shared_ptr<UIWindow>& logWindow() const { return logWindow_; }
  const std::shared_ptr<UIViewController>& logUnfoldViewController() const { return logUnfoldViewController_; }

 private:
  LogUtil() = default;

  bool isLogViewOpen_ = false;
  std::shared_ptr<UIWindow> logWindow_;
  std::shared_ptr<UIViewController> logUnfoldViewController_;
};

}  // namespace kelvo
