/*
 * Opens and stores the rows behind three kinds of page, on datasets that belong to the caller.
 * Page rows are selected through the caller's `open` routine, while the tree nodes they hang on
 * are looked up directly on the project connection. A missing note or image progress row is
 * appended in the dataset with its node's key in GUIDB, which is how the next opening finds it.
 * The summary rows are reshaped in memory for display.
 */
#include "app/progress/uProgrePageRows.h"

#include "app/progress/uProgrePeriods.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uGuid.h"
#include "app/tools/uRadix.h"
#include "app/tools/uTextTools.h"
#include "platform/db/Query.h"

namespace progress {

namespace {

// A missing field, a closed dataset and an empty one give an empty text alike, so callers need no
// check of their own.
QString Text(const db::DataSet& d, const char* field) {
  const db::Field* f = d.FindField(QLatin1String(field));
  return f && d.Active() && !d.IsEmpty() ? f->AsString() : QString();
}

bool HasRows(const db::DataSet& d) { return d.Active() && !d.IsEmpty(); }

}  // namespace

QString ProjectNotesNode(const QString& contract) {
  return dmData()
      .ConJS
      .ScalarValue(QStringLiteral("Select GUIDA From ProgreTree Where IsDel >= 0 And ProType = 1 And IsType = 0 "
                                  "And GUIDE = :c Order By SID Limit 1"),
                   {{QStringLiteral("c"), contract}})
      .toString();
}

void OpenProjectNoteRow(db::Query& note, const QString& notesNode, const QString& contract, const TOpenRows& open,
                        const QString& table) {
  open(note, QStringLiteral("Select * From %1 Where GUIDB = :n").arg(table), {{QStringLiteral("n"), notesNode}});
  // A row is appended when the query did open, found nothing and there is a node to hang it on.
  // With an empty node key the row would belong to no node.
  if (!note.Active() || !note.IsEmpty() || notesNode.isEmpty()) return;
  note.Append();
  note.FieldByName(QStringLiteral("GUIDA")).SetAsString(NewGUIDString());
  note.FieldByName(QStringLiteral("GUIDB")).SetAsString(notesNode);
  note.FieldByName(QStringLiteral("GUIDE")).SetAsString(contract);
  note.Post();
}

// Both halves are tried: a failed write of the parties does not keep the note from being stored,
// but the result is false if either failed.
bool WriteProjectNotes(db::DataSet& parties, db::DataSet& note, const QString& notesNode, const QString& contract,
                       const TProjectNotes& notes, const TWriteRows& writeParties) {
  bool saved = true;
  if (parties.Active()) {
    const std::pair<const char*, QString> texts[] = {
        {"JSUnit", notes.JSUnit}, {"JSSHR", notes.JSSHR}, {"SGUnit", notes.SGUnit}, {"SGJBR", notes.SGJBR},
        {"ZXUnit", notes.ZXUnit}, {"ZXSHR", notes.ZXSHR}, {"JLUnit", notes.JLUnit}, {"JLSHR", notes.JLSHR}};
    if (parties.IsEmpty()) {
      parties.Append();
      parties.FieldByName(QStringLiteral("GUIDA")).SetAsString(NewGUIDString());
      parties.FieldByName(QStringLiteral("GUIDB")).SetAsString(notesNode);
      parties.FieldByName(QStringLiteral("GUIDE")).SetAsString(contract);
      for (const auto& [field, text] : texts) parties.FieldByName(QLatin1String(field)).SetAsString(text);
      parties.Post();
    } else {
      // The texts are compared first so that an unchanged page does not put the row into edit and
      // mark it as changed. One differing text is enough to write all eight.
      bool same = true;
      for (const auto& [field, text] : texts) same = same && parties.FieldByName(QLatin1String(field)).AsString() == text;
      if (!same) {
        parties.Edit();
        for (const auto& [field, text] : texts) parties.FieldByName(QLatin1String(field)).SetAsString(text);
        parties.Post();
      }
    }
    // Called also when nothing was changed above; the writer decides by the row marks what goes to
    // the table.
    saved = writeParties(parties);
  }
  // The note's updates are applied before `saved` is looked at. With the operands the other way
  // round, a failure of the parties would skip the note.
  if (HasRows(note)) {
    if (notes.ContentEdited) {
      note.Edit();
      note.FieldByName(QStringLiteral("Content")).SetValue(notes.Content);
      note.Post();
    }
    // The note is a blob, which the marked-row writers leave out: its cached updates go as they are.
    saved = ApplyUpdatesInTransaction(note) && saved;
  }
  return saved;
}

TImageProgress OpenImageProgressRow(db::Query& row, const QString& contract, int period, const QString& navKey,
                                    bool closed, const TOpenRows& open, QString* nodeKey) {
  const QString node = dmData()
                           .ConJS
                           .ScalarValue(QStringLiteral("Select GUIDA From ProgreTree Where IsDel >= 0 And ProType = 2 "
                                                       "And IsType = 0 And GUIDE = :c And Period = :p Order By SID Limit 1"),
                                        {{QStringLiteral("c"), contract}, {QStringLiteral("p"), period}})
                           .toString();
  // Handed out before the row is opened, and empty when the period has no such node.
  if (nodeKey) *nodeKey = node;
  // The row goes in by its cached updates. Once they are written the reopening finds nothing left
  // to save: its row pass would store an appended row a second time.
  if (row.Active() && ApplyUpdatesInTransaction(row)) row.SetTag(0);
  open(row, QStringLiteral("Select * From ProgreBZSM Where GUIDB = :n"), {{QStringLiteral("n"), node}});
  TImageProgress texts;
  // GCGK, BZYJ and QTSM hold the name, the start and the stop date, in the order of the
  // TImageProgress members. The append below stores them in the same fields.
  if (HasRows(row)) {
    texts = {Text(row, "GCGK"), Text(row, "BZYJ"), Text(row, "QTSM")};
  } else {
    // The proposed texts are returned for a closed period too, but there no row is appended for
    // them.
    const TPeriodRow periodRow = ReadPeriodRow(navKey);
    texts = {periodRow.Name, periodRow.StartDate, periodRow.StopDate};
    if (!closed && !node.isEmpty() && row.Active()) {
      row.Append();
      row.FieldByName(QStringLiteral("GUIDA")).SetAsString(NewGUIDString());
      row.FieldByName(QStringLiteral("GUIDB")).SetAsString(node);
      row.FieldByName(QStringLiteral("GUIDE")).SetAsString(contract);
      row.FieldByName(QStringLiteral("GCGK")).SetAsString(texts.Name);
      row.FieldByName(QStringLiteral("BZYJ")).SetAsString(texts.StartDate);
      row.FieldByName(QStringLiteral("QTSM")).SetAsString(texts.StopDate);
      row.FieldByName(QStringLiteral("MID")).SetAsInteger(1);
      row.Post();
    }
  }
  if (row.Active()) row.First();
  return texts;
}

// The branch is found by the beginning of DataID: for "01" the rows "01" and "0102" come, "02"
// does not. The left join keeps nodes that have no money row on the page.
void OpenInContractSummaryRows(db::Query& rows, const QString& page, const QString& periodKey, const QString& dataID,
                               int nodeLevel, const TOpenRows& open) {
  open(rows,
       QStringLiteral("Select t.*, f.SDMoney, f.SBMoney, f.LJMoney, f.SYMoney, f.HTMoney "
                      "From ProgreChildTree t Left Join FYHZ f On f.GUIDA = t.GUIDA And f.IsType = 1 "
                      "And f.GUIDB = :page Where t.IsDel >= 0 And t.GUIDB = :k "
                      "And substr(t.DataID, 1, length(:d)) = :d Order By t.DataID"),
       {{QStringLiteral("page"), page}, {QStringLiteral("k"), periodKey}, {QStringLiteral("d"), dataID}});
  if (!rows.Active()) return;
  {
    // Bound controls stay quiet while the loop moves through the rows. The block ends before the
    // last First(), so they are live again when the cursor returns to the top.
    const db::ControlsDisabled off(rows);
    for (rows.First(); !rows.Eof(); rows.Next()) {
      QString indent;
      // The indent is relative to the chosen node: with nodeLevel 1, a row of Level 3 is indented
      // by 2 levels and the node itself by 0.
      MakeIndent(int(rows.FieldByName(QStringLiteral("Level")).AsInteger()) - nodeLevel, indent);
      rows.Edit();
      rows.FieldByName(QStringLiteral("SYMoney"))
          .SetAsFloat(RoundByFormat3(rows.FieldByName(QStringLiteral("SYMoney")).AsFloat()));
      // The stored name is trimmed before the indent goes in front, so blanks already in it do not
      // shift the row.
      rows.FieldByName(QStringLiteral("Name")).SetAsString(indent + rows.FieldByName(QStringLiteral("Name")).AsString().trimmed());
      rows.Post();
    }
  }
  rows.First();
}

}  // namespace progress
