/*
 * Checks the Files module on real paths under the sandbox's temporary folder. It covers making,
 * removing, copying, moving and listing folders, reading attributes, the atomic, private and cache
 * writes, sweeping away temporary files left by interrupted writes, and the queued later writes.
 * Helpers build scratch paths, write through writeAtomically, and read text back; a failed read
 * shows its error description, so a failing comparison names the cause. Sandbox tests check that
 * its folders are made on first use, made again after setRoot, and still made when asked for by a
 * static destructor in a separate death-test process. The later-write tests hold the writer thread
 * inside a callback to show exactly what each wait covers.
 */
#include "platform/foundation/Files.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/foundation/Sandbox.h"
#include "platform/foundation/SandboxFiles.h"

namespace kelvo {
namespace {

// The name may hold slashes, so one call can reach several levels below the temporary folder.
std::string scratch(const std::string& name) { return Sandbox::tmpPath() + "/" + name; }

void put(const std::string& path, const std::string& text) {
  // An ASSERT inside a void helper returns only from the helper, so the calling test goes on after
  // a failed write.
  ASSERT_TRUE(Files::writeAtomically(path, text).ok()) << path;
}

std::string contents(const std::string& path) {
  auto text = Files::readText(path);
  // A failed read yields "<description>" instead of text, so an EXPECT_EQ on it shows why the read
  // failed.
  return text ? *text : "<" + text.error().description + ">";
}

TEST(Files, CreateDirectoryMakesMissingParentsAndAcceptsAnExistingFolder) {
  const std::string deep = scratch("one/two/three");
  ASSERT_TRUE(Files::createDirectory(deep).ok());
  EXPECT_TRUE(Files::isDirectory(deep));
  // A second call on the folder that now exists must still succeed.
  EXPECT_TRUE(Files::createDirectory(deep).ok());

  const std::string file = scratch("plain");
  put(file, "x");
  // A plain file in the way makes the call fail, both as the target itself and as a parent; the
  // file's bytes stay as they were.
  EXPECT_FALSE(Files::createDirectory(file).ok());
  EXPECT_FALSE(Files::createDirectory(file + "/below").ok());
  EXPECT_EQ(contents(file), "x");
}

TEST(Files, RemoveDeletesAWholeFolderAndSucceedsWhenNothingIsThere) {
  const std::string folder = scratch("tree");
  // The folders a/b are made on the way, since writeAtomically creates missing parents, as the
  // write test below also shows.
  put(folder + "/a/b/c.txt", "c");
  put(folder + "/d.txt", "d");
  ASSERT_TRUE(Files::remove(folder).ok());
  EXPECT_FALSE(Files::exists(folder));
  // Removing a path that is already gone counts as success.
  EXPECT_TRUE(Files::remove(folder).ok());
}

TEST(Files, CopyAndMoveRefuseAnExistingDestinationAndAMissingSource) {
  struct Row {
    const char* name;
    // A plain function pointer lets copy and move, which share this signature, run through one
    // table.
    Result<void> (*op)(const std::string&, const std::string&);
  };
  const Row rows[] = {{"copy", &Files::copy}, {"move", &Files::move}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string from = scratch(std::string(row.name) + "-from");
    const std::string to = scratch(std::string(row.name) + "-to");
    put(from, "new");
    put(to, "old");
    auto refused = row.op(from, to);
    ASSERT_FALSE(refused.ok());
    // The error code is the errno value, and neither file may change.
    EXPECT_EQ(refused.error().code, EEXIST);
    EXPECT_EQ(contents(to), "old");
    EXPECT_EQ(contents(from), "new");

    // The destination name is unused, so ENOENT can only come from the missing source.
    auto missing = row.op(scratch("absent"), scratch(std::string(row.name) + "-other"));
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().code, ENOENT);
  }
}

TEST(Files, CopyTakesAWholeFolderAndKeepsTheSource) {
  const std::string from = scratch("src");
  put(from + "/a.txt", "alpha");
  put(from + "/sub/b.txt", "beta");
  ASSERT_TRUE(Files::copy(from, scratch("dst")).ok());
  EXPECT_EQ(contents(scratch("dst/a.txt")), "alpha");
  EXPECT_EQ(contents(scratch("dst/sub/b.txt")), "beta");
  // The source is still there after the copy.
  EXPECT_EQ(contents(from + "/sub/b.txt"), "beta");
}

TEST(Files, MoveTakesAFolderAwayFromItsPlace) {
  const std::string from = scratch("before");
  put(from + "/inner/f.txt", "f");
  ASSERT_TRUE(Files::move(from, scratch("after")).ok());
  EXPECT_FALSE(Files::exists(from));
  EXPECT_EQ(contents(scratch("after/inner/f.txt")), "f");
}

TEST(Files, ListRecursiveGoesDepthFirstInPathOrderWithSizesAndTimes) {
  const std::string root = scratch("listing");
  put(root + "/z.txt", "zz");
  put(root + "/a-c.txt", "ac");
  put(root + "/a/b.txt", "bbb");
  put(root + "/a/d/e.bin", std::string(1000, 'e'));
  // A known time with a fraction, to see it is not cut to whole seconds.
  const struct timespec times[2] = {{1500000000, 250000000}, {1500000000, 250000000}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (root + "/a/b.txt").c_str(), times, 0), 0);

  auto listed = Files::listRecursive(root);
  ASSERT_TRUE(listed.ok()) << listed.error().description;
  struct Expected {
    const char* relative;
    bool isDirectory;
    std::uint64_t size;
  };
  // "a-c.txt" sorts before "a/b.txt" as text ('-' < '/'), but the folder's
  // contents come first.
  const Expected expected[] = {
      {"a", true, 0},           {"a/b.txt", false, 3}, {"a/d", true, 0},
      {"a/d/e.bin", false, 1000}, {"a-c.txt", false, 2}, {"z.txt", false, 2},
  };
  // The size is asserted first so that indexing both expected and the listing stays in range
  // below.
  ASSERT_EQ(listed->size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].relative);
    const Files::Entry& e = (*listed)[i];
    EXPECT_EQ(e.relativePath, expected[i].relative);
    EXPECT_EQ(e.path, root + "/" + expected[i].relative);
    EXPECT_EQ(e.isDirectory, expected[i].isDirectory);
    EXPECT_EQ(e.size, expected[i].size);
  }
  // Index 1 is a/b.txt, whose time was set above. Index 5 is z.txt, written during the test and so
  // later than that time.
  EXPECT_DOUBLE_EQ((*listed)[1].modificationDate, 1500000000.25);
  EXPECT_GT((*listed)[5].modificationDate, 1500000000.25);
}

TEST(Files, ListNamesGivesOnlyTheDirectChildrenSorted) {
  const std::string root = scratch("names");
  put(root + "/b", "");
  put(root + "/a/inner", "");
  put(root + "/C", "");
  auto names = Files::listNames(root);
  ASSERT_TRUE(names.ok());
  // Names sort by byte value, so upper-case "C" comes before "a" and "b". "inner", which lies
  // below "a", is not listed.
  EXPECT_EQ(*names, (std::vector<std::string>{"C", "a", "b"}));
  // Listing a plain file fails, and so does listing recursively a folder that does not exist.
  EXPECT_FALSE(Files::listNames(root + "/b").ok());
  EXPECT_FALSE(Files::listRecursive(scratch("no-such-folder")).ok());
}

TEST(Files, AttributesDescribeAFileAndFailForAMissingOne) {
  const std::string file = scratch("attr.txt");
  put(file, "12345");
  auto a = Files::attributes(file);
  ASSERT_TRUE(a.ok());
  EXPECT_EQ(a->size, 5u);
  EXPECT_FALSE(a->isDirectory);
  // Any file written now has a modification time past 1.6e9 seconds.
  EXPECT_GT(a->modificationDate, 1.6e9);

  auto missing = Files::attributes(scratch("nothing"));
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().code, ENOENT);
  // The error description names the path that could not be read.
  EXPECT_NE(missing.error().description.find("nothing"), std::string::npos);
}

// A cache file is written the same way, only without waiting for the disk.
TEST(Files, WriteAtomicallyReplacesTheWholeFileAndLeavesNoTemporaryFile) {
  using Writer = Result<void> (*)(const std::string&, const Bytes&);
  // Captureless lambdas convert to the Writer function pointer, so both kinds of write run through
  // one loop.
  const std::pair<const char*, Writer> writers[] = {
      {"atomic", [](const std::string& path, const Bytes& bytes) { return Files::writeAtomically(path, bytes); }},
      {"cache", [](const std::string& path, const Bytes& bytes) { return Files::writeCacheFile(path, bytes); }},
  };
  for (const auto& [name, write] : writers) {
    SCOPED_TRACE(name);
    // made/here does not exist yet, so the first write must create the parent folders.
    const std::string folder = scratch(std::string(name) + "/made/here");
    const std::string file = folder + "/data.bin";
    const Bytes first(5000, 0xAB);
    ASSERT_TRUE(write(file, first).ok());
    auto read = Files::read(file);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(*read, first);

    const Bytes second = {0, 1, 2};
    // The shorter second write must replace the whole file, leaving none of the first write's 5000
    // bytes.
    ASSERT_TRUE(write(file, second).ok());
    read = Files::read(file);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(*read, second);
    // Only data.bin remains: neither write may leave a temporary file in the folder.
    EXPECT_EQ(*Files::listNames(folder), std::vector<std::string>{"data.bin"});
  }
}

TEST(Files, WriteAtomicallyOverAFolderFailsAndLeavesItAlone) {
  const std::string parent = scratch("parent");
  const std::string folder = parent + "/occupied";
  put(folder + "/keep.txt", "keep");
  auto written = Files::writeAtomically(folder, std::string("replacement"));
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(contents(folder + "/keep.txt"), "keep");
  // No temporary file is left beside the folder either.
  EXPECT_EQ(*Files::listNames(parent), std::vector<std::string>{"occupied"});
}

// A write of bytes the file holds already leaves the file as it stands; any
// other difference (a byte past the first read, the permissions, a link in
// the file's place) still replaces it.
TEST(Files, OnlyAPlainFileHoldingTheSameBytesIsLeftAsItStands) {
  // 40000 bytes long, so the one byte that differs sits far from the start of the file.
  const std::string longText(40000, 'q');
  std::string longOther = longText;
  longOther.back() = 'r';
  struct Row {
    const char* name;
    std::string before;
    unsigned beforeMode;
    bool throughLink;
    std::string written;
    bool privately;
    bool kept;
  };
  const std::vector<Row> rows = {
      {"the same bytes", "same text", 0644, false, "same text", false, true},
      {"the same bytes, privately", "secret", 0600, false, "secret", true, true},
      {"other bytes of the same size", "abcd", 0644, false, "abce", false, false},
      {"a long file differing in its last byte", longText, 0644, false, longOther, false, false},
      {"the same bytes, readable by others", "secret", 0644, false, "secret", true, false},
      {"the same bytes behind a link", "linked", 0644, true, "linked", false, false},
  };
  // n gives each row a folder of its own, so one row's files cannot affect another's.
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string folder = scratch("same/" + std::to_string(++n));
    const std::string file = folder + "/file";
    const std::string target = folder + "/target";
    // In the link row, the bytes go to target, and file then becomes a link to it.
    put(row.throughLink ? target : file, row.before);
    ASSERT_EQ(::chmod((row.throughLink ? target : file).c_str(), row.beforeMode), 0);
    if (row.throughLink) {
      ASSERT_EQ(::symlink(target.c_str(), file.c_str()), 0);
    }
    struct stat before;
    // lstat describes file itself rather than what it links to, so in the link row this records
    // the link's inode.
    ASSERT_EQ(::lstat(file.c_str(), &before), 0);

    const auto written = row.privately ? Files::writePrivately(file, row.written) : Files::writeAtomically(file, row.written);
    ASSERT_TRUE(written.ok());
    struct stat after;
    ASSERT_EQ(::lstat(file.c_str(), &after), 0);
    EXPECT_EQ(contents(file), row.written);
    EXPECT_TRUE(S_ISREG(after.st_mode));
    // Masked to the permission bits: a private write ends at 0600 and others at 0644, even in the
    // row that starts at 0644 and writes privately.
    EXPECT_EQ(after.st_mode & 07777, row.privately ? 0600u : 0644u);
    // The same inode means the file was left as it stood; a different one means another file took
    // its place.
    EXPECT_EQ(after.st_ino == before.st_ino, row.kept);
    if (row.throughLink) {
      // The link was replaced by a plain file, so the target keeps its old bytes.
      EXPECT_EQ(contents(target), row.before);
    }
  }
}

TEST(Files, LeftoverTemporaryFilesOfInterruptedWritesAreRemoved) {
  struct Row {
    const char* name;
    bool removed;
  };
  const std::vector<Row> rows = {
      {"entry.cache.tmp-aZ09xY", true},
      {"Cookies.json.tmp-ABCDEF", true},
      {"entry.cache", false},
      {"entry.cache.tmp-short", false},   // not six characters
      {"entry.cache.tmp-abc-ef", false},  // not mkstemp's letters and digits
      {"notes.tmp-aZ09xY.txt", false},
      {".tmp-aZ09xY", false},             // no file it belonged to
  };
  const std::string folder = scratch("leftovers");
  for (const Row& row : rows) put(folder + "/" + row.name, "x");
  // A folder is never taken for a leftover file.
  ASSERT_TRUE(Files::createDirectory(folder + "/dir.tmp-aZ09xY").ok());

  // Only the first two rows match, so the count is 2; the folder is not counted.
  EXPECT_EQ(Files::removeLeftoverTemporaryFilesIn(folder), 2u);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Files::exists(folder + "/" + row.name), !row.removed);
  }
  EXPECT_TRUE(Files::isDirectory(folder + "/dir.tmp-aZ09xY"));
}

TEST(Files, LeftoversOfOneFileLeaveThoseOfItsNeighbours) {
  const std::string folder = scratch("one");
  put(folder + "/prefs.plist", "kept");
  put(folder + "/prefs.plist.tmp-000001", "half");
  put(folder + "/prefs.plist.bak.tmp-000001", "other");
  // Only the leftovers of prefs.plist itself are removed; the leftover of prefs.plist.bak and the
  // file itself stay.
  EXPECT_EQ(Files::removeLeftoverTemporaryFiles(folder + "/prefs.plist"), 1u);
  EXPECT_EQ(contents(folder + "/prefs.plist"), "kept");
  EXPECT_FALSE(Files::exists(folder + "/prefs.plist.tmp-000001"));
  EXPECT_TRUE(Files::exists(folder + "/prefs.plist.bak.tmp-000001"));
}

TEST(Files, TheSweepLeavesATemporaryFileAnotherWriterStillHoldsLocked) {
  const std::string folder = scratch("live");
  const std::string live = folder + "/store.json.tmp-aZ09xY";
  const std::string dead = folder + "/store.json.tmp-000001";
  put(live, "half written");
  put(dead, "cut short");
  // Another host's write in progress: its own open of the file, locked.
  const int writer = ::open(live.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(::flock(writer, LOCK_EX), 0);

  // Only dead is removed: live is still locked, so it is left in place.
  EXPECT_EQ(Files::removeLeftoverTemporaryFilesBelow(folder), 1u);
  EXPECT_EQ(contents(live), "half written");
  EXPECT_FALSE(Files::exists(dead));
  // Once the writer is gone (a crash drops its lock too) it is a leftover.
  ::close(writer);
  // With the lock gone, the same file now counts as a leftover.
  EXPECT_EQ(Files::removeLeftoverTemporaryFilesIn(folder), 1u);
  EXPECT_FALSE(Files::exists(live));
}

TEST(Files, WritesRacingAnotherLaunchsSweepAllLand) {
  const std::string folder = scratch("racing");
  const std::string path = folder + "/settings.json";
  // 256 KiB per write keeps each write's temporary file around long enough for sweeps to overlap
  // it.
  const std::string big(256 * 1024, 'k');
  std::atomic<bool> writing{true};
  std::thread sweeper([&] {
    while (writing) Files::removeLeftoverTemporaryFilesIn(folder);
  });
  int failed = 0;
  for (int i = 0; i < 200; ++i) {
    const std::string text = std::to_string(i) + big;
    // Each text begins with its index, so the last write leaves text beginning with "199".
    if (auto written = Files::writeAtomically(path, text); !written) {
      ADD_FAILURE() << "write " << i << ": " << written.error().description;
      // The loop stops after three failures to keep the log short.
      if (++failed == 3) break;
    }
  }
  writing = false;
  sweeper.join();
  EXPECT_EQ(contents(path).substr(0, 3), "199");
}

TEST(Files, ReadFailsForAMissingFileAndForAFolder) {
  auto missing = Files::read(scratch("missing.bin"));
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().code, ENOENT);
  auto folder = Files::read(Sandbox::tmpPath());
  ASSERT_FALSE(folder.ok());
  // Reading the folder fails with EISDIR, not with ENOENT.
  EXPECT_EQ(folder.error().code, EISDIR);
}

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The sandbox's folders are made at their first use; a root set again (a
// test's fresh sandbox in the same place) gets them made again.
TEST(Sandbox, FoldersAreMadeOnFirstUseAndAgainForARootSetAgain) {
  const std::string root = Sandbox::root();
  const std::string documents = Sandbox::documentsPath();
  EXPECT_EQ(documents, root + "/Documents");
  EXPECT_TRUE(std::filesystem::is_directory(documents));
  // The folder is deleted behind the sandbox's back; calling setRoot with the same root must make
  // the sandbox create it again at the next request.
  std::filesystem::remove_all(documents);
  Sandbox::setRoot(root);
  EXPECT_EQ(Sandbox::documentsPath(), documents);
  EXPECT_TRUE(std::filesystem::is_directory(documents));
}

// A screen a static holds may ask for a folder as it goes, after main has
// returned and the library's own statics are being destroyed. Only the
// process of the test below asks, and it removes its sandbox after.
bool askForAFolderAtExit = false;
// A static object whose destructor runs as the process exits, acting only in the death test's
// child. It asks for the caches folder, records whether that folder exists, removes the child's
// whole sandbox, then exits with code 3 if the folder was missing. _Exit skips any destructors
// still pending, so the parent sees 3 instead of 0.
struct FolderAskedForAtExit {
  ~FolderAskedForAtExit() {
    if (!askForAFolderAtExit) return;
    const std::string caches = Sandbox::cachesPath();
    const bool made = std::filesystem::is_directory(caches);
    std::error_code ignored;
    std::filesystem::remove_all(Sandbox::root(), ignored);
    if (!made) std::_Exit(3);
  }
} folderAskedForAtExit;

// Looked at in a process of its own (a fresh start of this program that
// runs only the block): there the object above is made before the sandbox
// first records a folder, so it goes after those records do.
TEST(SandboxDeathTest, AFolderAskedForAfterMainReturnedIsStillMade) {
  // The threadsafe style makes the child a fresh run of the program rather than a fork that
  // already has its statics made.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        askForAFolderAtExit = true;
        (void)Sandbox::cachesPath();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

// Writes handed to the sandbox's writer: each path ends with the last bytes
// handed over for it, a private one readable by its owner alone, and a
// reader that waited sees them (a cached reply's among them).
TEST(Files, LaterWritesEndWithTheLastBytesOfEachPath) {
  const std::string shared = scratch("later/shared.json");
  const std::string secret = scratch("later/private/secret.json");
  const std::string cached = scratch("later/cache/reply.json");
  // The folder is removed first so that files from an earlier run cannot pass the checks.
  ASSERT_TRUE(Files::remove(scratch("later")).ok());
  for (int i = 0; i < 50; ++i) {
    Files::writeLater(shared, bytesOf("shared " + std::to_string(i)));
    // The true argument asks for a private write, which is checked as 0600 below.
    Files::writeLater(secret, bytesOf("secret " + std::to_string(i)), true);
    Files::writeCacheFileLater(cached, bytesOf("cached " + std::to_string(i)));
  }
  // This waits on one path first; waitForLaterWrites below then waits on all of them.
  Files::waitForLaterWrite(cached);
  // Of the 50 writes queued for each path, only the last one's bytes are checked.
  EXPECT_EQ(contents(cached), "cached 49");
  Files::waitForLaterWrites();
  EXPECT_EQ(contents(shared), "shared 49");
  EXPECT_EQ(contents(secret), "secret 49");
  struct stat mode;
  ASSERT_EQ(::stat(secret.c_str(), &mode), 0);
  EXPECT_EQ(mode.st_mode & 07777, 0600u);
  ASSERT_EQ(::stat(shared.c_str(), &mode), 0);
  EXPECT_EQ(mode.st_mode & 07777, 0644u);
}

TEST(Files, AFailedLaterWriteReportsItsErrorAndTheNextOnesAreStillMade) {
  const std::string blocker = scratch("later-blocker");
  put(blocker, "a file where a folder should be");
  std::atomic<int> code{0};
  // blocker is a file, so the folder inside it cannot be made and the write fails with ENOTDIR.
  // code is atomic because the callback may run on another thread.
  Files::writeLater(blocker + "/inside.json", bytesOf("lost"), false, [&](const Error& error) { code = error.code; });
  const std::string after = scratch("later-after.json");
  // Queued after the failing write, this one must still be made.
  Files::writeLater(after, bytesOf("kept"));
  Files::waitForLaterWrites();
  EXPECT_EQ(code.load(), ENOTDIR);
  EXPECT_EQ(contents(after), "kept");
}

// A store that opens waits for its own file's write only: with the writer
// held on another file, a file with nothing handed over opens at once, and
// one with a write handed over opens after it is made.
TEST(Files, AStoreWaitsOnlyForTheWriteOfItsOwnFile) {
  const std::string blocker = scratch("held-blocker");
  put(blocker, "a file where a folder should be");
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::promise<void> holding;
  // The callback signals holding and then blocks until release, keeping the writer busy. released
  // is captured as a copy, so the callback holds its own handle.
  Files::writeLater(blocker + "/inside.json", bytesOf("lost"), false, [&, released](const Error&) {
    holding.set_value();
    released.wait();
  });
  // Waiting here ensures the writer is inside the callback before the steps below run.
  holding.get_future().wait();

  const std::string own = scratch("held-own.json");
  // own is removed so that nothing from an earlier run is already there.
  ASSERT_TRUE(Files::remove(own).ok());
  // Nothing has been handed over for own, so this wait must return even though the writer is held;
  // the 30 seconds bound a hang.
  auto untouched = std::async(std::launch::async, [&] { Files::waitForLaterWrite(own); });
  EXPECT_EQ(untouched.wait_for(std::chrono::seconds(30)), std::future_status::ready);

  // This write queues behind the held one, so the wait below cannot end before the release.
  Files::writeLater(own, bytesOf("mine"));
  auto handedOver = std::async(std::launch::async, [&] {
    Files::waitForLaterWrite(own);
    return contents(own);
  });
  // Releasing the writer lets the queued write land, after which the waiting task reads "mine".
  release.set_value();
  EXPECT_EQ(handedOver.get(), "mine");
}

}  // namespace
}  // namespace kelvo
