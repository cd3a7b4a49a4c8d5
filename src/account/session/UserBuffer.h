// The cache of other users by id, so that the older answer and question
// decoders make one User per person, plus a slot for my user. Users stay until
// the cache is destroyed; nothing evicts them. One process-wide instance
// (getInstance), created on first use and destroyable (destroyInstance);
// creation and destruction take one process-wide lock, everything else runs
// on the main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace kelvo {

class User;
struct Notification;

class UserBuffer {
 public:
  static std::shared_ptr<UserBuffer> getInstance();
  // The instance when one exists; never creates it.
  static std::shared_ptr<UserBuffer> existingInstance();
  // Forgets the instance (emptying its slot and its users); the next
  // getInstance makes a new one.
  static void destroyInstance();
  ~UserBuffer();

  // The cached user of `userId`, or a new one with that id stored in the
  // cache; then sets its name (decoded) and avatar to the given values, an
  // absent value clearing them.
  std::shared_ptr<User> getUserByBaseInfo(const std::string& userId, const std::optional<std::string>& name,
                                          const std::optional<std::string>& head);
  // Null when none is stored under `userId`.
  std::shared_ptr<User> getUser(const std::string& userId) const;
  // Stores the user under its id unless one is stored there already (the
  // first stored object stays).
  void saveOtherUser(const std::shared_ptr<User>& user);
  void clearOtherUser(const std::shared_ptr<User>& user);
  void clearAllOtherUsers();

  void saveMyUser(std::shared_ptr<User> user) { myUser_ = std::move(user); }
  const std::shared_ptr<User>& getMyUser() const { return myUser_; }
  void removeMyUser() { myUser_.reset(); }
  // The user's id equals the slot user's; false when the slot is empty.
  bool isMyUser(const User& user) const;

  // Lowers the slot user's Pibbet and Shollo balances by what a purchase
  // spent, each floored at 0; nothing when the slot is empty. Each instance
  // subscribes itself to the store's purchase notification when it is
  // created, and unsubscribes when it is destroyed.
  void updateUserMoney(std::int64_t pibbetSpent, std::int64_t sholloSpent);

 private:
  UserBuffer();

  void handleUpdateUserMoney(const Notification& notification);

  std::shared_ptr<User> myUser_;
  std::unordered_map<std::string, std::shared_ptr<User>> userBuffer_;
};

}  // namespace kelvo
