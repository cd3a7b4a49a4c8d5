// What a web view tells its delegate about main-frame navigation. Optional
// calls have empty default bodies; the delegate is held weakly by the view.
// Every call comes from the main run loop, never from inside the engine.
#pragma once

#include "platform/foundation/Result.h"

namespace kelvo {

class UIWebView;
struct NSURLRequest;

// The platform's numbering.
enum class UIWebViewNavigationType {
  LinkClicked = 0,
  FormSubmitted = 1,
  BackForward = 2,
  Reload = 3,
  FormResubmitted = 4,
  Other = 5,
};

class UIWebViewDelegate {
 public:
  virtual ~UIWebViewDelegate() = default;
  // webView:shouldStartLoadWithRequest:navigationType: once per main-frame
  // navigation; false refuses it: nothing loads, nothing fails, the page
  // shown stays. Default true.
  virtual bool webView(UIWebView& webView, const NSURLRequest& request, UIWebViewNavigationType navigationType) {
    (void)webView;
    (void)request;
    (void)navigationType;
    return true;
  }
  virtual void webViewDidStartLoad(UIWebView& webView) { (void)webView; }
  virtual void webViewDidFinishLoad(UIWebView& webView) { (void)webView; }
  // webView:didFailLoadWithError:; the error's domain is "NSURLErrorDomain"
  // with its codes (-999 cancelled, -1001 timed out, -1003, -1004, -1100...).
  virtual void webView(UIWebView& webView, const Error& error) {
    (void)webView;
    (void)error;
  }
};

}  // namespace kelvo
