#pragma once
// Rows of a dataset in memory. Each row is a header followed by its values, one QVariant per field in
// field order; rows are carved out of large blocks in the order they are made, so scans over many
// rows (filters, locate, walking) read memory in sequence.
#include <QVariant>
#include <memory>
#include <vector>

namespace db {

enum class UpdateStatus { Unchanged, Modified, Inserted, Deleted };

// Identifies a row for the life of the open dataset; 0 is no row.
using Bookmark = quint64;

struct DataRow {
  QVariant* values = nullptr;            // FieldCount() values, right after the header
  std::unique_ptr<QVariant[]> original;  // values as read, once the row was modified
  UpdateStatus status = UpdateStatus::Unchanged;
  Bookmark id = 0;
};

class RowStore {
 public:
  // Where a row's values start, found without reading the row (for fetching rows ahead).
  static constexpr size_t kHeaderSize = (sizeof(DataRow) + alignof(QVariant) - 1) / alignof(QVariant) * alignof(QVariant);
  static const QVariant* ValuesAddress(const DataRow* row) {
    return reinterpret_cast<const QVariant*>(reinterpret_cast<const std::byte*>(row) + kHeaderSize);
  }

  RowStore() = default;
  ~RowStore();
  RowStore(RowStore&& other) noexcept;
  RowStore& operator=(RowStore&& other) noexcept;

  // Drops every row and sets the number of values a row holds.
  void Reset(size_t fieldCount);
  size_t FieldCount() const { return fieldCount_; }
  // A new row with null values; the caller puts it into `rows`.
  DataRow* Create(Bookmark id);
  // Ends a row the caller took out of `rows` (its slot is reused only after Reset).
  void Destroy(DataRow* row);
  // Room for this many more rows.
  void Reserve(size_t count);

  // Rows in load order (deleted rows whose deletion is not yet applied included).
  std::vector<DataRow*> rows;

 private:
  void Release();
  size_t SlotSize() const;

  size_t fieldCount_ = 0;
  struct FreeBlock {
    void operator()(std::byte* block) const;
  };
  using Block = std::unique_ptr<std::byte[], FreeBlock>;
  // A new last block of at least this many slots.
  void AddBlock(size_t slotCount);

  std::vector<Block> blocks_;
  size_t used_ = 0;      // slots used in the last block
  size_t capacity_ = 0;  // slots of the last block
};

}  // namespace db
