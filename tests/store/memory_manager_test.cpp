/*
 * Checks the allocator that hands out blocks and nodes as integer handles, with the page in the
 * upper 16 bits and the offset or slot in the lower 16. Storage comes from a paged pool in memory,
 * from a swap file seen through a few buffers, or from a budgeted heap. Tests allocate and
 * release, then compare the free counts and free lists and call Check, where an empty string means
 * the structures agree. A release must be given the size that was asked for. A refused request
 * returns 0 and raises the out-of-memory flag in the shared ErrorState, which tests clear before
 * going on.
 */
#include "store/memory_manager.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "store/cleanup_registry.h"

namespace planix {
namespace {

namespace fs = std::filesystem;

// The single free piece of a fresh page starts at offset 4. PoolTotal counts all 16383 bytes of a
// page, so PoolFree is always somewhat larger than what can really be handed out.
constexpr uint32_t kEmsFresh = 16368;  // (16383 - 12) rounded down to 4
constexpr uint32_t kSwapFresh = 4084;  // (4096 - 12) rounded down to 4

// Owns a fresh directory and deletes it with its contents. Declare it before the MemoryManager
// that uses it, so that the manager is destroyed first and can still remove its own file.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "planix-store-XXXXXX").string();
    // mkdtemp overwrites the X characters in place, so it needs a writable buffer with a
    // terminating zero.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    path_ = mkdtemp(buffer.data());
  }
  ~TempDir() { fs::remove_all(path_); }
  const std::string& path() const { return path_; }
  std::string file(const char* name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// The default pool has 499 pages. A pool of a few pages lets a test fill a page or reach the
// free-space floor in a few requests.
PoolOptions Ems(int pages) {
  PoolOptions o;
  o.ems_pages = pages;
  return o;
}

TEST(Pool, FreshPageAndFirstBlocksComeFromTheEnd) {
  ErrorState errors;
  MemoryManager mm(errors);
  EXPECT_EQ(mm.pool_mode(), PoolMode::kEms);
  EXPECT_EQ(mm.page_count(), 499);
  EXPECT_EQ(mm.PoolTotal(), 499u * 16383u);
  EXPECT_EQ(mm.PoolFree(), mm.PoolTotal());
  EXPECT_EQ(mm.FreeList(0), (std::vector<std::pair<uint32_t, uint32_t>>{{4, kEmsFresh}}));

  BlockHandle a = mm.AllocateBlock(10);  // rounded to 12
  // The free piece ends at 4 + 16368 = 16372, so the block starts at 16360. Taking blocks from the
  // end means the piece keeps its start and just gets shorter.
  EXPECT_EQ(a, 4 + kEmsFresh - 12);
  BlockHandle b = mm.AllocateBlock(8);
  EXPECT_EQ(b, a - 8);
  EXPECT_EQ(mm.PoolFree(), mm.PoolTotal() - 20);
  EXPECT_EQ(mm.FreeList(0), (std::vector<std::pair<uint32_t, uint32_t>>{{4, kEmsFresh - 20}}));
  EXPECT_EQ(mm.Check(), "");
}

TEST(Pool, SizesRoundUpToFourBytes) {
  const std::pair<uint32_t, uint32_t> cases[] = {{1, 4}, {4, 4}, {5, 8}, {13, 16}, {585, 588}};
  for (auto [asked, charged] : cases) {
    SCOPED_TRACE(asked);
    ErrorState errors;
    MemoryManager mm(errors, Ems(2));
    BlockHandle h = mm.AllocateBlock(asked);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(mm.PoolTotal() - mm.PoolFree(), charged);
    // The release rounds the asked size in the same way as the allocation did; otherwise the free
    // count would not return to the total.
    mm.ReleaseBlock(h, asked);
    EXPECT_EQ(mm.PoolFree(), mm.PoolTotal());
    EXPECT_EQ(mm.Check(), "");
  }
}

// The blocks are carved downwards, so c lies lowest, next to the large free piece, and a lies
// highest.
TEST(Pool, ReleasingNeighboursMergesThem) {
  ErrorState errors;
  MemoryManager mm(errors, Ems(1));
  BlockHandle a = mm.AllocateBlock(100);
  BlockHandle b = mm.AllocateBlock(100);
  BlockHandle c = mm.AllocateBlock(100);
  ASSERT_EQ(b + 100, a);
  ASSERT_EQ(c + 100, b);
  mm.ReleaseBlock(a, 100);
  mm.ReleaseBlock(c, 100);
  // c has merged with the piece below it, giving 16068 + 100 bytes, while a stays separate because
  // b lies between. On page 0 a handle equals its offset, which is why a can stand in the list.
  EXPECT_EQ(mm.FreeList(0),
            (std::vector<std::pair<uint32_t, uint32_t>>{{4, kEmsFresh - 300 + 100}, {a, 100}}));
  mm.ReleaseBlock(b, 100);  // joins both sides: the page is whole again
  EXPECT_EQ(mm.FreeList(0), (std::vector<std::pair<uint32_t, uint32_t>>{{4, kEmsFresh}}));
  EXPECT_EQ(mm.Check(), "");
}

// Each page's search resumes at a roving position instead of the start of the free list, so the
// order of the requests below decides which hole serves them.
TEST(Pool, ExactFitIsUnlinkedAndTheRoverMovesOn) {
  ErrorState errors;
  MemoryManager mm(errors, Ems(4));  // page 0 can be filled without nearing the floor
  BlockHandle a = mm.AllocateBlock(40);
  BlockHandle b = mm.AllocateBlock(40);
  BlockHandle c = mm.AllocateBlock(40);
  ASSERT_NE(mm.AllocateBlock(kEmsFresh - 120), 0u);  // exactly the rest: unlinked
  EXPECT_TRUE(mm.FreeList(0).empty());
  mm.ReleaseBlock(b, 40);
  EXPECT_EQ(mm.AllocateBlock(40), b);  // exact fit again
  EXPECT_TRUE(mm.FreeList(0).empty());
  // c lies at 16252 and a at 16332, with the 40 bytes of b still in use between them.
  mm.ReleaseBlock(c, 40);
  mm.ReleaseBlock(a, 40);                  // two holes that do not touch
  EXPECT_EQ(mm.AllocateBlock(36), c + 4);  // first fit, from the end of the hole
  EXPECT_EQ(mm.AllocateBlock(8), a + 32);  // c's remnant is too small; the rover stops at it
  EXPECT_EQ(mm.AllocateBlock(4), a + 28);  // the search starts after the rover, not at c
  EXPECT_EQ(mm.Check(), "");
}

TEST(Pool, RefusesAtOrBelowNineThousandFreeBytes) {
  ErrorState errors;
  MemoryManager mm(errors, Ems(4));  // 65532 bytes: 9000 free is reachable
  ASSERT_NE(mm.AllocateBlock(kEmsFresh), 0u);
  ASSERT_NE(mm.AllocateBlock(kEmsFresh), 0u);
  ASSERT_NE(mm.AllocateBlock(kEmsFresh), 0u);
  // Three full pages take 49104 of the 65532 bytes, so this asks for 7424 and leaves 9004. It fits
  // on the last page.
  ASSERT_NE(mm.AllocateBlock(65532 - 3 * kEmsFresh - 9004), 0u);
  EXPECT_EQ(mm.PoolFree(), 9004u);
  // The floor is tested before the request is charged: 9004 is above 9000, so these 4 bytes are
  // granted and free space lands exactly on the limit, where the next request is refused.
  EXPECT_NE(mm.AllocateBlock(4), 0u);
  EXPECT_EQ(mm.PoolFree(), 9000u);
  EXPECT_FALSE(errors.out_of_memory());
  EXPECT_EQ(mm.AllocateBlock(4), 0u);
  EXPECT_TRUE(errors.out_of_memory());
  EXPECT_TRUE(mm.MemoryShort());
  EXPECT_EQ(mm.Check(), "");
}

// The search begins at the current page and moves forward, so room freed on an earlier page is not
// used until the later pages have been tried.
TEST(Pool, WrapsToEarlierPagesAndStaysOnTheOneThatHadRoom) {
  ErrorState errors;
  MemoryManager mm(errors, Ems(3));
  BlockHandle p0 = mm.AllocateBlock(kEmsFresh);
  BlockHandle p1 = mm.AllocateBlock(kEmsFresh);
  EXPECT_EQ(p0 >> 16, 0u);
  EXPECT_EQ(p1 >> 16, 1u);
  mm.ReleaseBlock(p0, kEmsFresh);
  BlockHandle next = mm.AllocateBlock(16);  // page 1 is full: page 2 comes next
  EXPECT_EQ(next >> 16, 2u);
  // Page 2 has 16368 - 16 = 16352 bytes left, too few for this request, and page 1 is full.
  BlockHandle big = mm.AllocateBlock(kEmsFresh);  // only page 0 can hold it: wraps
  EXPECT_EQ(big >> 16, 0u);
  EXPECT_EQ(mm.Check(), "");
}

TEST(Pool, RandomTrafficNeverOverlapsOrLeaks) {
  ErrorState errors;
  MemoryManager mm(errors, Ems(6));
  // The fixed seed repeats the same traffic on each run, so a failing step can be reproduced.
  std::mt19937 rng(3);
  // Each live block is filled with one byte value, which is compared before release. Two blocks
  // that overlap would show up as a changed byte.
  struct Live {
    BlockHandle handle;
    uint32_t size;
    uint8_t fill;
  };
  std::vector<Live> live;
  for (int step = 0; step < 20000; ++step) {
    // Allocations are slightly favoured, so the live set grows until the pool refuses.
    if (live.empty() || rng() % 100 < 55) {
      uint32_t size = 1 + rng() % (rng() % 10 == 0 ? 3000 : 60);
      BlockHandle h = mm.AllocateBlock(size);
      // A refusal is expected once free space reaches the floor. The flag is cleared so that it
      // does not carry over into later steps.
      if (h == 0) {
        errors.Clear();
        continue;
      }
      uint8_t fill = static_cast<uint8_t>(rng());
      std::memset(mm.WritableAddress(h), fill, size);
      live.push_back({h, size, fill});
    } else {
      size_t i = rng() % live.size();
      const uint8_t* p = mm.Address(live[i].handle);
      for (uint32_t k = 0; k < live[i].size; ++k) {
        ASSERT_EQ(p[k], live[i].fill) << "block overwritten";
      }
      mm.ReleaseBlock(live[i].handle, live[i].size);
      // The last entry fills the gap, which avoids shifting the vector; order does not matter
      // here.
      live[i] = live.back();
      live.pop_back();
    }
    if (step % 500 == 0) {
      ASSERT_EQ(mm.Check(), "") << "step " << step;
    }
  }
  // With all blocks returned, any byte charged but not given back leaves PoolFree short of the
  // total.
  for (const Live& l : live) mm.ReleaseBlock(l.handle, l.size);
  EXPECT_EQ(mm.PoolFree(), mm.PoolTotal());
  EXPECT_EQ(mm.Check(), "");
}

// Slots count from 1 to 64, which keeps 0 free to mean failure. The first node of the second page
// is therefore 0x10001.
TEST(NodePages, SixtyFourSlotsPerPage) {
  ErrorState errors;
  MemoryManager mm(errors);
  uint32_t before = mm.PoolFree();
  for (int i = 1; i <= 64; ++i) ASSERT_EQ(mm.AllocateNode(), static_cast<NodeHandle>(i));
  EXPECT_EQ(mm.PoolTotal() - before, 0u);
  // The 64 nodes share one block of 585 bytes, charged as 588 after rounding.
  EXPECT_EQ(before - mm.PoolFree(), 588u);  // one backing block
  EXPECT_EQ(mm.AllocateNode(), 0x10001u);
  EXPECT_EQ(mm.nodes_in_use(), 65);
  mm.ReleaseNode(5);
  EXPECT_EQ(mm.AllocateNode(), 0x10002u);  // the current page is tried first
  EXPECT_EQ(mm.Check(), "");
  // The reset also returns the backing blocks to the pool. Numbering starts over at 1, so node
  // handles from before the reset must not be used again.
  mm.ResetNodePages();
  EXPECT_EQ(mm.nodes_in_use(), 0);
  EXPECT_EQ(mm.PoolFree(), mm.PoolTotal());
  EXPECT_EQ(mm.AllocateNode(), 1u);
}

TEST(NodePages, ExhaustionSetsTheFlag) {
  ErrorState errors;
  MemoryManager mm(errors);
  for (int i = 0; i < MemoryManager::kNodePages * MemoryManager::kSlotsPerNodePage; ++i) {
    ASSERT_NE(mm.AllocateNode(), 0u) << i;
  }
  // Using the last slot does not set the flag; the first request that finds no slot does.
  EXPECT_FALSE(mm.node_pages_exhausted());
  EXPECT_EQ(mm.AllocateNode(), 0u);
  EXPECT_TRUE(mm.node_pages_exhausted());
  EXPECT_TRUE(errors.out_of_memory());
  EXPECT_EQ(mm.Check(), "");
}

TEST(NoPool, RecordsComeFromTheHeapWhileMoreThan8000BytesAreFree) {
  ErrorState errors;
  PoolOptions o;
  o.refuse_ems = true;
  // The node cache takes 21 x 585 = 12285 bytes when the manager is built. A request for 10 bytes
  // is charged 12, which brings 8012 down to exactly 8000, and that no longer counts as more than
  // 8000.
  o.heap_budget = 21 * 585 + 8012;  // the node cache plus 8012 free
  MemoryManager mm(errors, o);
  EXPECT_FALSE(mm.has_pool());
  EXPECT_EQ(mm.HeapFree(), 8012u);
  BlockHandle h = mm.AllocateBlock(10);
  ASSERT_NE(h, 0u);
  // The tag bit marks the handle as a heap block, so a release can return it to the heap instead
  // of a pool page.
  EXPECT_TRUE(h & MemoryManager::kHeapHandleTag);
  EXPECT_EQ(mm.HeapFree(), 8000u);
  std::memset(mm.WritableAddress(h), 7, 10);
  EXPECT_EQ(mm.AllocateBlock(10), 0u);
  EXPECT_TRUE(errors.out_of_memory());
  mm.ReleaseBlock(h, 10);
  EXPECT_EQ(mm.HeapFree(), 8012u);
}

TEST(Heap, FailedRequestNamesItsSize) {
  ErrorState errors;
  PoolOptions o;
  o.heap_budget = 20000;
  MemoryManager mm(errors, o);
  // 20000 - 12285 leaves 7715 bytes free, so the refused request is for 7716, and that number
  // appears in the message.
  EXPECT_FALSE(mm.ChargeHeap(mm.HeapFree() + 1));
  EXPECT_TRUE(errors.error());
  EXPECT_TRUE(errors.out_of_memory());
  EXPECT_EQ(errors.message(), "Out of Memory " + std::to_string(20000 - 21 * 585 + 1));
}

TEST(Heap, HeapOrPoolSwitchesAt8000) {
  ErrorState errors;
  PoolOptions o;
  o.heap_budget = 21 * 585 + 8400;
  MemoryManager mm(errors, o);
  BlockHandle first = mm.AllocateHeapOrPool(400);
  EXPECT_TRUE(first & MemoryManager::kHeapHandleTag);
  BlockHandle second = mm.AllocateHeapOrPool(400);  // 8000 left: no longer "more than"
  ASSERT_NE(second, 0u);
  EXPECT_FALSE(second & MemoryManager::kHeapHandleTag);
  // Both blocks go through the same release call, and each must be credited to the source it came
  // from: the heap gets its 400 bytes back and the pool becomes whole.
  mm.ReleaseBlock(first, 400);
  mm.ReleaseBlock(second, 400);
  EXPECT_EQ(mm.PoolFree(), mm.PoolTotal());
  EXPECT_EQ(mm.HeapFree(), 8400u);
}

TEST(FaultInjection, TheNthRequestFailsAndChangesNothing) {
  ErrorState errors;
  MemoryManager mm(errors);
  // Two requests are granted and the following ones fail until -1 switches this off. Block, node
  // and heap requests are all affected.
  mm.FailAllocationsAfter(2);
  EXPECT_NE(mm.AllocateBlock(8), 0u);
  EXPECT_EQ(mm.AllocateNode(), 0u);  // a new node page: its backing block is the 3rd request
  // The new node page could not be completed, so no slot may remain counted as used.
  EXPECT_EQ(mm.nodes_in_use(), 0);
  errors.Clear();
  uint32_t free_before = mm.PoolFree();
  uint32_t heap_before = mm.HeapFree();
  EXPECT_EQ(mm.AllocateBlock(8), 0u);
  EXPECT_EQ(mm.AllocateNode(), 0u);
  EXPECT_FALSE(mm.ChargeHeap(8));
  EXPECT_TRUE(errors.out_of_memory());
  // A refused request must not leave a partial charge on either the pool or the heap.
  EXPECT_EQ(mm.PoolFree(), free_before);
  EXPECT_EQ(mm.HeapFree(), heap_before);
  EXPECT_EQ(mm.Check(), "");
  mm.FailAllocationsAfter(-1);
  EXPECT_NE(mm.AllocateBlock(8), 0u);
}

// --- Swap file ---------------------------------------------------------------------

PoolOptions Swap(const TempDir& dir, int pages = 20, int buffers = 7) {
  // The directory belongs to the test, so its swap file cannot meet one from another test. The
  // default setting of 7 gives 8 buffers.
  PoolOptions o;
  o.swap_file = true;
  o.swap_dir = dir.path();
  o.swap_pages = pages;
  o.buffer_pages = buffers;
  return o;
}

TEST(SwapFile, CreatedPrivateAndRemovedAtExit) {
  TempDir dir;
  std::string path = dir.file("p.tmp");
  {
    // The inner scope ends the manager's life before the final check, since its destructor is what
    // removes the file.
    ErrorState errors;
    MemoryManager mm(errors, Swap(dir));
    ASSERT_EQ(mm.pool_mode(), PoolMode::kSwapFile) << mm.swap_error();
    EXPECT_EQ(mm.page_size(), 4096u);
    EXPECT_EQ(mm.PoolTotal(), 20u * 4096u);
    struct stat st;
    // lstat reports on the name itself, so a symbolic link there would fail the regular-file
    // check.
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The pool counts 20 pages, but the file starts at 32768 bytes; it does not take its full size
    // at creation.
    EXPECT_EQ(st.st_size, 8 * 4096);  // the 8 buffers' fresh pages
    EXPECT_EQ(mm.swap_buffers().size(), 8u);
  }
  EXPECT_FALSE(fs::exists(path));
}

TEST(SwapFile, BufferCountFollowsTheOption) {
  TempDir dir;
  // The results fit one buffer more than the setting, with the setting held between 7 and 40: 3
  // gives 7 + 1 and 99 gives 40 + 1. Zero selects a default of 14 buffers. The pool of 100 pages
  // is larger than the highest count.
  const std::pair<int, size_t> cases[] = {{0, 14}, {3, 8}, {20, 21}, {99, 41}};
  for (auto [setting, buffers] : cases) {
    SCOPED_TRACE(setting);
    ErrorState errors;
    MemoryManager mm(errors, Swap(dir, 100, setting));
    ASSERT_EQ(mm.pool_mode(), PoolMode::kSwapFile);
    EXPECT_EQ(mm.swap_buffers().size(), buffers);
  }
}

// The swap file must be newly created. If the name is taken, by a link or by a plain file, the
// manager runs without a pool, records an error and leaves the existing entry untouched.
TEST(SwapFile, NeverTruncatesOrFollowsAnExistingName) {
  TempDir dir;
  std::string path = dir.file("p.tmp");
  std::string target = dir.file("precious");
  {
    FILE* f = fopen(target.c_str(), "w");
    fputs("keep me", f);
    fclose(f);
  }
  ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0);
  ErrorState errors;
  {
    MemoryManager mm(errors, Swap(dir));
    EXPECT_EQ(mm.pool_mode(), PoolMode::kNone);
    EXPECT_FALSE(mm.swap_error().empty());
  }
  EXPECT_EQ(fs::file_size(target), 7u);
  EXPECT_TRUE(fs::is_symlink(path));  // not ours: left alone at exit
  // This deletes the link and not its target, which the next line still needs as the source of the
  // copy.
  fs::remove(path);
  fs::copy_file(target, path);  // a plain file of that name is not truncated either
  {
    MemoryManager mm(errors, Swap(dir));
    EXPECT_EQ(mm.pool_mode(), PoolMode::kNone);
  }
  EXPECT_EQ(fs::file_size(path), 7u);
}

TEST(SwapFile, FatalSignalCleanupRemovesTheFile) {
  TempDir dir;
  // Declared before the manager, which holds a pointer to it, so that it is destroyed after the
  // manager.
  CleanupRegistry registry;
  PoolOptions o = Swap(dir);
  o.cleanup = &registry;
  ErrorState errors;
  MemoryManager mm(errors, o);
  ASSERT_TRUE(fs::exists(dir.file("p.tmp")));
  // The manager is still alive here, so its destructor later runs with the file already gone.
  registry.RemoveAllFromSignal();  // what the shell's signal handler calls
  EXPECT_FALSE(fs::exists(dir.file("p.tmp")));
}

// Fills page after page with one block each (a swap page holds one block of
// 4084 bytes) so that each handle stands for its own page.
std::vector<BlockHandle> OneBlockPerPage(MemoryManager& mm, int pages) {
  std::vector<BlockHandle> blocks;
  for (int i = 0; i < pages; ++i) {
    BlockHandle h = mm.AllocateBlock(kSwapFresh);
    // Holds only for a manager from which nothing has been allocated yet, since each block must
    // open the next page in order.
    EXPECT_EQ(h >> 16, static_cast<uint32_t>(i));
    blocks.push_back(h);
  }
  return blocks;
}

// Reads a page straight from disk, past the manager's buffers, to show what was really written.
// Page n starts at byte n x 4096.
std::vector<uint8_t> FileRecord(const std::string& path, int page) {
  std::vector<uint8_t> bytes(4096);
  int fd = open(path.c_str(), O_RDONLY);
  EXPECT_EQ(pread(fd, bytes.data(), 4096, static_cast<off_t>(page) * 4096), 4096);
  close(fd);
  return bytes;
}

TEST(SwapFile, LeastRecentlyUsedPageIsWrittenBackAndReadAgain) {
  TempDir dir;
  ErrorState errors;
  MemoryManager mm(errors, Swap(dir, 20, 7));  // 8 buffers
  std::vector<BlockHandle> blocks = OneBlockPerPage(mm, 9);
  // The pointer leads into a buffer and must be used at once: the eight touches below give all
  // eight buffers to other pages.
  uint8_t* p0 = mm.WritableAddress(blocks[0]);
  std::memcpy(p0, "marker", 6);
  uint64_t writes = mm.stats().swap_writes;
  for (int i = 1; i <= 8; ++i) mm.Address(blocks[i]);  // 8 other pages: page 0 leaves
  // The list runs from most to least recently used. After pages 1 to 8 are touched in turn, page 1
  // is the oldest.
  EXPECT_EQ(mm.swap_buffers().back(), 1);
  EXPECT_GT(mm.stats().swap_writes, writes);
  std::vector<uint8_t> record = FileRecord(mm.swap_path(), 0);
  // The lower 16 bits of the handle are the block's offset within its page, and so also within the
  // page's record in the file.
  EXPECT_EQ(std::memcmp(record.data() + (blocks[0] & 0xFFFF), "marker", 6), 0);
  uint64_t reads = mm.stats().swap_reads;
  EXPECT_EQ(std::memcmp(mm.Address(blocks[0]), "marker", 6), 0);
  // Exactly one read shows that page 0 had really left the buffers and that only it was fetched.
  EXPECT_EQ(mm.stats().swap_reads, reads + 1);
  EXPECT_EQ(mm.stats().swap_mismatches, 0u);
  EXPECT_EQ(mm.stats().swap_io_errors, 0u);
  EXPECT_EQ(mm.Check(), "");
}

TEST(SwapFile, WriteEconomySkipsPagesOnlyRead) {
  TempDir dir;
  ErrorState errors;
  PoolOptions o = Swap(dir, 20, 7);
  o.write_economy = true;
  MemoryManager mm(errors, o);
  mm.BeforeCommand();
  std::vector<BlockHandle> blocks = OneBlockPerPage(mm, 12);
  mm.AfterCommand();
  // Bring every page in once more so that all are clean in the file.
  for (BlockHandle h : blocks) mm.Address(h);
  // Twelve pages pass through eight buffers in a fixed order, so with the least recently used page
  // leaving first, each touch finds its page absent and pushes another one out.
  for (BlockHandle h : blocks) mm.Address(h);
  uint64_t writes = mm.stats().swap_writes;
  // Pages are still being replaced in this pass, so an unchanged write count means that unmodified
  // pages are dropped without being written.
  for (BlockHandle h : blocks) mm.Address(h);  // display-only touches
  EXPECT_EQ(mm.stats().swap_writes, writes);
  // A write between the hooks (a macro command) still reaches the file.
  std::memcpy(mm.WritableAddress(blocks[0]), "late", 4);
  // Eleven other pages are enough to push page 0 out. It alone was modified, so the count rises by
  // exactly one.
  for (size_t i = 1; i < blocks.size(); ++i) mm.Address(blocks[i]);
  EXPECT_EQ(mm.stats().swap_writes, writes + 1);
  std::vector<uint8_t> record = FileRecord(mm.swap_path(), 0);
  EXPECT_EQ(std::memcmp(record.data() + (blocks[0] & 0xFFFF), "late", 4), 0);
  mm.Address(blocks[0]);
  EXPECT_EQ(mm.stats().swap_mismatches, 0u);
}

TEST(SwapFile, NodePagesAndRandomTrafficStayInStepWithTheFile) {
  TempDir dir;
  ErrorState errors;
  MemoryManager mm(errors, Swap(dir, 60, 7));
  std::mt19937 rng(5);
  std::vector<std::pair<BlockHandle, uint32_t>> live;
  for (int step = 0; step < 4000; ++step) {
    int what = static_cast<int>(rng() % 10);
    if (what < 2) {
      NodeHandle n = mm.AllocateNode();
      // Writing into the node marks its page as changed, so node pages take part in the write-back
      // as well as block pages.
      if (n != 0) mm.WritableNodeAddress(n)[0] = static_cast<uint8_t>(step);
    } else if (what < 7 || live.empty()) {
      uint32_t size = 4 + rng() % 700;
      BlockHandle h = mm.AllocateBlock(size);
      if (h == 0) {
        errors.Clear();
        continue;
      }
      std::memset(mm.WritableAddress(h), step & 0xFF, size);
      live.emplace_back(h, size);
    } else {
      size_t i = rng() % live.size();
      mm.ReleaseBlock(live[i].first, live[i].second);
      live[i] = live.back();
      live.pop_back();
    }
  }
  // Guards the test itself: without any reads from the file, the mismatch count below would prove
  // nothing.
  EXPECT_GT(mm.stats().swap_reads, 0u);
  EXPECT_EQ(mm.stats().swap_mismatches, 0u);
  EXPECT_EQ(mm.Check(), "");
}

}  // namespace
}  // namespace planix
