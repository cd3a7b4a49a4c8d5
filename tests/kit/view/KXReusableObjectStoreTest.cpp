/*
 * Exercises the shared pool of reusable views, which are kept by class name. A handed-out view is
 * listed as in use under its class, and a recycled view waits idle until it is handed out again,
 * newest first. A memory warning discards the idle views. registerViews sets up two view classes
 * with factories and two nib builders. Every test calls it first and works on the same shared
 * store, so counts of views in use have to allow for earlier tests.
 */
#include "kit/view/KXReusableObjectStore.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIView.h"

namespace kelvo {
namespace {

class BadgeView : public UIView {};
class GoldBadgeView : public BadgeView {};

// The builder for BadgeView returns a plain view followed by a GoldBadgeView, and the one for
// EmptyFile returns nothing.
void registerViews() {
  ClassRegistry::define<BadgeView>("BadgeView").factory([] { return UIView::make<BadgeView>(CGRectZero); });
  ClassRegistry::define<GoldBadgeView>("GoldBadgeView").superclass<BadgeView>().factory([] {
    return UIView::make<GoldBadgeView>(CGRectZero);
  });
  // The file's last top-level view is of the subclass.
  UINib::registerBuilder("BadgeView", [](const std::shared_ptr<KVCObject>&) -> NibObjects {
    return {UIView::create(), UIView::make<GoldBadgeView>(CGRectMake(0, 0, 40, 20))};
  });
  UINib::registerBuilder("EmptyFile", [](const std::shared_ptr<KVCObject>&) -> NibObjects { return {}; });
}

TEST(KXReusableObjectStore, ViewsGivenBackComeOutLastReturnedFirst) {
  registerViews();
  auto store = KXReusableObjectStore::shareStore();
  const auto first = store->dequeueReusableView("BadgeView");
  const auto second = store->dequeueReusableView("BadgeView");
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second) << "nothing idle: two new views";
  EXPECT_NE(std::dynamic_pointer_cast<BadgeView>(first), nullptr);
  // Both new views are listed in use under BadgeView until they are recycled, and recycling
  // removes them from that list.
  EXPECT_EQ(store->beingUsedViews().at("BadgeView").size(), 2u);

  store->recycleReusableView(first);
  store->recycleReusableView(second);
  EXPECT_TRUE(store->beingUsedViews().at("BadgeView").empty());
  // Idle views come back last-in first-out: second went back last, so it comes out first.
  EXPECT_EQ(store->dequeueReusableView("BadgeView"), second);
  EXPECT_EQ(store->dequeueReusableView("BadgeView"), first);
}

TEST(KXReusableObjectStore, AViewFromAFileIsFiledUnderItsOwnSubclass) {
  registerViews();
  auto store = KXReusableObjectStore::shareStore();
  // Given a file name, the store builds from that nib, keeps its last object (a GoldBadgeView) and
  // files it under GoldBadgeView instead of the name asked for.
  const auto view = store->dequeueReusableView("BadgeView", std::string("BadgeView"));
  ASSERT_NE(std::dynamic_pointer_cast<GoldBadgeView>(view), nullptr);
  EXPECT_EQ(store->beingUsedViews().at("GoldBadgeView").size(), 1u);
  store->recycleReusableView(view);
  // Recycled under its subclass, the view is found again by asking for GoldBadgeView, and it is
  // served ahead of building anything new from the file.
  EXPECT_EQ(store->dequeueReusableView("GoldBadgeView", std::string("BadgeView")), view);
  EXPECT_EQ(store->dequeueReusableView("GoldBadgeView", std::string("EmptyFile")), nullptr)
      << "an empty file gives nothing";
}

TEST(KXReusableObjectStore, AMemoryWarningDropsIdleViewsOnly) {
  registerViews();
  auto store = KXReusableObjectStore::shareStore();
  // The shared store may already lend badges to an earlier test's views.
  const auto& lent = store->beingUsedViews();
  // Taken before this test's own dequeues, so the last check can find this test's in-use view at
  // index lentBefore.
  const std::size_t lentBefore = lent.count("BadgeView") ? lent.at("BadgeView").size() : 0;
  auto idle = store->dequeueReusableView("BadgeView");
  const auto used = store->dequeueReusableView("BadgeView");
  store->recycleReusableView(idle);
  // The weak pointer and the reset leave the store as the only owner of the idle view, so expiry
  // after the warning shows that the store let it go.
  const std::weak_ptr<UIView> gone = idle;
  idle.reset();

  NotificationCenter::defaultCenter()->post(UIApplicationDidReceiveMemoryWarningNotification);
  EXPECT_TRUE(gone.expired()) << "the store let go of its idle view";
  const auto fresh = store->dequeueReusableView("BadgeView");
  EXPECT_NE(fresh, nullptr);
  // Only the idle view was dropped: used stays listed, and fresh is appended after it.
  ASSERT_EQ(store->beingUsedViews().at("BadgeView").size(), lentBefore + 2);
  EXPECT_EQ(store->beingUsedViews().at("BadgeView").at(lentBefore), used);
}

}  // namespace
}  // namespace kelvo
