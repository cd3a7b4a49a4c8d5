// Runs at document start in the top frame, in a script world of its own that
// alone holds the native handler: the calls dispatched on this window (only
// scripts that may reach the top window can) are passed on, in order. The
// native side's answer to a call, the results it sent at once, is handed to
// the page world as JSON text.
(function () {
  var handler = window.webkit.messageHandlers.kxBridge;
  var dispatch = EventTarget.prototype.dispatchEvent;
  function deliver(answer) {
    if (typeof answer === 'string' && answer) {
      dispatch.call(window, new CustomEvent('kxbridgeresults', {detail: answer}));
    }
  }
  function ignore() {}
  // Capturing, and added before any page script runs: heard first.
  window.addEventListener('kxbridgecall', function (e) {
    if (typeof e.detail !== 'string') return;
    var answered = handler.postMessage(e.detail);
    if (answered && typeof answered.then === 'function') answered.then(deliver, ignore);
  }, true);
})();
