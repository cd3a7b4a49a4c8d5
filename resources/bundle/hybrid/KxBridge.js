// The page side of the native bridge, run at document start in the top
// frame's page world. KxBridge.exec(success, failure, service, action, args)
// hands the call, as JSON text of [id, service, action, args] (and a fifth
// false for a call without callbacks), to a relay in a world of its own
// through an event dispatched on this window: the relay hears it before exec
// returns and passes it to the native side, so a call takes one hop. Results
// the native side sends while it handles the call come back with its answer,
// which the relay hands back through an event as JSON text of
// [[id, status, message, keep], ...] ([[id]] when it sent none; a call
// without callbacks goes through an event of its own, one way, and gets no
// answer); later results come through
// KxBridge.callback. The engine may run such an
// evaluation before it hands the page the answer that came first, so the
// results evaluated for a call are held until its answer is in.
(function () {
  if (window.KxBridge) return;
  var callbacks = {};
  // Calls whose answer is not in yet, each with the results evaluated for
  // it meanwhile, in the order sent.
  var awaiting = Object.create(null);
  var next = 1;
  // Ids differ from one document to the next: an answer meant for a page
  // that has gone never reaches a callback of the page that followed it.
  var documentTag = Math.random().toString(36).slice(2, 10) + Date.now().toString(36);
  // Taken now, so that page scripts replacing them later cannot stop calls
  // or answers.
  var dispatch = EventTarget.prototype.dispatchEvent;
  var listen = EventTarget.prototype.addEventListener;
  var parse = JSON.parse;
  var later = window.setTimeout;
  var CallEvent = window.CustomEvent;
  var bridge = {
    exec: function (success, failure, service, action, args) {
      var id = String(service) + documentTag + '_' + next++;
      var call = [id, String(service), String(action), args === undefined ? [] : args];
      var kind = 'kxbridgecall';
      if (typeof success === 'function' || typeof failure === 'function') {
        callbacks[id] = {success: success, failure: failure};
        awaiting[id] = [];
      } else {
        // Nothing here would take its results: the native side sends no
        // answer, and the call goes one way.
        call.push(false);
        kind = 'kxbridgeoneway';
      }
      var text = JSON.stringify(call);
      dispatch.call(window, new CallEvent(kind, {detail: text}));
      return id;
    },
    callback: function (id, status, message, keep) {
      var held = awaiting[id];
      if (held) {
        held.push([status, message, keep]);
        return;
      }
      deliver(id, status, message, keep);
    },
    fireDocumentEvent: function (name) {
      var e = document.createEvent('Events');
      e.initEvent(name, false, false);
      document.dispatchEvent(e);
    }
  };
  function deliver(id, status, message, keep) {
    var c = callbacks[id];
    if (!c) return;
    if (!keep) delete callbacks[id];
    var f = status === 1 ? c.success : c.failure;
    if (typeof f === 'function') f(message);
  }
  // Each callback on its own, as an evaluated one runs: one that throws
  // keeps none of the others from their results.
  function deliverApart(id, status, message, keep) {
    try {
      deliver(id, status, message, keep);
    } catch (error) {
      later.call(window, function () { throw error; });
    }
  }
  listen.call(window, 'kxbridgeresults', function (e) {
    if (typeof e.detail !== 'string') return;
    var results;
    try {
      results = parse(e.detail);
    } catch (error) {
      return;
    }
    if (!Array.isArray(results)) return;
    var answered = [];
    for (var i = 0; i < results.length; i++) {
      var r = results[i];
      if (!Array.isArray(r) || typeof r[0] !== 'string') continue;
      if (answered.indexOf(r[0]) < 0) answered.push(r[0]);
      if (r.length > 1) deliverApart(r[0], r[1], r[2], r[3]);
    }
    for (var j = 0; j < answered.length; j++) {
      var held = awaiting[answered[j]];
      if (!held) continue;
      delete awaiting[answered[j]];
      for (var k = 0; k < held.length; k++) deliverApart(answered[j], held[k][0], held[k][1], held[k][2]);
    }
  }, true);
  Object.defineProperty(window, 'KxBridge', {value: Object.freeze(bridge), writable: false, configurable: false});
})();
