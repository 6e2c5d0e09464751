#include "platform/db/RowStore.h"

#include <algorithm>
#include <new>

namespace db {
namespace {

constexpr size_t kHeader = RowStore::kHeaderSize;
constexpr size_t kFirstBlock = 256;
constexpr size_t kLargestBlock = 16384;

}  // namespace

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
  const size_t slotCount = std::max(count, kFirstBlock);
  blocks_.push_back(std::unique_ptr<std::byte[]>(new std::byte[slotCount * SlotSize()]));  // no zero fill
  used_ = 0;
  capacity_ = slotCount;
}

DataRow* RowStore::Create(Bookmark id) {
  if (used_ == capacity_) {
    const size_t slotCount = blocks_.empty() ? kFirstBlock : std::min(capacity_ * 2, kLargestBlock);
    blocks_.push_back(std::unique_ptr<std::byte[]>(new std::byte[slotCount * SlotSize()]));  // no zero fill
    used_ = 0;
    capacity_ = slotCount;
  }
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
