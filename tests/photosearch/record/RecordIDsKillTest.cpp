// Records committed before a SIGKILL survive it. A child process (this test
// program again, running only the writer below) commits record after record
// over the loopback server and says each one once its turn has ended; the
// parent kills it with SIGKILL the moment the next commit's write has made
// its temporary file, then reads what a relaunch would find.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include "foundation/service/ServiceResultObject.h"
#include "photosearch/record/PhotoSearchRecordsOverLoopback.h"
#include "photosearch/record/QKOCRMessageManager.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/RunLoop.h"
#include "support/InotifyEvents.h"
#include "support/TestSandbox.h"

extern char** environ;

namespace kelvo {
namespace {
namespace record_ids_kill_test {

using Ids = std::vector<std::string>;

// Set in the child's environment: the number of records it commits.
constexpr const char* kWriterVariable = "KELVO_RECORD_WRITER_COMMITS";
constexpr const char* kCommittedPrefix = "committed ";
constexpr const char* kFilePrefix = "file ";
constexpr const char* kSandboxPrefix = "sandbox ";

std::string recordId(int n) { return "r-" + std::to_string(n); }

class RecordWriter : public testing::PhotoSearchRecordsOverLoopback {};

// The child's part: commits records one by one, and prints each once the
// turn that committed it has run out (its write included).
TEST_F(RecordWriter, CommitsRecordsUntilKilled) {
  const char* commits = std::getenv(kWriterVariable);
  if (!commits) GTEST_SKIP() << "runs only as the child of RecordIDsKill";
  auto manager = QKOCRMessageManager::sharedManager();
  manager->setRecordIDsForTesting({}, {});
  std::printf("%s%s\n%s%s\n", kSandboxPrefix, testing::sandboxRoot().c_str(), kFilePrefix,
              QKOCRMessageManager::recordIDsFilePath().c_str());
  std::fflush(stdout);
  routeUpload();
  const int count = std::atoi(commits);
  for (int n = 1; n <= count; ++n) {
    answerRecord(recordId(n));
    std::shared_ptr<ServiceResultObject> result;
    manager->startCommitPhotoQuestion(cameraPhoto(), std::make_shared<testing::RecordWatcher>(),
                                      [&](const std::shared_ptr<ServiceResultObject>& r) { result = r; });
    ASSERT_TRUE(waitFor([&] { return result != nullptr; }));
    ASSERT_EQ(result->code, 0);
    RunLoop::main().drain();
    std::printf("%s%s\n", kCommittedPrefix, recordId(n).c_str());
    std::fflush(stdout);
  }
}

// The writer child, its output read line by line.
class Writer {
 public:
  explicit Writer(int commits) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=RecordWriter.CommitsRecordsUntilKilled";
    char* argv[] = {self.data(), filter.data(), nullptr};
    std::vector<std::string> environment{std::string(kWriterVariable) + "=" + std::to_string(commits)};
    // The child runs its one test whatever shard of the program the parent
    // runs in.
    for (char** e = environ; *e; ++e) {
      const std::string_view variable(*e);
      if (variable.starts_with("GTEST_TOTAL_SHARDS=") || variable.starts_with("GTEST_SHARD_INDEX=") ||
          variable.starts_with("GTEST_SHARD_STATUS_FILE=")) {
        continue;
      }
      environment.emplace_back(*e);
    }
    std::vector<char*> envp;
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    if (::posix_spawn(&pid_, self.c_str(), &actions, nullptr, argv, envp.data()) != 0) pid_ = -1;
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    out_ = fds[0];
  }
  ~Writer() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
  }

  bool started() const { return pid_ > 0; }

  // The child's next line; nullopt at its end or after a minute of silence.
  std::optional<std::string> nextLine() {
    for (;;) {
      if (const auto end = buffer_.find('\n'); end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return line;
      }
      pollfd fd{out_, POLLIN, 0};
      if (::poll(&fd, 1, 60000) <= 0) return std::nullopt;
      char chunk[512];
      const ssize_t n = ::read(out_, chunk, sizeof chunk);
      if (n <= 0) return std::nullopt;
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }

  // The value of the next line starting with `prefix` (other lines skipped).
  std::optional<std::string> next(const std::string& prefix) {
    while (auto line = nextLine()) {
      if (line->rfind(prefix, 0) == 0) return line->substr(prefix.size());
    }
    return std::nullopt;
  }

  // Kills the child with SIGKILL; true when that is how it ended.
  bool kill() {
    ::kill(pid_, SIGKILL);
    int status = 0;
    const bool killed = ::waitpid(pid_, &status, 0) == pid_ && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    pid_ = -1;
    return killed;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string buffer_;
};

// Waits (a minute at most) until a temporary file of `file` appears.
bool waitForTemporaryFileOf(int inotify, const std::string& file) {
  const std::string prefix = std::filesystem::path(file).filename().string() + ".tmp-";
  for (;;) {
    pollfd fd{inotify, POLLIN, 0};
    if (::poll(&fd, 1, 60000) <= 0) return false;
    bool made = false;
    testing::readInotifyEvents(inotify, [&](const inotify_event& event) {
      if (event.len > 0 && std::string(event.name).rfind(prefix, 0) == 0) made = true;
    });
    if (made) return true;
  }
}

TEST(RecordIDsKill, RecordsCommittedBeforeASigkillMidWriteAreThereAtTheNextLaunch) {
  // Killed while writing the second record, and later ones.
  for (const int killAfter : {1, 4, 9}) {
    SCOPED_TRACE(killAfter);
    Writer writer(killAfter + 40);
    ASSERT_TRUE(writer.started());
    const auto sandbox = writer.next(kSandboxPrefix);
    const auto file = writer.next(kFilePrefix);
    ASSERT_TRUE(sandbox && file);
    Ids committed;
    while (static_cast<int>(committed.size()) < killAfter) {
      const auto id = writer.next(kCommittedPrefix);
      ASSERT_TRUE(id) << "the writer stopped after " << committed.size() << " commits";
      committed.push_back(*id);
    }
    const int inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(inotify, 0);
    ASSERT_GE(::inotify_add_watch(inotify, std::filesystem::path(*file).parent_path().c_str(), IN_CREATE), 0);
    const bool writing = waitForTemporaryFileOf(inotify, *file);
    const bool killed = writer.kill();
    ::close(inotify);
    ASSERT_TRUE(writing);
    ASSERT_TRUE(killed);

    // The list reads whole; it holds every record said to be committed and
    // at most the one whose write was cut.
    const auto stored = PropertyList::readFile(*file);
    ASSERT_TRUE(stored.ok()) << stored.error().description;
    const std::string kept = QKOCRMessageManager::recordIDsFilePath();
    const std::string cut = kept + ".tmp-cut001";
    ASSERT_TRUE(Files::writeAtomically(kept, *Files::read(*file)).ok());
    ASSERT_TRUE(Files::writeAtomically(cut, std::string("half a list")).ok());
    const auto relaunched = QKOCRMessageManager::createForTesting();
    Ids untreated = relaunched->untreatedRecordIDsForTesting();
    EXPECT_TRUE(relaunched->localRecordIDsForTesting().empty());
    if (untreated.size() == committed.size() + 1) {
      EXPECT_EQ(untreated.back(), recordId(killAfter + 1));
      untreated.pop_back();
    }
    EXPECT_EQ(untreated, committed);
    // The cut write's temporary file is gone at the launch.
    EXPECT_FALSE(Files::exists(cut));
    std::error_code ignored;
    std::filesystem::remove_all(*sandbox, ignored);
  }
}

}  // namespace record_ids_kill_test
}  // namespace
}  // namespace kelvo
