// The measurement sums of one node (TJGCL scope 1) and the cascade of soft deletes (RelationDEL)
// after a unit project with half the items was deleted, on a node of 20,000 items in three sheets
// with 4 stages and 5 detail lines per item and stage (400,000 lines). Yardstick in the same run:
// the rows read once by raw prepared SELECTs into vectors, summed or followed in a loop, written
// back by raw prepared UPDATEs in one transaction. Both start from copies of one database and must
// end with the same rows.
// Prints "ratio: meterage_tjgcl_20k_vs_raw <ours / yardstick>" and
// "ratio: meterage_relationdel_vs_raw <ours / yardstick>".
#include "app/measure/uMeterageSums.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uLog.h"
#include "app/tools/uMeterageCascade.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uProjectTransaction.h"
#include "bench/common/Median.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Two units of 10,000 items give 20,000 items and, at one heading per 100 items, 200 headings.
// Each item has 4 stage rows with 5 lines each, so MeterageB gets 80,000 stage rows and 400,000
// detail lines.
constexpr int kUnits = 2;
constexpr int kItemsPerUnit = 10000;
constexpr int kItemsPerHeading = 100;
constexpr int kStages = 4;
constexpr int kLinesPerStage = 5;
const char* const kNode = "node";

// Owns one SQLite connection for its scope. Copying is deleted because two owners would close the
// same handle twice.
struct Raw {
  sqlite3* db = nullptr;
  explicit Raw(const QString& path) { sqlite3_open(path.toUtf8().constData(), &db); }
  ~Raw() { sqlite3_close(db); }
  Raw(const Raw&) = delete;
  Raw& operator=(const Raw&) = delete;
  void Exec(const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
};

// Owns one prepared statement. It must be destroyed before its Raw, since sqlite3_close refuses to
// close a connection that still has unfinalized statements; declaring it after the Raw in the same
// or an inner scope ensures that.
class Statement {
 public:
  Statement(Raw& raw, const char* sql) { sqlite3_prepare_v2(raw.db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  // SQLITE_TRANSIENT makes SQLite copy the text. Callers bind temporaries such as
  // std::string(kNode) and step in a later statement, when the temporary is already gone.
  Statement& Bind(int i, const std::string& text) {
    sqlite3_bind_text(stmt_, i, text.c_str(), int(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  // Integers are cast to qint64 at the call, because a plain int would be ambiguous between this
  // overload and the one for double.
  Statement& Bind(int i, qint64 value) {
    sqlite3_bind_int64(stmt_, i, value);
    return *this;
  }
  Statement& Bind(int i, double value) {
    sqlite3_bind_double(stmt_, i, value);
    return *this;
  }
  bool Step() { return sqlite3_step(stmt_) == SQLITE_ROW; }
  // For statements that return no rows. The reset is needed before the next Bind, which SQLite
  // rejects on a statement that has been stepped and not reset. Bound values survive the reset.
  void Run() {
    sqlite3_step(stmt_);
    sqlite3_reset(stmt_);
  }
  // Columns count from 0, whereas the parameters of Bind count from 1.
  qint64 Int(int i) const { return sqlite3_column_int64(stmt_, i); }
  double Real(int i) const { return sqlite3_column_double(stmt_, i); }
  // A NULL column comes back as an empty string, so the cascade treats a NULL parent and an empty
  // one alike.
  std::string Text(int i) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
    return text ? std::string(text) : std::string();
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

std::string Key(const char* prefix, int n) { return prefix + std::to_string(n); }

// The node: a project with kUnits unit projects, each with headings and items in three sheets,
// stage rows and detail lines.
void BuildNode(const QString& path) {
  Raw raw(path);
  raw.Exec("BEGIN");
  Statement stage(raw, "INSERT INTO MeterageAttr (GUIDA,HTGUID,Name,ISDEL) VALUES (?,?,?,0)");
  for (int s = 0; s < kStages; ++s) stage.Bind(1, Key("s", s)).Bind(2, std::string(kNode)).Bind(3, Key("阶段", s)).Run();
  Statement tree(raw,
                 "INSERT INTO MeterageChildTree (GUIDA,GUIDB,GUIDC,GUIDD,Name,Leve,HTGUID,IsDel) VALUES (?,?,?,?,?,?,?,0)");
  // The root of the project tree. Its GUIDC is "p" and its GUIDD is empty; a child names its
  // parent's GUIDC in its own GUIDD.
  tree.Bind(1, std::string("p")).Bind(2, std::string(kNode)).Bind(3, std::string("p")).Bind(4, std::string(""))
      .Bind(5, std::string("项目")).Bind(6, qint64(1)).Bind(7, std::string(kNode)).Run();
  Statement item(raw,
                 "INSERT INTO MeterageA (GUIDA,GUIDB,GUIDC,GUIDD,HTGUID,GCGUID,QDType,ProID,IsDel,YSGCL,OrderIndex) "
                 "VALUES (?,?,?,?,?,?,?,?,0,10,?)");
  Statement row(raw,
                "INSERT INTO MeterageB (Level,ParentSID,HTGUID,GCGUID,XMGUID,AttribGUID,JieG,IsDel,OrderIndex) "
                "VALUES (?,?,?,?,?,?,?,0,?)");
  // One counter runs through MeterageA and MeterageB together, so no OrderIndex given out here
  // occurs twice across the two tables.
  qint64 order = 0;
  for (int u = 0; u < kUnits; ++u) {
    const std::string unit = Key("u", u);
    tree.Bind(1, unit).Bind(2, std::string(kNode)).Bind(3, unit).Bind(4, std::string("p")).Bind(5, unit)
        .Bind(6, qint64(3)).Bind(7, std::string(kNode)).Run();
    std::string heading;
    for (int i = 0; i < kItemsPerUnit; ++i) {
      // Of every ten items seven go to sheet 1, one to sheet 2 and two to sheet 3: i = 6 gives 1,
      // i = 7 gives 2, i = 8 and 9 give 3.
      const int sheet = i % 10 < 7 ? 1 : (i % 10 < 8 ? 2 : 3);
      // Items 0, 100, 200 and so on first open a new heading, and the items that follow hang below
      // it through their GUIDD. A heading carries ProID 0 and an item ProID 1, which is how
      // RawSums tells them apart.
      if (i % kItemsPerHeading == 0) {
        heading = Key((unit + "h").c_str(), i);
        item.Bind(1, heading).Bind(2, unit).Bind(3, heading).Bind(4, std::string("")).Bind(5, std::string(kNode))
            .Bind(6, unit).Bind(7, qint64(1)).Bind(8, qint64(0)).Bind(9, ++order).Run();
      }
      const std::string key = Key((unit + "i").c_str(), i);
      item.Bind(1, key).Bind(2, unit).Bind(3, key).Bind(4, heading).Bind(5, std::string(kNode)).Bind(6, unit)
          .Bind(7, qint64(sheet)).Bind(8, qint64(1)).Bind(9, ++order).Run();
      for (int s = 0; s < kStages; ++s) {
        row.Bind(1, qint64(0)).Bind(2, qint64(0)).Bind(3, std::string(kNode)).Bind(4, unit).Bind(5, key)
            .Bind(6, Key("s", s)).Bind(7, std::string("")).Bind(8, ++order).Run();
        // The id is read before any detail line goes in, because each further insert on this
        // connection changes it. The lines keep it as their ParentSID.
        const qint64 stageRow = sqlite3_last_insert_rowid(raw.db);
        // The quantities are bound as the texts "1.5" to "5.5", which add up to 17.5 for a stage
        // row and, over four stages, to 70 for an item.
        for (int l = 0; l < kLinesPerStage; ++l)
          row.Bind(1, qint64(1)).Bind(2, stageRow).Bind(3, std::string(kNode)).Bind(4, unit).Bind(5, key)
              .Bind(6, Key("s", s)).Bind(7, std::to_string(l + 1) + ".5").Bind(8, ++order).Run();
      }
    }
  }
  raw.Exec("COMMIT");
}

// ---- the yardsticks ----

void RawSums(const QString& path) {
  // Works upwards in three passes: detail lines are added up by their stage row, stage rows by
  // their item, and the items then get their totals. Each pass needs the map filled by the one
  // before.
  Raw raw(path);
  raw.Exec("BEGIN");
  QHash<qint64, double> byStage;
  {
    // The inner scope finalizes the reading statement before the updates start, so the table is
    // not changed under an open SELECT.
    Statement lines(raw, "SELECT ParentSID,JieG FROM MeterageB WHERE IsDel>=0 AND Level>0 AND HTGUID=?");
    lines.Bind(1, std::string(kNode));
    while (lines.Step()) byStage[lines.Int(0)] += lines.Real(1);
  }
  QHash<QString, double> byItem;
  std::vector<std::pair<qint64, double>> stageRows;
  {
    Statement stages(raw, "SELECT SID,XMGUID FROM MeterageB WHERE IsDel>=0 AND Level=0 AND HTGUID=?");
    stages.Bind(1, std::string(kNode));
    while (stages.Step()) {
      // A stage row without lines yields 0 here and is still written, so an old value does not
      // stay behind.
      const double value = byStage.value(stages.Int(0));
      stageRows.emplace_back(stages.Int(0), value);
      byItem[QString::fromStdString(stages.Text(1))] += value;
    }
  }
  Statement writeStage(raw, "UPDATE MeterageB SET JieG=? WHERE SID=?");
  for (const auto& [sid, value] : stageRows) writeStage.Bind(1, value).Bind(2, sid).Run();
  std::vector<std::pair<qint64, double>> items;
  {
    // ProID=1 leaves the headings out, so their SumGCL is not touched. An item without stage rows
    // gets 0.
    Statement read(raw, "SELECT SID,GUIDA FROM MeterageA WHERE IsDel>=0 AND ProID=1 AND HTGUID=?");
    read.Bind(1, std::string(kNode));
    while (read.Step()) items.emplace_back(read.Int(0), byItem.value(QString::fromStdString(read.Text(1))));
  }
  Statement writeItem(raw, "UPDATE MeterageA SET SumGCL=? WHERE SID=?");
  for (const auto& [sid, value] : items) writeItem.Bind(1, value).Bind(2, sid).Run();
  raw.Exec("COMMIT");
}

// The cascade for this shape of data: project-tree nodes below deleted ones, their items, the items
// below deleted items, their stage rows and lines.
void RawCascade(const QString& path) {
  // Goes down the levels in order: the deleted tree nodes decide which items go, and the deleted
  // items decide which stage rows and lines go. The sets hold the rows already deleted as well as
  // the new ones; the vectors hold only the rows that still need an update.
  Raw raw(path);
  raw.Exec("BEGIN");
  QSet<QString> deletedTree, deletedItems;
  std::vector<qint64> treeRows, itemRows, lineRows;
  {
    QHash<QString, QString> parentOf;  // GUIDC -> GUIDD of live rows
    // Both maps are keyed by GUIDC, so it has to be unique among the live rows; of two rows
    // sharing one, only the last read would be kept.
    QHash<QString, std::pair<qint64, QString>> liveByC;
    QSet<QString> deletedC;
    Statement read(raw, "SELECT SID,GUIDA,GUIDC,GUIDD,IsDel FROM MeterageChildTree");
    while (read.Step()) {
      const QString c = QString::fromStdString(read.Text(2));
      // -1 marks a deleted row and 0 a live one. Rows with any other value take no part in the
      // cascade.
      if (read.Int(4) == -1) {
        deletedTree.insert(QString::fromStdString(read.Text(1)));
        deletedC.insert(c);
      } else if (read.Int(4) == 0) {
        parentOf.insert(c, QString::fromStdString(read.Text(3)));
        liveByC.insert(c, {read.Int(0), QString::fromStdString(read.Text(1))});
      }
    }
    // The hash has no useful order, so a grandchild can be visited before its parent is known to
    // be deleted. The passes repeat until one finds nothing new, and they must end because each
    // successful pass removes at least one row.
    for (bool changed = true; changed;) {
      changed = false;
      for (auto it = parentOf.begin(); it != parentOf.end();) {
        // An empty GUIDD means no parent. Without this test a root would fall with any deleted row
        // whose GUIDC happens to be empty.
        if (!it.value().isEmpty() && deletedC.contains(it.value())) {
          // value() returns a temporary, which the const reference keeps alive to the end of the
          // block.
          const auto& [sid, guida] = liveByC.value(it.key());
          treeRows.push_back(sid);
          deletedTree.insert(guida);
          deletedC.insert(it.key());
          // Erasing comes last because the lines above still use it.key(); the returned iterator
          // already stands on the next entry, so there is no increment here.
          it = parentOf.erase(it);
          changed = true;
        } else {
          ++it;
        }
      }
    }
  }
  {
    Statement read(raw, "SELECT SID,GUIDA,GCGUID,GUIDC,GUIDD,IsDel FROM MeterageA");
    QSet<QString> deletedC;
    struct Live {
      qint64 sid;
      QString guida, guidc, guidd;
    };
    std::vector<Live> live;
    while (read.Step()) {
      const QString guida = QString::fromStdString(read.Text(1));
      if (read.Int(5) == -1) {
        deletedItems.insert(guida);
        deletedC.insert(QString::fromStdString(read.Text(3)));
      } else if (read.Int(5) == 0) {
        // Items and headings of a deleted unit go at once by their GCGUID. With u0 deleted that
        // takes its 100 headings and 10,000 items, 10,100 rows. The others wait in live for the
        // search by parent below.
        if (deletedTree.contains(QString::fromStdString(read.Text(2)))) {
          itemRows.push_back(read.Int(0));
          deletedItems.insert(guida);
          deletedC.insert(QString::fromStdString(read.Text(3)));
        } else {
          live.push_back({read.Int(0), guida, QString::fromStdString(read.Text(3)), QString::fromStdString(read.Text(4))});
        }
      }
    }
    // The same repeated search as for the tree, now over items whose parent item was deleted. The
    // fields are copied out before erase, which moves the later elements down.
    for (bool changed = true; changed;) {
      changed = false;
      for (auto it = live.begin(); it != live.end();) {
        if (!it->guidd.isEmpty() && deletedC.contains(it->guidd)) {
          itemRows.push_back(it->sid);
          deletedItems.insert(it->guida);
          deletedC.insert(it->guidc);
          it = live.erase(it);
          changed = true;
        } else {
          ++it;
        }
      }
    }
  }
  {
    // Stage rows and detail lines both carry the item's key in XMGUID, so one pass catches both
    // without following ParentSID. For one unit that is 10,000 items times 4 stages times 6 rows,
    // or 240,000.
    Statement read(raw, "SELECT SID,XMGUID FROM MeterageB WHERE IsDel=0");
    while (read.Step())
      if (deletedItems.contains(QString::fromStdString(read.Text(1)))) lineRows.push_back(read.Int(0));
  }
  // The updates start only when all three tables have been read, so every decision above rests on
  // the state before the cascade.
  Statement tree(raw, "UPDATE MeterageChildTree SET IsDel=-1 WHERE SID=?");
  for (qint64 sid : treeRows) tree.Bind(1, sid).Run();
  Statement items(raw, "UPDATE MeterageA SET IsDel=-1 WHERE SID=?");
  for (qint64 sid : itemRows) items.Bind(1, sid).Run();
  Statement lines(raw, "UPDATE MeterageB SET IsDel=-1 WHERE SID=?");
  for (qint64 sid : lineRows) lines.Bind(1, sid).Run();
  raw.Exec("COMMIT");
}

// ---- comparison ----

QString Digest(const QString& path, const char* sql) {
  // Reduces a database to one short text: column 0 is added up as a real number and column 1 as an
  // integer. Three decimals absorb the rounding noise of adding the same numbers in another order.
  Raw raw(path);
  Statement read(raw, sql);
  double total = 0;
  qint64 count = 0;
  while (read.Step()) {
    total += read.Real(0);
    count += read.Int(1);
  }
  return QStringLiteral("%1/%2").arg(total, 0, 'f', 3).arg(count);
}

const char* const kSumsDigest =
    "SELECT (SELECT total(JieG) FROM MeterageB WHERE Level=0) + (SELECT total(SumGCL) FROM MeterageA), "
    "(SELECT count(*) FROM MeterageA WHERE SumGCL IS NOT NULL)";
// Packs three counts into one integer. With u0 deleted, 240,000 lines, 10,100 items and 1 tree row
// give 240000101001. The counts stay apart only while there are fewer than 10 tree rows and
// 100,000 items.
const char* const kCascadeDigest =
    "SELECT 0, (SELECT count(*) FROM MeterageB WHERE IsDel=-1) * 1000000 + (SELECT count(*) FROM MeterageA WHERE IsDel=-1) * 10 "
    "+ (SELECT count(*) FROM MeterageChildTree WHERE IsDel=-1)";

bool Fresh(const QString& base, const QString& target) {
  // QFile::copy does not overwrite, so the old copy has to go first. The result of remove is
  // ignored because on the first run there is nothing to remove.
  QFile::remove(target);
  return QFile::copy(base, target) && QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
}

void DeleteFirstUnit(const QString& path) {
  Raw raw(path);
  // u0 is the key BuildNode gives the first unit. Only its tree row is marked; its items and lines
  // stay live and are left for the cascade to find.
  raw.Exec("UPDATE MeterageChildTree SET IsDel=-1 WHERE GUIDA='u0'");
}

}  // namespace

int main(int, char**) {
  QTemporaryDir dir;
  SetLogFolder(dir.path());
  // Set before the first call of ProjectDBFileName, so that the project database is looked for in
  // the temporary folder.
  ProjectWorkDir = dir.path();
  const QString base = dir.filePath(QStringLiteral("base.db"));
  const QString rawPath = dir.filePath(QStringLiteral("raw.db"));
  if (!QFile::copy(QStringLiteral(QV_STAGE_DIR "/Data/Moban/Contact.db"), base)) {
    std::fprintf(stderr, "bench_measure: no template database in %s\n", QV_STAGE_DIR);
    return 1;
  }
  QFile::setPermissions(base, QFile::ReadOwner | QFile::WriteOwner);
  // The node is built once and only copied afterwards, so its cost enters none of the times.
  BuildNode(base);

  constexpr int kRuns = 3;
  std::vector<double> sums, rawSums, cascade, rawCascade;
  for (int run = 0; run < kRuns; ++run) {
    // Copying and connecting are done before the timer starts. The time of RawSums, by contrast,
    // includes opening and closing its own connection.
    if (!Fresh(base, ProjectDBFileName()) || !Fresh(base, rawPath) || !ConnectProjectDB()) return 1;
    QElapsedTimer timer;
    timer.start();
    if (!RunInProjectTransaction(QStringLiteral("bench"), [] { measure::TJGCL(1, QString::fromLatin1(kNode), 0); }))
      return 1;
    sums.push_back(timer.nsecsElapsed() / 1e6);
    // Disconnecting falls between the two timed spans and lets Digest and the next Fresh work on a
    // closed file.
    DisconnectProjectDB();
    timer.restart();
    RawSums(rawPath);
    rawSums.push_back(timer.nsecsElapsed() / 1e6);
    // Checked in the first run only, since every run starts from the same base. The digests are
    // taken after both times have been recorded.
    if (run == 0 && Digest(ProjectDBFileName(), kSumsDigest) != Digest(rawPath, kSumsDigest)) {
      std::fprintf(stderr, "bench_measure: the sums differ: %s vs %s\n", qPrintable(Digest(ProjectDBFileName(), kSumsDigest)),
                   qPrintable(Digest(rawPath, kSumsDigest)));
      return 1;
    }

    // New copies again, so that the cascade starts from the built node and not from the one just
    // summed.
    if (!Fresh(base, ProjectDBFileName()) || !Fresh(base, rawPath)) return 1;
    DeleteFirstUnit(ProjectDBFileName());
    DeleteFirstUnit(rawPath);
    if (!ConnectProjectDB()) return 1;
    timer.restart();
    if (!RunInProjectTransaction(QStringLiteral("bench"), [] { RelationDEL(); })) return 1;
    cascade.push_back(timer.nsecsElapsed() / 1e6);
    DisconnectProjectDB();
    timer.restart();
    RawCascade(rawPath);
    rawCascade.push_back(timer.nsecsElapsed() / 1e6);
    if (run == 0 && Digest(ProjectDBFileName(), kCascadeDigest) != Digest(rawPath, kCascadeDigest)) {
      std::fprintf(stderr, "bench_measure: the cascades differ: %s vs %s\n",
                   qPrintable(Digest(ProjectDBFileName(), kCascadeDigest)), qPrintable(Digest(rawPath, kCascadeDigest)));
      return 1;
    }
  }
  std::printf("TJGCL(1): ours %.0f ms, yardstick %.0f ms\n", Median(sums), Median(rawSums));
  std::printf("RelationDEL: ours %.0f ms, yardstick %.0f ms\n", Median(cascade), Median(rawCascade));
  // A ratio below 1 means the program's own routine took less time than the raw loop.
  std::printf("ratio: meterage_tjgcl_20k_vs_raw %.3f\n", Median(sums) / Median(rawSums));
  std::printf("ratio: meterage_relationdel_vs_raw %.3f\n", Median(cascade) / Median(rawCascade));
  return 0;
}
