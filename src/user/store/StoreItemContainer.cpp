/*
 * Lays out one store section. The frame is derived from the item count, the title badge goes on
 * top, and a transparent grid view below the title holds one tile per item at tileFrame(index).
 * The delegate is stored before the content is built, so every tile gets it.
 */
#include "user/store/StoreItemContainer.h"

#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImageView.h"
#include "user/store/ContainerTitleView.h"
#include "user/store/StoreItemView.h"

namespace kelvo {
namespace {

CGFloat gridHeight(std::size_t count) {
  // Rows round up: 5 items give 3 rows and a grid 175 × 3 + 3 + 1 = 529 high; 0 items give 1.
  const auto rows = static_cast<CGFloat>((count + 1) / 2);
  return StoreItemContainer::kRowHeight * rows + rows + 1;
}

}  // namespace

CGRect StoreItemContainer::getContainerFrame(const Items& items) {
  return CGRectMake(0, 0, kWidth, kTitleHeight + gridHeight(items.size()));
}

CGRect StoreItemContainer::tileFrame(std::size_t index) {
  const auto column = static_cast<CGFloat>(index % 2);
  const auto row = static_cast<CGFloat>(index / 2);
  // Worked example: index 3 is column 1, row 1, so x = 10 + 24 + 132 = 166 and y = 175 + 2 = 177.
  // Index 0 sits at (22, 1).
  return CGRectMake(10 + 12 * (column + 1) + kTileWidth * column, kRowHeight * row + (row + 1), kTileWidth,
                    kRowHeight);
}

std::shared_ptr<StoreItemContainer> StoreItemContainer::initWithTitle(
    const std::string& title, const Items& items, const std::shared_ptr<StoreItemViewDelegate>& delegate) {
  auto container = make<StoreItemContainer>(getContainerFrame(items));
  container->setUserInteractionEnabled(true);
  // Must come before initContainerContent, which locks this delegate to hand it to each tile.
  container->itemViewDelegate_ = delegate;
  container->initContainerTitle(title);
  container->initContainerContent(items);
  return container;
}

void StoreItemContainer::initContainerTitle(const std::string& title) {
  addSubview(ContainerTitleView::getItemTitleView(title));
}

void StoreItemContainer::initContainerContent(const Items& items) {
  auto grid = UIImageView::create(CGRectMake(0, kTitleHeight, kWidth, gridHeight(items.size())));
  grid->setBackgroundColor(UIColor::clearColor());
  // Interaction is enabled on the grid (and on the container) so that taps can reach the tiles
  // inside.
  grid->setUserInteractionEnabled(true);
  addSubview(grid);
  auto delegate = itemViewDelegate_.lock();
  for (std::size_t i = 0; i < items.size(); ++i) {
    auto tile = StoreItemView::itemViewWithItem(items[i], delegate);
    // A tile that cannot be made is skipped, but later tiles keep their own index, so its slot
    // stays empty.
    if (!tile) continue;
    tile->setFrame(tileFrame(i));
    grid->addSubview(tile);
  }
}

}  // namespace kelvo
