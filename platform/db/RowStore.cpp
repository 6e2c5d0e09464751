#include "platform/db/RowStore.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <new>

namespace db {
namespace {

constexpr size_t kHeader = RowStore::kHeaderSize;
constexpr size_t kFirstBlock = 256;
constexpr size_t kLargestBlock = 16384;
constexpr size_t kHugePage = size_t(2) << 20;

}  // namespace

void RowStore::FreeBlock::operator()(std::byte* block) const { std::free(block); }

// Not zero-filled. A scan of many rows crosses a small page every few rows, and the address
// translations cost more than the reads, so large blocks ask for huge pages; the rounding up to
// whole huge pages becomes more slots.
void RowStore::AddBlock(size_t slotCount) {
  size_t bytes = slotCount * SlotSize();
  void* block = nullptr;
  if (bytes >= kHugePage) {
    bytes = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    block = std::aligned_alloc(kHugePage, bytes);
    if (block) madvise(block, bytes, MADV_HUGEPAGE);  // only advice: the block works without
  }
  if (!block) {
    bytes = slotCount * SlotSize();
    block = std::malloc(bytes);
    if (!block) throw std::bad_alloc();
  }
  blocks_.push_back(Block(static_cast<std::byte*>(block)));
  used_ = 0;
  capacity_ = bytes / SlotSize();
}

RowStore::~RowStore() { Release(); }

RowStore::RowStore(RowStore&& other) noexcept { *this = std::move(other); }

RowStore& RowStore::operator=(RowStore&& other) noexcept {
  if (this == &other) return *this;
  Release();
  rows = std::move(other.rows);
  blocks_ = std::move(other.blocks_);
  fieldCount_ = other.fieldCount_;
  used_ = other.used_;
  capacity_ = other.capacity_;
  other.rows.clear();
  other.blocks_.clear();
  other.used_ = other.capacity_ = 0;
  return *this;
}

size_t RowStore::SlotSize() const { return kHeader + fieldCount_ * sizeof(QVariant); }

void RowStore::Release() {
  for (DataRow* row : rows) Destroy(row);
  rows.clear();
  blocks_.clear();
  used_ = capacity_ = 0;
}

void RowStore::Reset(size_t fieldCount) {
  Release();
  fieldCount_ = fieldCount;
}

void RowStore::Reserve(size_t count) {
  rows.reserve(rows.size() + count);
  if (capacity_ - used_ >= count) return;
  // One block for a known number of rows (a query's result), so its rows lie together.
  AddBlock(std::max(count, kFirstBlock));
}

DataRow* RowStore::Create(Bookmark id) {
  if (used_ == capacity_) AddBlock(blocks_.empty() ? kFirstBlock : std::min(capacity_ * 2, kLargestBlock));
  std::byte* slot = blocks_.back().get() + used_++ * SlotSize();
  auto* row = new (slot) DataRow();
  row->values = reinterpret_cast<QVariant*>(slot + kHeader);
  for (size_t i = 0; i < fieldCount_; ++i) new (row->values + i) QVariant();
  row->id = id;
  return row;
}

void RowStore::Destroy(DataRow* row) {
  for (size_t i = 0; i < fieldCount_; ++i) row->values[i].~QVariant();
  row->~DataRow();
}

}  // namespace db
