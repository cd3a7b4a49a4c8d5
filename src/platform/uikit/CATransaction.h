// Groups changes of stand-alone layers (layers without a view) into one
// animated step: between begin and commit, a change of such a layer's
// transform runs as an animation of the transaction's duration under the
// key "transform", unless actions are disabled. Outside an explicit
// transaction layers change at once. Transactions nest; each begin needs
// its commit. Main thread only.
#pragma once

namespace kelvo {

class CATransaction {
 public:
  // The duration a transaction has until it sets its own.
  static constexpr double kDefaultDuration = 0.25;

  static void begin();
  static void commit();
  // Of the innermost open transaction; nothing outside one.
  static void setAnimationDuration(double seconds);
  static double animationDuration();
  static void setDisableActions(bool disable);
  static bool disableActions();
  // Whether a stand-alone layer's change now animates: inside a transaction
  // whose actions are on.
  static bool animatesChanges();
};

}  // namespace kelvo
