/*
 * Serves variable-size blocks from a page pool or a budgeted heap, and keeps fixed 9-byte node
 * slots inside such blocks. The constructor settles the mode; AllocateBlock() then searches the
 * pool pages, while CarveFromPage() and FreeInPage() edit the free list stored in each page's own
 * bytes. Node pages cache the address of their backing block, so node access bypasses
 * TouchSwapPage() and marks its pool page dirty separately. pool_free_, heap_used_ and
 * nodes_in_use_ are running totals that must move with the structures; Check() recounts the pool
 * and node figures from the pages themselves.
 */
#include "store/memory_manager.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "store/cell_record.h"
#include "store/cleanup_registry.h"

namespace planix {

namespace {

// Allocation and release must both round through here, or the free-byte total drifts. A request of
// 0 to 4 gives 4, and a 585-byte node page takes 588. The minimum of 4 leaves room for the size
// and next fields once the block is free.
uint32_t RoundBlockSize(uint32_t size) {
  return size <= 4 ? 4 : (size + 3) & ~3u;
}

// Free-list element fields within a page: size at +0, next offset at +2.
uint16_t FreeSize(const uint8_t* page, uint32_t offset) {
  return LoadU16(page + offset);
}
uint16_t FreeNext(const uint8_t* page, uint32_t offset) {
  return LoadU16(page + offset + 2);
}
// Sixteen bits are enough: the largest free block is 16368 bytes on an EMS page and 4084 on a swap
// page.
void SetFreeSize(uint8_t* page, uint32_t offset, uint32_t size) {
  StoreU16(page + offset, static_cast<uint16_t>(size));
}
void SetFreeNext(uint8_t* page, uint32_t offset, uint32_t next) {
  StoreU16(page + offset + 2, static_cast<uint16_t>(next));
}

// Node page header: byte 0 the count of used slots, bytes 1..8 the slot map.
uint64_t SlotMap(const uint8_t* header) {
  uint64_t map = 0;
  // Byte 1 ends up lowest, so slot 10 (bit 9) is bit 1 of byte 2, the same place IsNodeAllocated()
  // tests directly.
  for (int i = 8; i >= 1; --i) map = (map << 8) | header[i];
  return map;
}
void SetSlotMap(uint8_t* header, uint64_t map) {
  for (int i = 1; i <= 8; ++i) {
    header[i] = static_cast<uint8_t>(map);
    map >>= 8;
  }
}

}  // namespace

MemoryManager::MemoryManager(ErrorState& errors, const PoolOptions& options)
    : errors_(errors), heap_budget_(options.heap_budget), cleanup_(options.cleanup) {
  // The node-page cache lives in conventional memory for the whole run.
  heap_used_ = std::min<uint32_t>(heap_budget_, kNodeCacheBuffers * kNodePageBytes);
  // A swap request that fails leaves the mode at kNone; it does not fall through to EMS.
  if (options.swap_file) {
    SetUpSwap(options);
  } else if (!options.refuse_ems && options.ems_pages > 0) {
    mode_ = PoolMode::kEms;
    page_size_ = kEmsPageSize;
    page_count_ = std::min(options.ems_pages, kMaxEmsPages);
  }
  // SetUpSwap() has already allocated the arena and the per-page tables for swap mode.
  if (mode_ != PoolMode::kNone && mode_ != PoolMode::kSwapFile) {
    // Left uninitialised on purpose: pages get their free list on first use.
    arena_ = AllocateLargeBuffer(static_cast<size_t>(page_count_) * page_size_);
    page_initialised_.assign(page_count_, 0);
    rover_.assign(page_count_, 0);
  }
  // The total counts whole pages, including the few bytes per page that no block can use; Check()
  // allows for them. Without a pool the page count is 0 and so are both figures.
  pool_total_ = pool_free_ = static_cast<uint32_t>(page_count_) * page_size_;
}

MemoryManager::~MemoryManager() {
  ReleaseAtExit();
}

// Sizes the buffers from what the heap can spare, then switches the mode only after the file
// exists. Either early return leaves kNone, zero pages and no heap charge, with the reason in
// swap_error_.
void MemoryManager::SetUpSwap(const PoolOptions& options) {
  int pages =
      options.swap_pages <= 0 ? kDefaultSwapPages : std::min(options.swap_pages, kMaxSwapPages);
  int setting = options.buffer_pages <= 0 ? kDefaultBuffers : options.buffer_pages;
  uint32_t heap_free = HeapFree();
  // Keeps 64000 heap bytes out of the buffers' reach. With 100000 bytes free the limit is 36000 /
  // 4096 = 8; the clamp below still raises a smaller limit to 7.
  int heap_limit =
      heap_free > 64000 ? static_cast<int>((heap_free - 64000) / kSwapPageSize) : kMinBuffers;
  setting = std::min(setting, heap_limit);
  setting = std::clamp(setting, kMinBuffers, kMaxBuffers);
  // One buffer more than the setting, but never more than there are pages: the default 13 gives 14
  // buffers, charged as 14 x 4097 = 57358 bytes.
  int buffers = std::min(setting + 1, pages);
  uint32_t buffer_bytes = static_cast<uint32_t>(buffers) * (kSwapPageSize + 1);
  if (buffer_bytes > HeapFree()) {
    swap_error_ = "no conventional memory for the swap buffers";
    return;
  }
  if (!swap_.Create(options.swap_dir, &swap_error_)) return;
  heap_used_ += buffer_bytes;
  if (cleanup_ != nullptr) cleanup_slot_ = cleanup_->Add(swap_.path());

  mode_ = PoolMode::kSwapFile;
  page_size_ = kSwapPageSize;
  page_count_ = pages;
  buffer_count_ = buffers;
  arena_ = AllocateLargeBuffer(static_cast<size_t>(page_count_) * page_size_);
  page_initialised_.assign(page_count_, 0);
  rover_.assign(page_count_, 0);
  buffered_.assign(page_count_, 0);
  written_.assign(page_count_, 0);
  dirty_.assign(page_count_, 0);
  scratch_.assign(page_size_, 0);
  write_economy_option_ = economy_on_ = options.write_economy;
  // Every buffer starts with a fresh page, written to the file.
  for (int page = 0; page < buffer_count_; ++page) {
    // The arena starts uninitialised, so the free list has to be laid down before the page is
    // written out.
    EnsurePageInitialised(page);
    WriteSwapPage(page);
    buffered_[page] = 1;
    // Inserting at the front leaves page 0 at the back, the first to be evicted.
    mru_.insert(mru_.begin(), page);
  }
}

void MemoryManager::ReleaseAtExit() {
  // The file goes before its registration, so a fatal signal between the two steps still finds it
  // listed.
  if (swap_.is_open()) swap_.Remove();
  if (cleanup_ != nullptr && cleanup_slot_ >= 0) {
    cleanup_->Remove(cleanup_slot_);
    cleanup_slot_ = -1;
  }
}

// Counts down the test limit set by FailAllocationsAfter(). A node that needs a new node page uses
// two tickets, one for the slot and one for the backing block.
bool MemoryManager::TakeAllocationTicket() {
  if (fail_after_ < 0) return true;
  if (fail_after_ == 0) return false;
  --fail_after_;
  return true;
}

// --- Pool pages ---------------------------------------------------------------

void MemoryManager::EnsurePageInitialised(uint32_t page) {
  // Running this again on a page in use would wipe its free list and hand out live blocks a second
  // time.
  if (page_initialised_[page]) return;
  uint8_t* p = PageBytes(page);
  SetFreeSize(p, 0, 0);
  SetFreeNext(p, 0, 4);
  SetFreeSize(p, 4, FreshBlockSize());
  SetFreeNext(p, 4, 0);
  rover_[page] = 0;
  page_initialised_[page] = 1;
}

// Returns the offset of a block of exactly `size` bytes, already rounded, or 0 when nothing on the
// page fits. On a fresh swap page a 12-byte request finds 4084 free bytes at offset 4, leaves 4072
// there and returns 4076.
uint32_t MemoryManager::CarveFromPage(uint32_t page, uint32_t size) {
  if (mode_ == PoolMode::kSwapFile) TouchSwapPage(page, true);
  EnsurePageInitialised(page);
  uint8_t* p = PageBytes(page);
  uint32_t start = rover_[page];
  uint32_t prev = start;
  uint32_t cur = FreeNext(p, prev);
  // Once around the circular list, from the rover's successor back to the
  // rover itself. The head (offset 0, size 0) never fits.
  for (;;) {
    if (cur != 0) {
      uint32_t have = FreeSize(p, cur);
      if (have >= size) {
        // The rover keeps the predecessor, not the block found: an exact fit unlinks that block,
        // and the rover must always name the head or a block still in the list.
        rover_[page] = static_cast<uint16_t>(prev);
        if (have == size) {
          SetFreeNext(p, prev, FreeNext(p, cur));
          return cur;
        }
        SetFreeSize(p, cur, have - size);
        return cur + have - size;  // taken from the end of the free block
      }
    }
    // Tested after the size check, so the block the rover stands on is tried too, as the last one.
    if (cur == start) return 0;
    prev = cur;
    cur = FreeNext(p, cur);
  }
}

// Puts a block back in address order and joins it to free neighbours. With free blocks at 4 (8
// bytes) and 20 (4 bytes), releasing 8 bytes at 12 first absorbs 20 and then joins 4, leaving one
// block of 20 bytes at 4.
void MemoryManager::FreeInPage(uint32_t page, uint32_t offset, uint32_t size) {
  if (mode_ == PoolMode::kSwapFile) TouchSwapPage(page, true);
  uint8_t* p = PageBytes(page);
  uint32_t prev = 0;
  uint32_t cur = FreeNext(p, 0);
  while (cur != 0 && cur < offset) {
    prev = cur;
    cur = FreeNext(p, cur);
  }
  uint32_t merged_size = size;
  uint32_t after = cur;
  if (cur != 0 && offset + size == cur) {
    merged_size += FreeSize(p, cur);
    after = FreeNext(p, cur);
    // The block at cur stops existing, so a rover on it moves to the merged block; if that in turn
    // joins prev, the second test below moves it on again.
    if (rover_[page] == cur) rover_[page] = static_cast<uint16_t>(offset);
  }
  if (prev != 0 && prev + FreeSize(p, prev) == offset) {
    SetFreeSize(p, prev, FreeSize(p, prev) + merged_size);
    SetFreeNext(p, prev, after);
    if (rover_[page] == offset) rover_[page] = static_cast<uint16_t>(prev);
  } else {
    SetFreeSize(p, offset, merged_size);
    SetFreeNext(p, offset, after);
    SetFreeNext(p, prev, offset);
  }
}

// In both modes the reserve is tested before a ticket is taken, so a request refused for low
// memory does not use up the test limit.
BlockHandle MemoryManager::AllocateBlock(uint32_t size) {
  uint32_t s = RoundBlockSize(size);
  if (mode_ == PoolMode::kNone) {
    if (HeapFree() <= kHeapReserve || !TakeAllocationTicket()) {
      errors_.MarkOutOfMemory();
      return 0;
    }
    if (s > HeapFree()) {
      errors_.OutOfMemory("Out of Memory " + std::to_string(s));
      return 0;
    }
    return NewHeapBlock(s);
  }
  if (pool_free_ <= kPoolReserve || s > FreshBlockSize() || !TakeAllocationTicket()) {
    errors_.MarkOutOfMemory();
    return 0;
  }
  for (int i = 0; i < page_count_; ++i) {
    // Starts at the page that served last and wraps round, so each page is tried once. In swap
    // mode every page tried passes through a buffer, even if nothing fits.
    uint32_t page = (current_page_ + i) % static_cast<uint32_t>(page_count_);
    uint32_t offset = CarveFromPage(page, s);
    if (offset != 0) {
      current_page_ = page;
      pool_free_ -= s;
      // Page numbers stay below 500, so a pool handle never carries the heap tag in its top bit.
      return (page << 16) | offset;
    }
  }
  errors_.MarkOutOfMemory();
  return 0;
}

void MemoryManager::ReleaseBlock(BlockHandle handle, uint32_t size) {
  if (handle == 0) return;
  if (handle & kHeapHandleTag) {
    uint32_t slot = handle & ~kHeapHandleTag;
    // A heap slot already released has no bytes, so a second release changes nothing until the
    // slot is reused. The recorded size is refunded, not the caller's.
    if (slot >= heap_blocks_.size() || !heap_blocks_[slot].bytes) return;
    heap_used_ -= heap_blocks_[slot].size;
    heap_blocks_[slot].bytes.reset();
    heap_blocks_[slot].size = 0;
    free_heap_slots_.push_back(slot);
    return;
  }
  uint32_t page = handle >> 16;
  uint32_t offset = handle & 0xFFFFu;
  uint32_t s = RoundBlockSize(size);
  // Without a pool the page count is 0, so the first test returns before the empty page table is
  // indexed. On a swap page a block may end at 4088 at most.
  if (page >= static_cast<uint32_t>(page_count_) || !page_initialised_[page] || offset < 4 ||
      offset % 4 != 0 || offset + s > 4 + FreshBlockSize()) {
    return;  // not a block of ours; Check() would not find it either
  }
  FreeInPage(page, offset, s);
  pool_free_ += s;
}

BlockHandle MemoryManager::AllocateHeapOrPool(uint32_t size) {
  // The choice rests on free heap alone, not on the request: a block too big for the heap fails
  // there and is not retried in the pool.
  if (HeapFree() > kHeapReserve || mode_ == PoolMode::kNone) return AllocateHeapBlock(size);
  return AllocateBlock(size);
}

BlockHandle MemoryManager::AllocateHeapBlock(uint32_t size) {
  if (size == 0) size = 1;
  if (!TakeAllocationTicket() || size > HeapFree()) {
    errors_.OutOfMemory("Out of Memory " + std::to_string(size));
    return 0;
  }
  return NewHeapBlock(size);
}

BlockHandle MemoryManager::NewHeapBlock(uint32_t size) {
  uint32_t slot = 0;
  // Reusing freed slots keeps the table small, but a stale handle to such a slot then names the
  // new block.
  if (!free_heap_slots_.empty()) {
    slot = free_heap_slots_.back();
    free_heap_slots_.pop_back();
  } else {
    slot = static_cast<uint32_t>(heap_blocks_.size());
    heap_blocks_.emplace_back();
  }
  // The bytes are not cleared. They stay where they are when heap_blocks_ grows, because only the
  // owning pointer moves, and cached node page addresses rely on that.
  heap_blocks_[slot].bytes.reset(new uint8_t[size]);
  heap_blocks_[slot].size = size;
  heap_used_ += size;
  return kHeapHandleTag | slot;
}

bool MemoryManager::ChargeHeap(uint32_t size) {
  if (!TakeAllocationTicket() || size > HeapFree()) {
    errors_.OutOfMemory("Out of Memory " + std::to_string(size));
    return false;
  }
  heap_used_ += size;
  return true;
}

void MemoryManager::RefundHeap(uint32_t size) {
  heap_used_ -= std::min(size, heap_used_);
}

// --- Swap buffers ---------------------------------------------------------------
//
// The arena always holds every page; the swap file is its write-back mirror,
// kept exactly as the buffer scheme dictates (a page goes to the file when
// its buffer is reused and it is dirty, or economy is off; a page entering a
// buffer is read back, or initialised and written when it never was). Pages
// read back are compared with memory, so a write that escaped the dirty
// marking shows up in stats().swap_mismatches instead of losing data.

void MemoryManager::TouchSwapPage(uint32_t page, bool write) {
  if (page >= static_cast<uint32_t>(page_count_)) {
    swap_error_code_ = 8 * 4;
    return;
  }
  if (mru_.empty() || mru_.front() != static_cast<int>(page)) {
    if (buffered_[page]) {
      auto it = std::find(mru_.begin(), mru_.end(), static_cast<int>(page));
      // Moves the page to the front and shifts those before it back by one: touching 9 in 5, 2, 9
      // gives 9, 5, 2.
      std::rotate(mru_.begin(), it, it + 1);
    } else {
      if (static_cast<int>(mru_.size()) >= buffer_count_) {
        int victim = mru_.back();
        mru_.pop_back();
        buffered_[victim] = 0;
        if (dirty_[victim] || !economy_on_) WriteSwapPage(victim);
      }
      if (written_[page]) {
        ReadSwapPage(page);
      } else {
        EnsurePageInitialised(page);
        WriteSwapPage(page);
      }
      buffered_[page] = 1;
      mru_.insert(mru_.begin(), static_cast<int>(page));
    }
  }
  // Comes last because WriteSwapPage() above clears the flag. With economy off even a read marks
  // the page.
  if (write || !economy_on_) dirty_[page] = 1;
}

void MemoryManager::MarkNodePageDirty(uint32_t node_page) {
  BlockHandle backing = node_backing_[node_page];
  // Only the flag is set; the page is not brought into a buffer. ReadSwapPage() expects dirty
  // pages outside the buffers for this reason.
  if (backing != 0 && !(backing & kHeapHandleTag)) dirty_[backing >> 16] = 1;
}

void MemoryManager::WriteSwapPage(uint32_t page) {
  if (swap_.WriteRecord(page, PageBytes(page), page_size_)) {
    ++stats_.swap_writes;
    written_[page] = 1;
    // Cleared only on success, so a page whose write failed stays dirty if it was.
    dirty_[page] = 0;
  } else {
    ++stats_.swap_io_errors;
    swap_error_code_ = 8 * (written_[page] ? 1 : 2);
  }
}

void MemoryManager::ReadSwapPage(uint32_t page) {
  // A page changed in memory since it was written (a node page written
  // while its backing page was not buffered) is newer than its record.
  if (dirty_[page]) return;
  // Reads into scratch_, never over the arena, which holds the current data.
  if (!swap_.ReadRecord(page, scratch_.data(), page_size_)) {
    ++stats_.swap_io_errors;
    swap_error_code_ = 8 * 3;
    return;
  }
  ++stats_.swap_reads;
  if (std::memcmp(scratch_.data(), PageBytes(page), page_size_) != 0) ++stats_.swap_mismatches;
}

void MemoryManager::BeforeCommand() {
  if (mode_ != PoolMode::kSwapFile || !write_economy_option_) return;
  // Pages already buffered may not be touched again during the command, so they are marked here;
  // pages touched later are marked by TouchSwapPage() while economy is off.
  for (int page : mru_) dirty_[page] = 1;
  economy_on_ = false;
}

void MemoryManager::AfterCommand() {
  if (mode_ != PoolMode::kSwapFile || !write_economy_option_) return;
  economy_on_ = true;
}

// --- Node pages -----------------------------------------------------------------

bool MemoryManager::AllocateNodePage(int page) {
  BlockHandle backing = AllocateBlock(kNodePageBytes);
  if (backing == 0) {
    node_error_code_ = 8 * 4;
    return false;
  }
  node_backing_[page] = backing;
  node_page_[page] = WritableAddress(backing);
  node_page_limit_ = std::max(node_page_limit_, page + 1);
  // Clears just the 9 header bytes, the count and the map; the slots keep whatever the block held.
  std::memset(node_page_[page], 0, kNodeSize);
  return true;
}

// Takes the lowest free slot of the first node page with room, starting at the page used last and
// creating pages on the way. If a page cannot get its backing block the search ends at once.
NodeHandle MemoryManager::AllocateNode() {
  if (!TakeAllocationTicket()) {
    errors_.MarkOutOfMemory();
    return 0;
  }
  for (int i = 0; i < kNodePages; ++i) {
    int page = (current_node_page_ + i) % kNodePages;
    if (node_page_[page] == nullptr && !AllocateNodePage(page)) return 0;
    uint8_t* header = node_page_[page];
    if (header[0] >= kSlotsPerNodePage) continue;
    if (mode_ == PoolMode::kSwapFile) MarkNodePageDirty(page);
    uint64_t map = SlotMap(header);
    // Counts the used slots from the bottom: a map ending in 0111 gives bit 3, so slot 4, and on
    // page 2 the handle 0x00020004. The full-page test above keeps the bit below 64, which the
    // shift needs.
    int bit = std::countr_one(map);
    SetSlotMap(header, map | (uint64_t{1} << bit));
    ++header[0];
    current_node_page_ = page;
    ++nodes_in_use_;
    return (static_cast<uint32_t>(page) << 16) | static_cast<uint32_t>(bit + 1);
  }
  node_pages_exhausted_ = true;
  node_error_code_ = 8 * 5;
  errors_.MarkOutOfMemory();
  return 0;
}

void MemoryManager::ReleaseNode(NodeHandle handle) {
  // Null, unknown and already released handles stop here, so the counts cannot be lowered twice.
  if (!IsNodeAllocated(handle)) return;
  uint32_t page = handle >> 16;
  int bit = static_cast<int>(handle & 0xFFFFu) - 1;
  uint8_t* header = node_page_[page];
  if (mode_ == PoolMode::kSwapFile) MarkNodePageDirty(page);
  SetSlotMap(header, SlotMap(header) & ~(uint64_t{1} << bit));
  --header[0];
  --nodes_in_use_;
  node_pages_exhausted_ = false;
  // An empty page gives its backing block back; the next node it is needed
  // for makes it again.
  if (header[0] == 0) {
    // The header must not be read after this call: a freed heap block is gone, and a pool block
    // may get free-list fields over its first bytes.
    ReleaseBlock(node_backing_[page], kNodePageBytes);
    node_page_[page] = nullptr;
    node_backing_[page] = 0;
  }
}

// Drops whole backing blocks without clearing slots, so every node handle given out before is dead
// afterwards. The limit covers all pages in use because ReleaseNode() never lowers it.
void MemoryManager::ResetNodePages() {
  for (int page = 0; page < node_page_limit_; ++page) {
    if (node_page_[page] == nullptr) continue;
    ReleaseBlock(node_backing_[page], kNodePageBytes);
    node_page_[page] = nullptr;
    node_backing_[page] = 0;
  }
  current_node_page_ = 0;
  nodes_in_use_ = 0;
  node_page_limit_ = 0;
  node_pages_exhausted_ = false;
}

// --- Checks -----------------------------------------------------------------------

bool MemoryManager::IsInsideFreeBlock(BlockHandle handle) const {
  if (handle == 0 || (handle & kHeapHandleTag) || mode_ == PoolMode::kNone) return false;
  uint32_t page = handle >> 16;
  uint32_t offset = handle & 0xFFFFu;
  // Nothing has been carved from an unused page, so any offset on it counts as free.
  if (page >= static_cast<uint32_t>(page_count_) || !page_initialised_[page]) return true;
  const uint8_t* p = PageBytes(page);
  // The step limit ends the walk even if a damaged list loops.
  for (uint32_t cur = FreeNext(p, 0), steps = 0; cur != 0 && steps < page_size_;
       cur = FreeNext(p, cur), ++steps) {
    if (offset >= cur && offset < cur + FreeSize(p, cur)) return true;
  }
  return false;
}

std::vector<std::pair<uint32_t, uint32_t>> MemoryManager::FreeList(uint32_t page) const {
  std::vector<std::pair<uint32_t, uint32_t>> blocks;
  if (page >= static_cast<uint32_t>(page_count_)) return blocks;
  if (!page_initialised_[page]) {
    blocks.emplace_back(4, FreshBlockSize());
    return blocks;
  }
  const uint8_t* p = PageBytes(page);
  for (uint32_t cur = FreeNext(p, 0); cur != 0 && blocks.size() < page_size_ / 4;
       cur = FreeNext(p, cur)) {
    blocks.emplace_back(cur, FreeSize(p, cur));
  }
  return blocks;
}

std::string MemoryManager::Check() const {
  if (heap_used_ > heap_budget_) return "heap charges exceed the budget";
  uint64_t expected_free = 0;
  for (int page = 0; page < page_count_; ++page) {
    if (!page_initialised_[page]) {
      expected_free += page_size_;
      continue;
    }
    const uint8_t* p = PageBytes(page);
    // The part of the page outside the fresh block: 4096 - 4084 = 12 bytes on a swap page, 16383 -
    // 16368 = 15 on an EMS page.
    expected_free += page_size_ - FreshBlockSize();
    if (FreeSize(p, 0) != 0) return "page " + std::to_string(page) + ": list head size not 0";
    bool rover_seen = rover_[page] == 0;
    uint32_t last_end = 4;
    uint32_t steps = 0;
    for (uint32_t cur = FreeNext(p, 0); cur != 0; cur = FreeNext(p, cur)) {
      auto where = [page, cur](const char* what) {
        return "page " + std::to_string(page) + " free block " + std::to_string(cur) + what;
      };
      // Blocks are at least 4 bytes, so a swap page has no room for more than 1024 of them.
      if (++steps > page_size_ / 4) return where(": free list does not end");
      uint32_t size = FreeSize(p, cur);
      if (cur % 4 != 0 || size % 4 != 0 || size < 4) return where(": misaligned");
      // A free block starting where the last one ended should have been merged. Offset 4 is exempt
      // because last_end starts there with no block before it.
      if (cur < last_end || (cur == last_end && cur != 4))
        return where(": out of order or unmerged");
      if (cur + size > 4 + FreshBlockSize()) return where(": runs past the page");
      last_end = cur + size;
      expected_free += size;
      if (cur == rover_[page]) rover_seen = true;
    }
    if (!rover_seen) return "page " + std::to_string(page) + ": rover not in the free list";
  }
  if (expected_free != pool_free_) {
    return "pool free bytes " + std::to_string(pool_free_) + " but free lists hold " +
           std::to_string(expected_free);
  }
  int nodes = 0;
  for (int page = 0; page < node_page_limit_; ++page) {
    if (node_page_[page] == nullptr) continue;
    int count = node_page_[page][0];
    // The header keeps the number of used slots twice, as a count and as map bits, and both must
    // agree before the count is added to the total.
    if (count > kSlotsPerNodePage || count != std::popcount(SlotMap(node_page_[page]))) {
      return "node page " + std::to_string(page) + ": count does not match its map";
    }
    if (IsInsideFreeBlock(node_backing_[page])) {
      return "node page " + std::to_string(page) + ": backing block is free";
    }
    nodes += count;
  }
  if (nodes != nodes_in_use_) return "node count does not match the node pages";
  return "";
}

}  // namespace planix
