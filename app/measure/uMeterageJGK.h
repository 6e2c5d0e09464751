#pragma once
// Component-quantity files "*.JGK" of a quantity-takeoff program: SQLite databases with the tables
// CompDetail_ (component summaries) and CompDetailTemp (their details). A file is read on a
// read-only connection of its own that runs nothing of the file's schema, then copied into
// MeterageMXGCL and MeterageMXGCLB as one batch of the stage.
#include <QString>
#include <QVariant>
#include <array>
#include <vector>

namespace measure {

struct TJGKFile {
  // GroupID, content, Unit, colval, Hsjss, Expression, PositionInfo, SpecialtyType
  std::vector<std::array<QVariant, 8>> summaries;
  // GJBH, GJMC, WZXX, SXVAL, JSSSM, SXMC, LC
  std::vector<std::array<QVariant, 7>> details;
};

// Reads the two tables; false with the reason when the file is no database, lacks a table or a
// column, or holds something other than a plain table under those names.
bool ReadJGKFile(const QString& path, TJGKFile& file, QString& error);

// Reads the file and files its rows for the node as a new batch of the stage (the stage's GUIDB),
// dropping the previous batch with the lines taken from it (deleteLines) or keeping those lines
// unlinked. One project transaction: on any failure nothing is written, the stage keeps its batch
// and the result is false with the reason. `batch` gets the new batch key.
bool LoadJGK(const QString& path, const QString& node, const QString& stage, const QString& previousBatch,
             bool deleteLines, QString& batch, QString& error);

}  // namespace measure
