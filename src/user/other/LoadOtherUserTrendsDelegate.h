// What a list adapter of another user's profile asks of its loader: the next
// page, from the load-more footer or the retry row. Implemented by the
// loaders; held by the adapter weakly. Main thread.
#pragma once

namespace kelvo {

class LoadOtherUserTrendsDelegate {
 public:
  virtual ~LoadOtherUserTrendsDelegate() = default;
  virtual void loadMoreOtherUserTrends() = 0;
};

}  // namespace kelvo
