// The worksheet's memory: a budgeted conventional heap, a page pool (emulated
// expanded memory, or pages mirrored to the swap file "p.tmp") from which
// variable-size blocks are carved, and the node pages of the cell store.
//
// All pool pages live in one in-memory arena, so an address stays valid
// memory for the life of the manager; callers still re-derive addresses from
// handles after anything that may allocate, as the handle contract says, and
// write only through the Writable* forms (the swap mirror depends on it).
//
// BlockHandle (32 bits), pool block: page number << 16 | byte offset within
//   the page. Offset 0 of every page is its free-list head, so 0 is never a
//   block and serves as the null handle.
// BlockHandle, heap block: kHeapHandleTag | slot number. Without a pool every
//   block is a heap block; with one, only AllocateHeapOrPool() makes them.
//
// Pool page layout: a circular, address-ordered free list. Offset 0 holds the
//   head (16-bit size 0, 16-bit offset of the first free block); every free
//   block starts with its 16-bit size and the 16-bit offset of the next free
//   block (0 = back at the head). A fresh page has one free block at offset 4
//   of (page size - 12) rounded down to a multiple of 4 bytes. Block sizes are
//   the requested size rounded up to a multiple of 4 (at least 4); blocks are
//   taken first-fit from the end of a free block, searching from a per-page
//   rover, and merged with their neighbours on release.
//
// NodeHandle (32 bits): node page << 16 | slot, slot 1..64; 0 is null. Node
//   pages 0..2048 hold 585 bytes: slot 0 is the header (count of used slots,
//   then a 64-bit map, bit i = slot i + 1) and slots 1..64 hold one 9-byte
//   CellNode each. Each page has a 585-byte backing block from the pool (from
//   the heap without a pool). Slots are never freed one by one while the
//   sheet is in use; ResetNodePages() empties them all.
//
// Free bytes: the pool starts with page count x page size free and every
//   allocation or release moves that figure by the rounded size; the pool
//   refuses every request while 9000 or fewer bytes are free. The heap has a
//   fixed budget (16 MiB by default) charged by the structures that
//   live in conventional memory (row groups, dependents links, string values,
//   the node-page cache, swap buffers, heap blocks).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/large_buffer.h"
#include "store/error_state.h"
#include "store/swap_file.h"

namespace planix {

using BlockHandle = uint32_t;
using NodeHandle = uint32_t;

class CleanupRegistry;

enum class PoolMode { kNone, kEms, kSwapFile };

// The pool settings of the command line, already parsed by the shell.
struct PoolOptions {
  bool refuse_ems = false;     // "/NE"
  bool swap_file = false;      // "/VM": a swap-file pool instead of EMS
  int swap_pages = 0;          // "/VM" n: 0 gives 200; at most 500
  int buffer_pages = 0;        // "/VI" n: 0 gives 13; see MemoryManager::kMinBuffers
  std::string swap_dir;        // "/VP=" as a host directory; empty: current directory
  bool write_economy = false;  // "/RO" (swap mode only)
  // The emulated expanded memory: pages free at start (0: no EMS driver).
  int ems_pages = 499;
  // The conventional heap budget in bytes.
  static constexpr uint32_t kDefaultHeapBudget = 16u << 20;
  uint32_t heap_budget = kDefaultHeapBudget;
  // Where the swap file is registered for removal on a fatal signal (may be
  // null; the file is then removed only at exit).
  CleanupRegistry* cleanup = nullptr;
};

struct MemoryStats {
  uint64_t swap_reads = 0;       // pages read back from the swap file
  uint64_t swap_writes = 0;      // pages written to the swap file
  uint64_t swap_mismatches = 0;  // pages read back that differ from memory
  uint64_t swap_io_errors = 0;
};

class MemoryManager {
 public:
  static constexpr uint32_t kEmsPageSize = 16383;
  static constexpr uint32_t kSwapPageSize = 4096;
  static constexpr int kMaxEmsPages = 499;
  static constexpr int kDefaultSwapPages = 200;
  static constexpr int kMaxSwapPages = 500;
  static constexpr int kDefaultBuffers = 13;
  static constexpr int kMinBuffers = 7;
  static constexpr int kMaxBuffers = 40;          // the tables hold 41 buffers
  static constexpr uint32_t kPoolReserve = 9000;  // pool refuses at or below
  static constexpr uint32_t kHeapReserve = 8000;  // heap-or-pool switch point
  static constexpr BlockHandle kHeapHandleTag = 0x80000000u;

  static constexpr int kNodePages = 2049;
  static constexpr int kSlotsPerNodePage = 64;
  // A node's place in tables that hold an entry per node slot.
  static constexpr size_t NodeSlotIndex(NodeHandle node) {
    return (node >> 16) * kSlotsPerNodePage + (node & 0xFFFFu) - 1;
  }
  static constexpr uint32_t kNodeSize = 9;
  static constexpr uint32_t kNodePageBytes = 585;
  static constexpr int kNodeCacheBuffers = 21;

  // Start: sets the pool up from the options. "/VM" makes a swap-file pool
  // (falling back to no pool when "p.tmp" cannot be created: see
  // swap_error()); otherwise EMS is used when present and not refused.
  MemoryManager(ErrorState& errors, const PoolOptions& options = {});
  // Runs ReleaseAtExit().
  ~MemoryManager();
  MemoryManager(const MemoryManager&) = delete;
  MemoryManager& operator=(const MemoryManager&) = delete;

  // --- Blocks ---------------------------------------------------------------

  // A block of at least `size` bytes (1..page size - 12), or 0 with the
  // out-of-memory flag set. Without a pool the block comes from the heap
  // while more than 8000 heap bytes are free.
  BlockHandle AllocateBlock(uint32_t size);
  // Gives a block back; `size` must be the size it was allocated with.
  void ReleaseBlock(BlockHandle handle, uint32_t size);
  // For blocks that prefer conventional memory (recalculation's 400-byte
  // stack and list blocks): the heap while more than 8000 bytes are free,
  // else the pool. Released with ReleaseBlock().
  BlockHandle AllocateHeapOrPool(uint32_t size);

  // The address of a block for reading; null for the null handle. In swap
  // mode this brings the page into a buffer.
  const uint8_t* Address(BlockHandle handle) { return Resolve(handle, false); }
  // The address of a block for writing. In swap mode the page is marked
  // dirty, so the change reaches "p.tmp" even between the command hooks.
  uint8_t* WritableAddress(BlockHandle handle) { return Resolve(handle, true); }

  // --- Conventional heap ------------------------------------------------------

  // A heap block (tagged handle), or 0 with the out-of-memory and error flags
  // set and the message "Out of Memory " plus the size.
  BlockHandle AllocateHeapBlock(uint32_t size);
  // Charges heap bytes for a structure kept as an ordinary object (row
  // groups, links, the node cache). Fails like AllocateHeapBlock().
  bool ChargeHeap(uint32_t size);
  void RefundHeap(uint32_t size);

  // --- Node pages -----------------------------------------------------------

  // A free node slot (its 9 bytes are not cleared), or 0 with the
  // out-of-memory flag set; when every page is full the node-pages-exhausted
  // flag is set too.
  NodeHandle AllocateNode();
  // Frees a slot that nothing refers to any more (the undo of a failed
  // store or entry); a page left empty gives its backing block back.
  void ReleaseNode(NodeHandle handle);
  // The 9 bytes of a node. The handle must name an allocated slot.
  const uint8_t* NodeAddress(NodeHandle handle) const {
    return node_page_[handle >> 16] + (handle & 0xFFFFu) * kNodeSize;
  }
  uint8_t* WritableNodeAddress(NodeHandle handle) {
    if (mode_ == PoolMode::kSwapFile) [[unlikely]] {
      MarkNodePageDirty(handle >> 16);
    }
    return node_page_[handle >> 16] + (handle & 0xFFFFu) * kNodeSize;
  }
  // Whether a handle names an allocated node slot: the check every handle
  // read from formula code passes, so it is inline. Byte 1 + (slot - 1) / 8
  // of the page header holds the slot's bit.
  bool IsNodeAllocated(NodeHandle handle) const {
    const uint32_t page = handle >> 16;
    const uint32_t slot = (handle & 0xFFFFu) - 1;
    if (page >= static_cast<uint32_t>(kNodePages) || slot >= kSlotsPerNodePage) return false;
    const uint8_t* header = node_page_[page];
    return header != nullptr && ((header[1 + (slot >> 3)] >> (slot & 7)) & 1) != 0;
  }
  // Empties every node page and gives their backing blocks back.
  void ResetNodePages();
  bool node_pages_exhausted() const { return node_pages_exhausted_; }
  int nodes_in_use() const { return nodes_in_use_; }
  // One more than the highest node page that has a backing block.
  int node_page_limit() const { return node_page_limit_; }
  // Internal-limit code, 8 x (1 saving, 2 creating, 3 loading, 4 no backing
  // block, 5 page number of 2049 or more); 0 when none occurred.
  int node_error_code() const { return node_error_code_; }

  // --- Figures --------------------------------------------------------------

  PoolMode pool_mode() const { return mode_; }
  bool has_pool() const { return mode_ != PoolMode::kNone; }
  uint32_t page_size() const { return page_size_; }
  int page_count() const { return page_count_; }
  uint32_t PoolTotal() const { return pool_total_; }
  uint32_t PoolFree() const { return pool_free_; }
  uint32_t HeapBudget() const { return heap_budget_; }
  uint32_t HeapFree() const { return heap_budget_ - heap_used_; }
  // Free memory as @MEMAVAIL(0) counts it: heap plus pool.
  uint32_t TotalFree() const { return HeapFree() + PoolFree(); }
  // The memory gauge's "no memory" condition: less than 8000 heap bytes, or a
  // pool that refuses allocations.
  bool MemoryShort() const {
    return HeapFree() < kHeapReserve || (has_pool() && pool_free_ <= kPoolReserve);
  }
  const MemoryStats& stats() const { return stats_; }

  // --- Command hooks and exit -------------------------------------------------

  // Write-back economy ("/RO", swap mode): before a ready-mode command every
  // buffered page is marked dirty and economy is off; after it economy is on
  // again, so pages brought in only for the display are not written back.
  void BeforeCommand();
  void AfterCommand();
  // Closes and deletes the swap file (EMS: releases the pages). Idempotent.
  void ReleaseAtExit();
  // Why "/VM" fell back to no pool (empty when it did not).
  const std::string& swap_error() const { return swap_error_; }
  // Swap-page error code, 8 x (1 writing, 2 initialising, 3 reading, 4 a page
  // beyond the file); 0 when none occurred.
  int swap_error_code() const { return swap_error_code_; }
  // The swap file's host path (empty without one).
  std::string swap_path() const { return swap_.path(); }
  // Pages now held in swap buffers, most recently used first.
  const std::vector<int>& swap_buffers() const { return mru_; }

  // --- Tests ----------------------------------------------------------------

  // The next `count` allocation requests succeed as usual and every later one
  // fails as if memory had run out (blocks, heap charges, node slots).
  // A negative count removes the limit.
  void FailAllocationsAfter(int64_t count) { fail_after_ = count; }
  bool allocations_limited() const { return fail_after_ >= 0; }
  // Checks every initialised page's free list, the free-byte arithmetic and
  // the node page headers; returns "" or a description of the first fault.
  std::string Check() const;
  // Whether a pool handle lies inside a free block (for store checks).
  bool IsInsideFreeBlock(BlockHandle handle) const;
  // A pool page's free blocks in list order as (offset, size); a page never
  // used shows the one free block it would start with.
  std::vector<std::pair<uint32_t, uint32_t>> FreeList(uint32_t page) const;

 private:
  struct HeapBlock {
    std::unique_ptr<uint8_t[]> bytes;
    uint32_t size = 0;
  };

  uint8_t* Resolve(BlockHandle handle, bool write) {
    if (handle == 0) return nullptr;
    if (handle & kHeapHandleTag) return heap_blocks_[handle & ~kHeapHandleTag].bytes.get();
    uint32_t page = handle >> 16;
    if (mode_ == PoolMode::kSwapFile) [[unlikely]] {
      TouchSwapPage(page, write);
    }
    return arena_.get() + page * page_size_ + (handle & 0xFFFFu);
  }
  bool TakeAllocationTicket();
  BlockHandle NewHeapBlock(uint32_t size);  // no checks: the callers made them
  uint8_t* PageBytes(uint32_t page) { return arena_.get() + page * page_size_; }
  const uint8_t* PageBytes(uint32_t page) const { return arena_.get() + page * page_size_; }
  uint32_t FreshBlockSize() const { return ((page_size_ - 12) / 4) * 4; }
  void EnsurePageInitialised(uint32_t page);
  uint32_t CarveFromPage(uint32_t page, uint32_t size);
  void FreeInPage(uint32_t page, uint32_t offset, uint32_t size);
  void SetUpSwap(const PoolOptions& options);
  void TouchSwapPage(uint32_t page, bool write);
  void MarkNodePageDirty(uint32_t node_page);
  void WriteSwapPage(uint32_t page);
  void ReadSwapPage(uint32_t page);
  bool AllocateNodePage(int page);

  ErrorState& errors_;
  PoolMode mode_ = PoolMode::kNone;
  uint32_t page_size_ = 0;
  int page_count_ = 0;
  uint32_t pool_total_ = 0;
  uint32_t pool_free_ = 0;
  LargeBuffer arena_;
  std::vector<uint8_t> page_initialised_;
  std::vector<uint16_t> rover_;
  uint32_t current_page_ = 0;

  uint32_t heap_budget_ = 0;
  uint32_t heap_used_ = 0;
  std::vector<HeapBlock> heap_blocks_;
  std::vector<uint32_t> free_heap_slots_;

  std::array<uint8_t*, kNodePages> node_page_{};
  std::array<BlockHandle, kNodePages> node_backing_{};
  int current_node_page_ = 0;
  int nodes_in_use_ = 0;
  int node_page_limit_ = 0;
  bool node_pages_exhausted_ = false;
  int node_error_code_ = 0;

  // Swap mode: buffers as a most-recently-used list of page numbers, and per
  // page: held in a buffer, ever written to the file, changed since written.
  SwapFile swap_;
  std::string swap_error_;
  int swap_error_code_ = 0;
  int buffer_count_ = 0;
  std::vector<int> mru_;
  std::vector<uint8_t> buffered_;
  std::vector<uint8_t> written_;
  std::vector<uint8_t> dirty_;
  std::vector<uint8_t> scratch_;
  bool write_economy_option_ = false;
  bool economy_on_ = false;
  CleanupRegistry* cleanup_ = nullptr;
  int cleanup_slot_ = -1;

  int64_t fail_after_ = -1;
  MemoryStats stats_;
};

}  // namespace planix
