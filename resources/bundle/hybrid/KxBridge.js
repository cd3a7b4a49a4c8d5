// The page side of the native bridge, run at document start in the top
// frame's page world. KxBridge.exec(success, failure, service, action, args)
// posts the call to this window; a relay in a world of its own hands it to
// the native side. Results come back through KxBridge.callback.
(function () {
  if (window.KxBridge) return;
  var callbacks = {};
  var next = 1;
  // Ids differ from one document to the next: an answer meant for a page
  // that has gone never reaches a callback of the page that followed it.
  var documentTag = Math.random().toString(36).slice(2, 10) + Date.now().toString(36);
  var post = window.postMessage.bind(window);
  var bridge = {
    exec: function (success, failure, service, action, args) {
      var id = String(service) + documentTag + '_' + next++;
      if (typeof success === 'function' || typeof failure === 'function') {
        callbacks[id] = {success: success, failure: failure};
      }
      post({kxBridgeCall: JSON.stringify([id, String(service), String(action), args === undefined ? [] : args])}, '*');
      return id;
    },
    callback: function (id, status, message, keep) {
      var c = callbacks[id];
      if (!c) return;
      if (!keep) delete callbacks[id];
      var f = status === 1 ? c.success : c.failure;
      if (typeof f === 'function') f(message);
    },
    fireDocumentEvent: function (name) {
      var e = document.createEvent('Events');
      e.initEvent(name, false, false);
      document.dispatchEvent(e);
    }
  };
  Object.defineProperty(window, 'KxBridge', {value: Object.freeze(bridge), writable: false, configurable: false});
})();
