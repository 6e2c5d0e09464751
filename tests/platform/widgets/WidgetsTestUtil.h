#pragma once
// Memory tables filled from literal rows, and a recorder of what item models tell their views.
#include "platform/db/MemTable.h"
#include "tests/support/MemTableRows.h"

#include <QAbstractItemModel>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <ostream>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace widgets::test {

// Fields as "Name:type" with type i (integer), f (float) or t (text, the default).
inline std::unique_ptr<db::MemTable> MakeTable(const QStringList& fields, const std::vector<QVariantList>& rows) {
  auto table = std::make_unique<db::MemTable>();
  table->SetName(QStringLiteral("mtTest"));
  for (const QString& spec : fields) {
    const QStringList parts = spec.split(u':');
    const QString type = parts.value(1, QStringLiteral("t"));
    table->AddFieldDef(parts[0], type == u"i" ? db::FieldType::Integer
                                 : type == u"f" ? db::FieldType::Float
                                                : db::FieldType::Text);
  }
  table->CreateDataSet();
  testsupport::AppendRows(*table, rows);
  return table;
}

// Counts the model's signals by kind.
struct ModelSignals : QObject {
  int resets = 0, inserts = 0, removes = 0, changes = 0, layouts = 0;
  explicit ModelSignals(QAbstractItemModel& model) {
    connect(&model, &QAbstractItemModel::modelReset, this, [this] { ++resets; });
    connect(&model, &QAbstractItemModel::rowsInserted, this, [this] { ++inserts; });
    connect(&model, &QAbstractItemModel::rowsRemoved, this, [this] { ++removes; });
    connect(&model, &QAbstractItemModel::dataChanged, this, [this] { ++changes; });
    connect(&model, &QAbstractItemModel::layoutChanged, this, [this] { ++layouts; });
  }
  int Total() const { return resets + inserts + removes + changes + layouts; }
};

}  // namespace widgets::test
