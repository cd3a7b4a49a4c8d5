// Runs at document start in the top frame, in a script world of its own that
// alone holds the native handler: only calls this window posted to itself
// are passed on, in order.
(function () {
  var handler = window.webkit.messageHandlers.kxBridge;
  window.addEventListener('message', function (e) {
    if (e.source !== window || !e.data || typeof e.data.kxBridgeCall !== 'string') return;
    handler.postMessage(e.data.kxBridgeCall);
  });
})();
