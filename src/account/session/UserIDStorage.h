// Keeps the logged-in user's id in user defaults ("uid") across launches; the
// empty text after logout. The analytics agent reads the same key. Class
// operations only; main thread.
#pragma once

#include <string>

namespace kelvo {

class UserIDStorage {
 public:
  UserIDStorage() = delete;

  // Writes the id and synchronizes user defaults.
  static void saveUserId(const std::string& userId);
  // Saves the empty text: the key stays present.
  static void clearUserId();
  // The stored id; empty when the key is absent or empty.
  static std::string getSavedUserId();
  // The key holds any value, the empty text included.
  static bool isUserIdExist();
};

}  // namespace kelvo
