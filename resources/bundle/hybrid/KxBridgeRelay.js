// Runs at document start in the top frame, in a script world of its own that
// alone holds the native handlers: the calls dispatched on this window (only
// scripts that may reach the top window can) are passed on, in order. The
// native side's answer to a call, the results it sent at once, is handed to
// the page world as JSON text. A call without callbacks goes to the one-way
// handler: no answer comes back for it, so none is waited for.
(function () {
  var handler = window.webkit.messageHandlers.kxBridge;
  var oneWay = window.webkit.messageHandlers.kxBridgeOneWay;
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
  window.addEventListener('kxbridgeoneway', function (e) {
    if (typeof e.detail !== 'string') return;
    oneWay.postMessage(e.detail);
  }, true);
})();
