// Runs at document start in the top frame, in a script world of its own that
// alone holds the native handler: the calls dispatched on this window (only
// scripts that may reach the top window can) are passed on, in order.
(function () {
  var handler = window.webkit.messageHandlers.kxBridge;
  // Capturing, and added before any page script runs: heard first.
  window.addEventListener('kxbridgecall', function (e) {
    if (typeof e.detail === 'string') handler.postMessage(e.detail);
  }, true);
})();
