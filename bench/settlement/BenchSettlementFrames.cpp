// The itemised works of unit project u1 (7,611 rows) in the settlement's data-sheet view:
// - loading the saved sheet (statement, grid, item totals) and rolling the headings up, against the same
//   statement stepped into a vector of rows by bare SQLite, parents through a hash map and the eight
//   sums per parent in a straight loop; both sides must give the same settled total of the items;
// - a settled quantity typed on every item (row rule, rows below, headings, totals) and the save
//   with what follows it (resource summary, measures, fee summary, labour stages), against the same
//   row routine on plain rows in a loop (items, the rows below by their share, the headings) written
//   by prepared UPDATEs in one transaction; the stored settled totals of the items must agree.
// Prints "ratio: frame_settlement_sheet_load_vs_raw <ours / yardstick>" and
// "ratio: frame_settlement_edit_save_vs_raw ...".
#include "bench/settlement/BenchSettlementFrames.h"

#include "app/calc/uCalcRow.h"
#include "app/calc/uFinishRows.h"
#include "app/calc/uGSListValue.h"
#include "app/progress/frames/uFrameCache.h"
#include "app/settlement/uFinHTNFBFXA.h"
#include "app/settlement/uFinishWorkMainA.h"
#include "app/settlement/uFinishWorkSelects.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uRadix.h"
#include "platform/db/Query.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace bench_settlement {
namespace {

// The order and the count matter here: SumRaw takes index 3, JSHJ, as the settled total, and its
// arrays and loops are fixed at eight, so a change to this list needs a matching change there.
const char* const kAmounts[] = {"FXNHJ", "FXWHJ", "YSHJ", "JSHJ", "ZJHJ", "FXNDERGFHJ", "FXWDERGFHJ", "JSDERGFHJ"};

// The fastest run stands for a side, which keeps delays from other load on the machine out of the
// ratio. The list must not be empty, because the result of min_element is dereferenced directly.
double Least(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

// Puts a copy of `from` in place of the project database and connects to it. The old file goes
// first because QFile::copy does not overwrite an existing one, so an earlier connection should be
// closed with Done before this runs.
void Fresh(const QString& from) {
  QFile::remove(ProjectDBFileName());
  QFile::copy(from, ProjectDBFileName());
  ConnectProjectDB();
  CreateGSListValue();
}

// Undoes Fresh in reverse order. The benchmark calls it before it copies the database file, so
// that the copy is taken with the connection closed.
void Done() {
  FreeGSListValue();
  DisconnectProjectDB();
}

QString Scalar(const QString& sql) { return dmData().ConJS.ScalarValue(sql).toString(); }

// The view on the bill node with u1 chosen: the itemised works frame in front.
std::unique_ptr<TfmFinishWorkMainA> OpenView(const QString& billNode, TfmFinHTNFBFXA*& frame) {
  // The choice runs from the outside in: the bill node in the navigation tree, then unit u1 in the
  // child tree, and the frame is asked for last. `frame` is null when the view returns none or one
  // of another class, so callers test it; they also keep the view alive while they use the frame.
  auto view = std::make_unique<TfmFinishWorkMainA>();
  view->resize(1024, 728);
  view->show();
  view->qryTreeNavBar->Locate(QStringLiteral("GUIDA"), billNode);
  view->NavigateToNavRow();
  view->qryChildTreeA->Locate(QStringLiteral("GUIDC"), QStringLiteral("u1"));
  view->ChildTreeViewAClick();
  frame = qobject_cast<TfmFinHTNFBFXA*>(view->ItemisedWorksFrame());
  return view;
}

// Cells are held by position, `names[c]` naming cell c of each row, so SumRaw can look a column up
// once and then index straight into the rows.
struct TRawRows {
  QStringList names;
  std::vector<std::vector<QVariant>> rows;
  // Gives -1 for a name the statement did not return. SumRaw uses the answer as an index, so the
  // statement has to return each column it asks for.
  int Column(const char* name) const { return int(names.indexOf(QLatin1String(name))); }
};

QVariant ColumnValue(sqlite3_stmt* s, int column) {
  switch (sqlite3_column_type(s, column)) {
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(s, column)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(s, column));
    case SQLITE_NULL: return QVariant();
    default:
      return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, column)),
                                        sqlite3_column_bytes(s, column)));
  }
}

// The sheet's statement stepped by bare SQLite.
TRawRows StepSheet(sqlite3* db, const QString& select, const QString& contract, const QString& unitRow, const QString& unit) {
  TRawRows out;
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, select.toUtf8().constData(), -1, &s, nullptr);
  const auto bind = [&](const char* name, const QString& value) {
    const QByteArray bytes = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy of the text, which is needed because `bytes`
    // is gone when the lambda returns, before the first step.
    sqlite3_bind_text(s, sqlite3_bind_parameter_index(s, name), bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
  };
  bind(":c", contract);
  bind(":n", unitRow);
  bind(":u", unit);
  const int columns = sqlite3_column_count(s);
  for (int c = 0; c < columns; ++c) out.names << QString::fromUtf8(sqlite3_column_name(s, c));
  while (sqlite3_step(s) == SQLITE_ROW) {
    std::vector<QVariant> row(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c) row[size_t(c)] = ColumnValue(s, c);
    out.rows.push_back(std::move(row));
  }
  sqlite3_finalize(s);
  return out;
}

// Parents through a hash map, the eight sums per parent bottom-up; the settled total of the items.
double SumRaw(TRawRows& sheet) {
  const int dataID = sheet.Column("DataID"), parent = sheet.Column("Parent"), proID = sheet.Column("ProID");
  std::vector<int> amounts;
  for (const char* a : kAmounts) amounts.push_back(sheet.Column(a));
  QHash<QString, int> rowOf;
  // Maps a DataID to its row index, so that finding a parent costs one lookup. Should a DataID
  // occur twice, the later row wins.
  for (int r = 0; r < int(sheet.rows.size()); ++r) rowOf.insert(sheet.rows[size_t(r)][size_t(dataID)].toString(), r);
  std::vector<int> order(sheet.rows.size());
  for (int r = 0; r < int(order.size()); ++r) order[size_t(r)] = r;
  // Longest DataID first puts children before their parents, as a child's key is longer than its
  // parent's: a 24-character key comes before the 16-character one above it. A heading's sums are
  // therefore complete when its turn comes.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return sheet.rows[size_t(a)][size_t(dataID)].toString().size() > sheet.rows[size_t(b)][size_t(dataID)].toString().size();
  });
  std::vector<std::array<double, 8>> sums(sheet.rows.size());
  double total = 0;
  for (int r : order) {
    const auto& row = sheet.rows[size_t(r)];
    std::array<double, 8> own{};
    const int kind = row[size_t(proID)].toInt();
    // Headings, with ProID below 1, take what their children have added up; other rows take their
    // stored amounts. An item thus counts by its own figures, and the rows below it are not
    // counted a second time.
    for (size_t i = 0; i < 8; ++i) own[i] = kind < 1 ? sums[size_t(r)][i] : row[size_t(amounts[i])].toDouble();
    if (kind == 1) total += own[3];
    // Rows with ProID 3 pass nothing upwards.
    if (kind == 3) continue;
    const auto up = rowOf.constFind(row[size_t(parent)].toString());
    // The top row has no parent in the sheet, so its sums end there.
    if (up == rowOf.cend()) continue;
    for (size_t i = 0; i < 8; ++i) sums[size_t(*up)][i] += own[i];
  }
  return RoundByFormat3(total);
}

// The edit's yardstick: every item by the row routine, the rows below by their share, the headings
// summed, written by prepared UPDATEs in one transaction.
void RawEditSave(sqlite3* db, const QString& select, const QString& contract, const QString& unitRow, const QString& unit) {
  TRawRows sheet = StepSheet(db, select, contract, unitRow, unit);
  std::vector<calc::MemRow> rows;
  rows.reserve(sheet.rows.size());
  for (const auto& values : sheet.rows) {
    calc::MemRow row(sheet.names);
    for (int c = 0; c < sheet.names.size(); ++c) row.Put(sheet.names[c], values[size_t(c)]);
    rows.push_back(std::move(row));
  }
  QHash<QString, QList<int>> children;
  // Row indices grouped by parent key. They stay valid because `rows` is neither resized nor
  // reordered from here on; the later sort works on a separate list of indices.
  for (int r = 0; r < int(rows.size()); ++r) children[rows[size_t(r)].Text(QStringLiteral("Parent"))] << r;
  // Collects all rows below a key, depth first. A lambda cannot name itself, so it is handed in as
  // `self`. The Parent links must form a tree, as a loop in them would never end.
  const auto below = [&](const QString& key, QList<int>& out, const auto& self) -> void {
    for (int child : children.value(key)) {
      out << child;
      self(rows[size_t(child)].Text(QStringLiteral("DataID")), out, self);
    }
  };
  for (calc::MemRow& item : rows) {
    if (item.Int(QStringLiteral("ProID")) != 1) continue;
    const double contractQuantity = item.Float(QStringLiteral("YSGCL"));
    // The same rule as in the timed edit of the view: 1.2 times the contract quantity, rounded, so
    // 10 becomes 12. Both sides must use one factor or their stored totals cannot agree.
    item.Put(QStringLiteral("JSGCL"), RoundByFormat1(contractQuantity * 1.2));
    CalcFinishFBFXRow(item, nullptr, QStringLiteral("JSGCL"));
    QList<int> sub;
    below(item.Text(QStringLiteral("DataID")), sub, below);
    for (int r : sub) {
      calc::MemRow& row = rows[size_t(r)];
      // A row below keeps its share of the item: with a contract quantity of 10 settled at 12, a
      // row of 2.5 gets 2.5 / 10 * 12 = 3. An item with contract quantity 0 gives 0, which avoids
      // the division. The item's own JSGCL must already be set.
      row.Put(QStringLiteral("JSGCL"),
              contractQuantity == 0 ? 0 : RoundByFormat1(row.Float(QStringLiteral("YSGCL")) / contractQuantity * item.Float(QStringLiteral("JSGCL"))));
      CalcFinishFBFXRow(row, nullptr, QStringLiteral("JSGCL"));
    }
  }
  std::vector<int> order(rows.size());
  for (int r = 0; r < int(order.size()); ++r) order[size_t(r)] = r;
  // Deepest headings first again, and after all items are priced, so that each heading sums
  // finished children.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return rows[size_t(a)].Text(QStringLiteral("DataID")).size() > rows[size_t(b)].Text(QStringLiteral("DataID")).size();
  });
  for (int r : order) {
    calc::MemRow& row = rows[size_t(r)];
    if (row.Int(QStringLiteral("ProID")) >= 1) continue;
    const QList<int> kids = children.value(row.Text(QStringLiteral("DataID")));
    // A heading without children keeps the amounts it was loaded with instead of being set to 0.
    if (kids.isEmpty()) continue;
    for (const char* a : kAmounts) {
      double sum = 0;
      for (int k : kids) sum += rows[size_t(k)].Float(QLatin1String(a));
      row.Put(QLatin1String(a), sum);
    }
  }
  // This order fixes the parameter numbers: the 15 columns take parameters 1 to 15 and SID takes
  // 16. The SET list and the binding loop both follow it.
  const QStringList written{"JSGCL", "PCL", "IsTZ", "FXNGCL", "FXNZHDJ", "FXNHJ", "FXWGCL", "FXWZHDJ", "FXWHJ",
                            "YSHJ", "JSHJ", "ZJHJ", "FXNDERGFHJ", "FXWDERGFHJ", "JSDERGFHJ"};
  QStringList sets;
  for (const QString& c : written) sets << c + QStringLiteral(" = ?");
  // One transaction around the updates; without it SQLite would commit each row by itself, and the
  // yardstick would mostly measure those commits.
  sqlite3_exec(db, "Begin", nullptr, nullptr, nullptr);
  sqlite3_stmt* update = nullptr;
  sqlite3_prepare_v2(db,
                     (QStringLiteral("Update FinishWork_JSFBFX Set ") + sets.join(QStringLiteral(", ")) +
                      QStringLiteral(" Where SID = ?"))
                         .toUtf8()
                         .constData(),
                     -1, &update, nullptr);
  for (const calc::MemRow& row : rows) {
    // A statement that has been stepped must be reset before new values can be bound to it.
    sqlite3_reset(update);
    for (int c = 0; c < written.size(); ++c) sqlite3_bind_double(update, c + 1, row.Float(written[c]));
    sqlite3_bind_int64(update, int(written.size()) + 1, row.Int(QStringLiteral("SID")));
    sqlite3_step(update);
  }
  sqlite3_finalize(update);
  sqlite3_exec(db, "Commit", nullptr, nullptr, nullptr);
}

// Reads through the application's connection, so the project database must be connected. The sum
// over no rows is NULL and comes out as 0.
double StoredItemTotal(const QString& unitRow) {
  return RoundByFormat3(dmData()
                            .ConJS
                            .ScalarValue(QStringLiteral("Select Sum(JSHJ) From FinishWork_JSFBFX Where GUIDB = :n And "
                                                        "ProID = 1 And IsDel = 0"),
                                         {{QStringLiteral("n"), unitRow}})
                            .toDouble());
}

}  // namespace

int RunFrameSheetBenchmarks(const QString& edited, const QString& billNode) {
  // Composed beyond-risk prices left out: the yardstick prices every item by its own row alone.
  const QString plain = edited + QStringLiteral(".plain.db");
  Fresh(edited);
  dmData().ConJS.Execute(QStringLiteral("Update FinishWork_JSFBFX Set FXWPriceTag = 0"));
  dmData().ConJS.Execute(QStringLiteral("Delete From FinishWork_JSFBFX_FXW"));
  const QString unitRow = Scalar(QStringLiteral("Select GUIDA From FinishWork_ChildTree Where GUIDC = 'u1' And IsType = 3"));
  const QString contract = QStringLiteral("c1");
  // Its column list comes from the table.
  const QString select = settlement::JSFBFXSelect();
  // Closed before the copy, so that `plain` holds both changes made above. Each edit run on either
  // side starts from this file.
  Done();
  QFile::remove(plain);
  QFile::copy(ProjectDBFileName(), plain);

  // A settled quantity on every item, then the save.
  const QString saved = edited + QStringLiteral(".saved.db");
  std::vector<double> editOurs, editRaw;
  double ourStored = 0, rawStored = 0;
  int items = 0;
  for (int run = 0; run < 3; ++run) {
    Fresh(plain);
    {
      TfmFinHTNFBFXA* frame = nullptr;
      auto view = OpenView(billNode, frame);
      if (!frame) return 1;
      db::Query& sheet = *frame->qryJSFBFX;
      const int proID = sheet.FieldIndex(QStringLiteral("ProID")), contractQuantity = sheet.FieldIndex(QStringLiteral("YSGCL"));
      QElapsedTimer timer;
      timer.start();
      items = 0;
      for (int row = 0; row < sheet.RecordCount(); ++row) {
        if (sheet.RowValue(row, proID).toInt() != 1) continue;
        // RowValue counts rows from 0 but SetRecNo from 1, hence the + 1.
        sheet.SetRecNo(row + 1);
        frame->EditField(QStringLiteral("JSGCL"),
                         QString::number(RoundByFormat1(sheet.RowValue(row, contractQuantity).toDouble() * 1.2)));
        ++items;
      }
      // The save is inside the timed span, while opening the view and closing it are outside.
      frame->SaveData();
      editOurs.push_back(timer.nsecsElapsed() / 1e6);
      view->close();
    }
    ourStored = StoredItemTotal(unitRow);
    Done();
    // Keeps the edited database for the load benchmark below. Each run replaces it, so the copy of
    // the last run is the one that gets loaded.
    QFile::remove(saved);
    QFile::copy(ProjectDBFileName(), saved);
    // Brings back the unedited sheet, then disconnects so that bare SQLite works on the file
    // alone. The time that follows covers opening, reading, calculating, writing and closing.
    Fresh(plain);
    Done();
    QElapsedTimer timer;
    timer.start();
    {
      sqlite3* db = nullptr;
      sqlite3_open(ProjectDBFileName().toUtf8().constData(), &db);
      RawEditSave(db, select, contract, unitRow, QStringLiteral("u1"));
      sqlite3_close(db);
    }
    editRaw.push_back(timer.nsecsElapsed() / 1e6);
    ConnectProjectDB();
    rawStored = StoredItemTotal(unitRow);
    DisconnectProjectDB();
  }
  // Compares the totals of the last run, with half a cent of room for floating-point error. A
  // ratio is printed only if both sides did the same work.
  if (std::abs(ourStored - rawStored) > 0.005) {
    std::fprintf(stderr, "bench_settlement: stored totals differ: %.2f against %.2f\n", ourStored, rawStored);
    return 1;
  }
  std::printf("data-sheet view, settling all %d items of a unit and saving (JSHJ %.2f): ours %.1f ms, raw SQLite %.1f ms\n",
              items, ourStored, Least(editOurs), Least(editRaw));
  // Below 1 the view is faster than the yardstick, above 1 it is slower.
  std::printf("ratio: frame_settlement_edit_save_vs_raw %.3f\n", Least(editOurs) / Least(editRaw));

  // Loading the sheet as saved.
  std::vector<double> loadOurs, loadRaw;
  double ourTotal = 0, rawTotal = 0;
  int rows = 0, rawRows = 0;
  Fresh(saved);
  {
    TfmFinHTNFBFXA* frame = nullptr;
    auto view = OpenView(billNode, frame);
    if (!frame) {
      std::fprintf(stderr, "bench_settlement: no itemised works frame\n");
      return 1;
    }
    for (int run = 0; run < 3; ++run) {
      QElapsedTimer timer;
      timer.start();
      // The roll-up must follow the load, and JSMoney is read after both. CancelUpdates comes once
      // the time is taken, so it is not counted.
      frame->LoadData(frame->FSelfData);
      frame->RollUpGroupTotals();
      loadOurs.push_back(timer.nsecsElapsed() / 1e6);
      ourTotal = frame->FSelfData.JSMoney;
      rows = frame->qryJSFBFX->RecordCount();
      frame->qryJSFBFX->CancelUpdates();
    }
    sqlite3* db = nullptr;
    // A second connection beside the application's, which is still open; this side only reads.
    sqlite3_open(ProjectDBFileName().toUtf8().constData(), &db);
    for (int run = 0; run < 3; ++run) {
      QElapsedTimer timer;
      timer.start();
      TRawRows sheet = StepSheet(db, select, contract, unitRow, QStringLiteral("u1"));
      rawTotal = SumRaw(sheet);
      rawRows = int(sheet.rows.size());
      loadRaw.push_back(timer.nsecsElapsed() / 1e6);
    }
    sqlite3_close(db);
    view->close();
  }
  Done();
  // The row counts are compared as well, since a row missing on one side need not change the total
  // of the items.
  if (std::abs(ourTotal - rawTotal) > 0.005 || rows != rawRows) {
    std::fprintf(stderr, "bench_settlement: loaded sheets differ: %d rows, %.2f against %d rows, %.2f\n", rows, ourTotal,
                 rawRows, rawTotal);
    return 1;
  }
  std::printf("data-sheet view, loading the itemised works of a unit (%d rows, JSHJ %.2f): ours %.1f ms, raw SQLite %.1f ms\n",
              rows, ourTotal, Least(loadOurs), Least(loadRaw));
  std::printf("ratio: frame_settlement_sheet_load_vs_raw %.3f\n", Least(loadOurs) / Least(loadRaw));

  return 0;
}

}  // namespace bench_settlement
