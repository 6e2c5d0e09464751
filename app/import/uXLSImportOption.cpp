/*
 * Copies values from a worksheet into existing rows of a caller's data set. Prepare fills the
 * lists of key and import fields, OpenWorkbook and ChooseSheet load the sheet, and AutoMatch
 * proposes a column for each field. AutoImport then runs Check and SaveToDataSet over the whole
 * target, while Manual writes the current sheet row into the current target row. In modes 1 and 2
 * AutoImport finds a parent row by its keys but writes to its child row of the chosen stage.
 * Target is borrowed and must stay alive while an import is possible.
 */
#include "app/import/uXLSImportOption.h"

#include "app/import/uImportSteps.h"
#include "app/import/uRowWalk.h"
#include "app/import/uSheetTexts.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDataSetFilter.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"
#include "app/tools/uMemTableCopy.h"
#include "app/tools/uRadix.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uTextTools.h"
#include "platform/db/Query.h"
#include "platform/rtl/Numbers.h"

#include <QHash>
#include <QScopeGuard>

namespace {

const QString kSel = QStringLiteral("SEL");
const QString kDisplayName = QStringLiteral("DisplayName");
const QString kFieldName = QStringLiteral("FieldName");
const QString kColName = QStringLiteral("ColName");
const QString kMaterialName = QStringLiteral("材料名称");
const QString kModel = QStringLiteral("规格型号");

// Addresses the row by its zero-based number, not by the current record. An unknown field gives an
// empty text instead of an error.
QString RowText(const db::DataSet& table, int row, const QString& field) {
  const int index = table.FieldIndex(field);
  return index < 0 ? QString() : db::ValueToText(table.RowValue(row, index));
}

void ShowRoutineError(const QString& routine, const std::exception& error, int kind) {
  const QString text = ErrorText(error);
  WriteLog(routine, text);
  ShowMessageBox(routine + QStringLiteral("\n") + text, kind);
}

// Trims the names in the list, but not the name looked for.
bool NameIn(const QString& name, const QStringList& names) {
  return std::any_of(names.begin(), names.end(), [&](const QString& n) { return n.trimmed().compare(name, Qt::CaseInsensitive) == 0; });
}

struct ListRow {
  QString label;
  QString field;
  QString column;  // "第n列"
};

// Copies the rows out, so callers can loop over them while the list's own cursor moves. An empty
// SEL counts as 0 and is left out when only selected rows are wanted.
std::vector<ListRow> ListRows(const db::DataSet& list, bool selectedOnly) {
  std::vector<ListRow> rows;
  for (int r = 0; r < list.RecordCount(); ++r) {
    if (selectedOnly && list.RowValue(r, list.FieldIndex(kSel)).toInt() != 1) continue;
    rows.push_back({RowText(list, r, kDisplayName), RowText(list, r, kFieldName), RowText(list, r, kColName).trimmed()});
  }
  return rows;
}

}  // namespace

// The total by which AutoMatch compares sheet rows: the better the cells resemble the field
// titles, the higher it is.
double TPercent::Sum() const {
  double sum = 0;
  for (const TPercentData& item : Items) sum += item.Score;
  return sum;
}

TfmXLSImportOption::TfmXLSImportOption(int mode) : Mode(mode) {
  // Both lists get the same layout, which lets FillList, ListRows and AutoMatch treat them alike.
  for (db::MemTable* list : {&MemTBMatch, &MemTBImport}) {
    list->AddFieldDef(kSel, db::FieldType::Integer);
    list->AddFieldDef(kDisplayName, db::FieldType::Text, 20);
    list->AddFieldDef(kFieldName, db::FieldType::Text, 20);
    list->AddFieldDef(QStringLiteral("DataType"), db::FieldType::Integer);
    list->AddFieldDef(kColName, db::FieldType::Text, 20);
    list->AddFieldDef(QStringLiteral("IsNull"), db::FieldType::Integer);
    list->CreateDataSet();
  }
  MemTBMatch.SetName(QStringLiteral("MemTBMatch"));
  MemTBImport.SetName(QStringLiteral("MemTBImport"));
  MemTBXLS.SetName(QStringLiteral("MemTBXLS"));
  MemTBXLS.AddFieldDef(QStringLiteral("Field"), db::FieldType::Text, 10);
  MemTBXLS.AddFieldDef(QStringLiteral("Index"), db::FieldType::Integer);
  MemTBXLS.CreateDataSet();
}

// Names must exist in the target, otherwise the call throws. The spelling stored is the target's
// own, so later lookups do not depend on how the caller wrote it.
void TfmXLSImportOption::FillList(db::MemTable& list, const QStringList& names, const db::DataSet& target) {
  const db::ControlsDisabled off(list);
  list.EmptyTable();
  for (const QString& name : names) {
    const db::Field* field = target.FindField(name.trimmed());
    if (!field) throw TImportError(QStringLiteral("字段名 '%1' 不存在").arg(name));
    list.Append();
    list.FieldByName(kSel).SetAsInteger(0);
    list.FieldByName(kDisplayName).SetAsString(field->DisplayLabel());
    list.FieldByName(kFieldName).SetAsString(field->FieldName());
    list.FieldByName(QStringLiteral("DataType")).SetAsInteger(int(field->DataType()));
    list.FieldByName(QStringLiteral("IsNull")).SetAsInteger(0);
    list.Post();
  }
  list.First();
}

// False means there is nothing to import into: no target, a closed or empty one, or no import
// fields. A window that is still showing is then hidden.
bool TfmXLSImportOption::Prepare(db::DataSet* target, const AryString& matchFields, const AryString& importFields) {
  // Cleared before the checks, so a refused call does not leave the previous caller's callback in
  // place.
  OnImported = {};
  if (!target || importFields.isEmpty() || !target->Active() || target->IsEmpty()) {
    if (FormVisible && FormVisible() && HideForm) HideForm();
    ImportActive = false;
    return false;
  }
  QStringList matches = matchFields;
  // Without match fields, the target's fields that are not imported become the candidates: with
  // Code, Name and Price and an import of Price, these are Code and Name.
  if (matches.isEmpty())
    for (const QString& name : target->FieldNames())
      if (!NameIn(name, importFields)) matches << name;
  FillList(MemTBMatch, matches, *target);
  FillList(MemTBImport, importFields, *target);
  {
    const db::ControlsDisabled off(MemTBXLS);
    MemTBXLS.EmptyTable();
  }
  Target = target;
  ImportActive = true;
  return true;
}

void TfmXLSImportOption::Run(db::DataSet* target, const AryString& matchFields, const AryString& importFields,
                             TImported onImported, TCheckRow onCheckRow) {
  const bool prepared = Prepare(target, matchFields, importFields);
  // Set after Prepare, which clears OnImported; the other way round the callback would be lost.
  OnImported = std::move(onImported);
  OnCheckRow = std::move(onCheckRow);
  if (prepared && ShowForm) ShowForm();
}

bool TfmXLSImportOption::RunByTemplateStage(db::DataSet* target, const QString& templateField,
                                            const QString& currentTemplateKey, const AryString& matchFields,
                                            const AryString& importFields, const QString& stageField,
                                            TImported onImported, TCheckRow onCheckRow) {
  // Like Run, this stores the callbacks only after the preparation, which clears OnImported.
  const bool prepared = PrepareByTemplateStage(target, templateField, currentTemplateKey, matchFields, importFields, stageField);
  OnImported = std::move(onImported);
  OnCheckRow = std::move(onCheckRow);
  return prepared;
}

bool TfmXLSImportOption::PrepareByTemplateStage(db::DataSet* target, const QString& templateField,
                                                const QString& currentTemplateKey, const AryString& matchFields,
                                                const AryString& importFields, const QString& stageField) {
  // Wrong arguments are errors of the calling code and throw; false is left for a target that has
  // nothing to import.
  if (templateField.trimmed().isEmpty()) throw TImportError(QStringLiteral("参数 'AMBFieldName' 为空"));
  if (stageField.trimmed().isEmpty()) throw TImportError(QStringLiteral("参数 'AJDFieldName' 为空"));
  if (!target) throw TImportError(QStringLiteral("参数 'ASource' 为空"));
  if (!target->Active()) throw TImportError(QStringLiteral("参数 'ASource' 未打开"));
  for (const QString& name : {templateField.trimmed(), stageField.trimmed(), QStringLiteral("Parent"), QStringLiteral("DataID")})
    if (!target->FindField(name)) throw TImportError(QStringLiteral("主从关系字段名 '%1' 未找到").arg(name));
  if (!Prepare(target, matchFields, importFields)) return false;
  // Must be set before ReadTemplates, which preselects the template with this key.
  CurrentTemplateKey = currentTemplateKey;
  // Mode 1 lists all templates of the table, the other case only the one with the given key. The
  // join drops templates that have no stage.
  if (Mode == 1)
    ReadTemplates(QStringLiteral("Select A.Name As MB, A.GUIDA As MBGUID, B.Name As JD, B.GUIDA As JDGUID "
                                 "From FinishWork_RGFTCMB A Join FinishWork_RGFTCMB B On B.GUIDB = A.GUIDA And B.IsDel = 0 "
                                 "Where A.IsDel = 0 And A.IsType = 1 Order By A.SID, B.SID"),
                  {}, true);
  else
    ReadTemplates(QStringLiteral("Select A.Name As MB, A.GUIDA As MBGUID, B.Name As JD, B.GUIDA As JDGUID "
                                 "From FinishWork_RGFTCMB A Join FinishWork_RGFTCMB B On B.GUIDB = A.GUIDA And B.IsDel = 0 "
                                 "Where A.GUIDA = :Key Order By A.SID, B.SID"),
                  {{QStringLiteral("Key"), currentTemplateKey}}, true);
  // SaveToDataSet reads both names: one to test the matched row, the other to find its stage row.
  TemplateField = templateField.trimmed();
  StageField = stageField.trimmed();
  if (ShowForm) ShowForm();
  return true;
}

// Expects one row per stage, sorted so that rows of one template are neighbours. With byName the
// rows (A, S1), (A, S2), (B, S1) give template A with two stages and B with one; a template keeps
// the key of its first row.
void TfmXLSImportOption::ReadTemplates(const QString& sql, const QVariantMap& params, bool byName) {
  Templates.clear();
  db::Query q;
  if (PrepareQuery(&q)) {
    q.SetSQL(sql);
    for (auto it = params.begin(); it != params.end(); ++it) q.SetParam(it.key(), it.value());
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
      const QString name = q.FieldByName(QStringLiteral("MB")).AsString();
      // Consecutive rows of one template name form one template.
      if (Templates.empty() || !byName || Templates.back().Name != name)
        Templates.push_back({q.FieldByName(QStringLiteral("MBGUID")).AsString(), name, {}});
      Templates.back().Stages.push_back(
          {q.FieldByName(QStringLiteral("JDGUID")).AsString(), q.FieldByName(QStringLiteral("JD")).AsString()});
    }
  }
  // The first template is the fallback when the current key is not in the list; -1 stands for an
  // empty list.
  int chosen = Templates.empty() ? -1 : 0;
  for (int i = 0; i < int(Templates.size()); ++i)
    if (Templates[size_t(i)].Guid == CurrentTemplateKey) {
      chosen = i;
      break;
    }
  ChooseTemplate(chosen);
}

// An index out of range becomes -1, and the stage starts again at the first one, or -1 when there
// is none. The callback comes last, when both indexes are valid for Templates.
void TfmXLSImportOption::ChooseTemplate(int index) {
  CurTemplate = index >= 0 && index < int(Templates.size()) ? index : -1;
  CurStage = CurTemplate >= 0 && !Templates[size_t(CurTemplate)].Stages.empty() ? 0 : -1;
  if (TemplatesChanged) TemplatesChanged();
}

void TfmXLSImportOption::SetCurTemplate(const QString& key) {
  // A change of class matters only while the window shows. Without a FormVisible callback the call
  // goes on.
  if (FormVisible && !FormVisible()) return;
  try {
    if (key.trimmed().isEmpty()) {
      Templates.clear();
      ChooseTemplate(-1);
      return;
    }
    Templates.clear();
    const QString bound = key.trimmed();
    db::Query q;
    if (!PrepareQuery(&q)) return;
    // Template and stages are read by separate queries, so a class without stages is still listed,
    // unlike with the join in PrepareByTemplateStage.
    q.SetSQL(QStringLiteral("Select GUIDA, Name From FinishWork_RGFTCMB Where GUIDA = :Key"));
    q.SetParam(QStringLiteral("Key"), bound);
    q.Open();
    if (!q.IsEmpty()) {
      Templates.push_back({q.FieldByName(QStringLiteral("GUIDA")).AsString(), q.FieldByName(QStringLiteral("Name")).AsString(), {}});
      q.Close();
      q.SetSQL(QStringLiteral("Select GUIDA, Name From FinishWork_RGFTCMB Where GUIDB = :Key"));
      q.SetParam(QStringLiteral("Key"), bound);
      q.Open();
      for (q.First(); !q.Eof(); q.Next())
        Templates.back().Stages.push_back({q.FieldByName(QStringLiteral("GUIDA")).AsString(), q.FieldByName(QStringLiteral("Name")).AsString()});
    }
    CurrentTemplateKey = key.trimmed();
    ChooseTemplate(Templates.empty() ? -1 : 0);
  } catch (const std::exception& error) {
    ShowRoutineError(QStringLiteral("TfmXLSImportOption.SetCurTemplate"), error, 1);
  }
}

// The old workbook is dropped first. If reading the new one throws, no book is left, and matching
// and manual import refuse to work because sheetLoaded_ is false.
QStringList TfmXLSImportOption::OpenWorkbook(const QString& path) {
  book_.reset();
  sheetLoaded_ = false;
  book_.emplace(ReadImportWorkbook(path, Limits));
  FileName = path;
  QStringList names;
  for (const QString& name : book_->SheetNames()) names << CleanSheetName(name);
  return names;
}

void TfmXLSImportOption::LoadSheet(int index) {
  if (!book_ || index < 0 || index >= book_->SheetCount()) throw TImportError(QStringLiteral("vSheetIndex 超标"));
  // Keeps the sheet's column numbers in display order; AutoMatch and ColumnCaptions use positions
  // in this list.
  columns_ = LoadMarkedSheet(MemTBXLS, book_->SheetAt(index), true, Steps);
  sheetLoaded_ = true;
}

QStringList TfmXLSImportOption::ColumnCaptions() const {
  QStringList captions;
  for (const int column : columns_) captions << SheetColumnCaption(column);
  return captions;
}

// Column choices belong to one sheet, so they are wiped before the new sheet is matched. The
// search for the header row covers the first six rows, 0 to 5.
void TfmXLSImportOption::ChooseSheet(int index) {
  LoadSheet(index);
  SetFieldForAllRecords(MemTBMatch, kSel, 0);
  SetFieldForAllRecords(MemTBMatch, kColName, QString());
  SetFieldForAllRecords(MemTBImport, kSel, 0);
  SetFieldForAllRecords(MemTBImport, kColName, QString());
  AutoMatch(0, 5);
}

// Treats each row of the range as a possible header and notes for every field the cell most like
// its title. The row with the highest total wins, and its columns are entered in the lists.
void TfmXLSImportOption::AutoMatch(int first, int last) {
  if (!sheetLoaded_) throw TImportError(QStringLiteral("未载入Excel"));
  // A sheet of three rows is searched from 0 to 2. For an empty sheet the end is -1, no candidate
  // arises and the lists stay as they are.
  last = qMin(last, MemTBXLS.RecordCount() - 1);
  std::vector<TPercent> candidates;
  for (int row = first; row <= last; ++row) {
    TPercent candidate;
    for (const auto& [list, kind] : {std::pair{&MemTBMatch, 0}, std::pair{&MemTBImport, 1}})
      for (int r = 0; r < list->RecordCount(); ++r)
        candidate.Items.push_back({RowText(*list, r, kDisplayName), kind, row, 0, -1});
    for (int c = 0; c < int(columns_.size()); ++c) {
      const QString text = RowText(MemTBXLS, row, MarkedSheetField(columns_[size_t(c)]));
      for (TPercentData& item : candidate.Items) {
        const double score = CharSetSimilarity(item.DisplayName, text, false);
        // Strictly greater, so the leftmost column wins a tie, and a field that resembles no cell
        // keeps ColIndex -1.
        if (score > item.Score) {
          item.Score = score;
          item.ColIndex = c;
        }
      }
    }
    candidates.push_back(std::move(candidate));
  }
  // Points into candidates, which no longer grows from here on. Equal totals go to the later row:
  // with 2.0, 3.5 and 3.5 the third one is taken.
  const TPercent* header = nullptr;
  for (const TPercent& candidate : candidates)
    if (!header || candidate.Sum() >= header->Sum()) header = &candidate;
  if (!header) return;
  for (const TPercentData& item : header->Items) {
    // A field without a similar cell stays unticked and without a column, for the user to fill in.
    if (item.ColIndex < 0) continue;
    db::MemTable& list = item.Kind == 0 ? MemTBMatch : MemTBImport;
    if (!list.Locate(kDisplayName, item.DisplayName)) continue;
    list.Edit();
    list.FieldByName(kSel).SetAsInteger(1);
    list.FieldByName(kColName).SetAsString(SheetColumnCaption(columns_[size_t(item.ColIndex)]));
    list.Post();
  }
  // Locate has moved both cursors, so they go back to the first row.
  MemTBMatch.First();
  MemTBImport.First();
}

// Checks the ticked key fields before an automatic import and sets NamePairKey for SaveToDataSet.
// A column may serve one field only; the exception is 材料名称 and 规格型号, which may share a cell that
// holds both. The import fields are not checked here.
bool TfmXLSImportOption::Check() {
  NamePairKey = false;
  try {
    QMap<QString, QStringList> labelsOfColumn;
    // The map sorts its columns; this list keeps the order of the match list, so messages refer to
    // the first conflict in that order.
    QStringList order;
    for (const ListRow& row : ListRows(MemTBMatch, true)) {
      if (row.column.isEmpty()) {
        ShowMessageBox(QStringLiteral("【%1】 未选择匹配列").arg(row.label), 3);
        return false;
      }
      if (!labelsOfColumn.contains(row.column)) order << row.column;
      labelsOfColumn[row.column] << row.label;
    }
    if (order.isEmpty()) {
      ShowMessageBox(QStringLiteral("未匹配任何列"), 3);
      return false;
    }
    QString pairColumn;
    for (const QString& column : order) {
      const QStringList& labels = labelsOfColumn[column];
      if (labels.size() == 1) continue;
      // The two titles may stand in either order in the match list.
      const bool pair = labels.size() == 2 &&
                        ((labels[0].compare(kMaterialName, Qt::CaseInsensitive) == 0 && labels[1].compare(kModel, Qt::CaseInsensitive) == 0) ||
                         (labels[1].compare(kMaterialName, Qt::CaseInsensitive) == 0 && labels[0].compare(kModel, Qt::CaseInsensitive) == 0));
      if (!pair) {
        ShowMessageBox(QStringLiteral("【%1】 重复匹配多项").arg(column), 3);
        return false;
      }
      NamePairKey = true;
      pairColumn = column;
    }
    // The shared column is then the only key. With a further column order.size() is 2 and the
    // check passes.
    if (NamePairKey && order.size() == 1) {
      ShowMessageBox(QStringLiteral("仅凭 '材料名称' 和 '规格型号' 不能匹配出正确的数据!,请添加额外的匹配条件!"), 3);
      return false;
    }
    return true;
  } catch (const std::exception& error) {
    ShowRoutineError(QStringLiteral("TfmXLSImportOption.Check"), error, 3);
    return false;
  }
}

// An empty result means that no column was chosen; callers test for it before they read a cell.
QString TfmXLSImportOption::SheetFieldOf(const QString& caption) const {
  const int column = SheetColumnOfCaption(caption.trimmed());
  return column > 0 ? MarkedSheetField(column) : QString();
}

// Text fields take the cell unchanged. For other types the cell must be a number; if not, the
// field is left untouched and the result is false. The caller must have put the data set into edit
// state.
bool TfmXLSImportOption::WriteValue(db::Field& field, const QString& text, const QString& label) {
  if (field.DataType() == db::FieldType::Text) {
    field.SetAsString(text);
    return true;
  }
  double number = 0;
  if (!rtl::TryStrToFloat(text, number)) return false;
  // Starts as the cell's text, which is what a field gets when its title contains neither 价 nor 量.
  // When both occur, 价 decides.
  QString rounded = text;
  if (label.contains(u'价')) StrRoundTextByFormat2(text, rounded);
  else if (label.contains(u'量')) StrRoundTextByFormat1(text, rounded);
  field.SetAsString(rounded);
  return true;
}

// Builds an index from key text to sheet row, then walks the target and looks up each of its rows.
// Check must have run before, since it sets NamePairKey.
void TfmXLSImportOption::SaveToDataSet(db::DataSet& target) {
  {
    const db::Bookmark kept = target.GetBookmark();
    target.DisableControls();
    // Runs on the normal path and after an error. An unfinished edit is cancelled before the
    // cursor moves, and the controls come back last, so the screen does not follow the walk.
    const auto restore = qScopeGuard([&] {
      if (target.State() != db::DataSetState::Browse) target.Cancel();
      if (kept && target.BookmarkValid(kept)) target.GotoBookmark(kept);
      target.EnableControls();
    });
    try {
      QString templateKey;
      QString stageKey;
      if (Mode == 1 || Mode == 2) {
        if (CurTemplate >= 0) {
          const TMB& chosen = Templates[size_t(CurTemplate)];
          templateKey = chosen.Guid;
          if (CurStage >= 0 && CurStage < int(chosen.Stages.size())) stageKey = chosen.Stages[size_t(CurStage)].Guid;
        }
      }
      // Key columns and the target fields they compare with.
      struct Key {
        QString sheetField;
        QStringList targetFields;  // two for the shared name-and-model column
      };
      std::vector<Key> keys;
      Key pair;
      for (const ListRow& row : ListRows(MemTBMatch, true)) {
        const bool inPair = NamePairKey && (row.label.compare(kMaterialName, Qt::CaseInsensitive) == 0 ||
                                            row.label.compare(kModel, Qt::CaseInsensitive) == 0);
        if (!inPair) {
          keys.push_back({SheetFieldOf(row.column), {row.field}});
          continue;
        }
        pair.sheetField = SheetFieldOf(row.column);
        // Puts the name before the model whatever their order in the list, because the target
        // texts are joined in this order to be compared with the shared cell.
        if (row.label.compare(kMaterialName, Qt::CaseInsensitive) == 0) pair.targetFields.prepend(row.field);
        else pair.targetFields.append(row.field);
      }
      // Appended last; the sheet keys and the target keys are both built from this one list, so
      // their parts stay in the same order.
      if (NamePairKey) keys.push_back(pair);
      const std::vector<ListRow> values = ListRows(MemTBImport, false);

      // The separator keeps the parts apart: without it the keys "1", "23" and "12", "3" would
      // both read "123".
      auto keyText = [](const QStringList& parts) { return parts.join(QChar(0x1F)); };
      QHash<QString, int> sheetRowOfKey;
      // Goes backwards because insert replaces an existing entry: when rows 4 and 9 have the same
      // key, row 4 is the one that remains.
      for (int r = MemTBXLS.RecordCount() - 1; r >= 0; --r) {
        QStringList parts;
        for (const Key& k : keys) parts << RowText(MemTBXLS, r, k.sheetField);
        sheetRowOfKey.insert(keyText(parts), r);
      }
      // Stage rows of the template modes, by parent and stage.
      QHash<QString, TRowMark> stageRows;
      // Built once, so each matched row finds its stage row by a lookup instead of another pass
      // over the target.
      if (Mode == 1 || Mode == 2)
        for (int r = 0; r < target.RecordCount(); ++r)
          stageRows.insert(RowText(target, r, ParentFieldName) + QChar(0x1F) + RowText(target, r, StageField), TRowMark{r, target.RowBookmark(r)});

      // The marks are taken before the loop; jumping to stage rows inside it therefore does not
      // disturb the walk.
      for (const TRowMark& mark : RowMarks(target)) {
        if (!GotoRowMark(target, mark)) continue;
        // RecNo counts from 1, RowText from 0.
        const int row = target.RecNo() - 1;
        QStringList parts;
        for (const Key& k : keys) {
          QStringList texts;
          for (const QString& f : k.targetFields) texts << RowText(target, row, f).trimmed();
          // Name "Cable" and model "3x2.5" give "Cable 3x2.5"; with an empty model the outer trim
          // removes the trailing blank and leaves "Cable".
          parts << texts.join(u' ').trimmed();
        }
        const auto found = sheetRowOfKey.constFind(keyText(parts));
        if (found == sheetRowOfKey.constEnd()) continue;
        if (Mode == 1 || Mode == 2) {
          // The row found by its keys must belong to the chosen template. Its DataID together with
          // the stage key then leads to the child row, which becomes the current one and receives
          // the values.
          if (RowText(target, row, TemplateField) != templateKey) continue;
          const auto stage = stageRows.constFind(RowText(target, row, DataIdFieldName) + QChar(0x1F) + stageKey);
          if (stage == stageRows.constEnd() || !GotoRowMark(target, *stage)) continue;
        }
        // Moves the sheet to the matched row, since OnCheckRow gets the data sets and reads their
        // current rows. In the template modes the target already stands on the stage row.
        MemTBXLS.SetRecNo(*found + 1);
        if (OnCheckRow && !OnCheckRow(MemTBXLS, target)) continue;
        for (const ListRow& value : values) {
          const QString sheetField = SheetFieldOf(value.column);
          // Noticed only when a target row has matched. It ends the walk, but values posted before
          // it stay in the target.
          if (sheetField.isEmpty()) throw TImportError(QStringLiteral("【%1】 未选择导入列").arg(value.label));
          target.Edit();
          // The result is not used: a cell that is no number leaves its field as it was, and the
          // import goes on without a message for each cell.
          WriteValue(target.FieldByName(value.field), RowText(MemTBXLS, *found, sheetField), value.label);
          target.Post();
        }
      }
    } catch (const std::exception& error) {
      ShowRoutineError(QStringLiteral("TfmXLSImportOption.SaveToDataSet"), error, 3);
    }
  }
  // Outside the block, so the callback finds the cursor restored and the controls enabled. It is
  // also called after an error that was reported above.
  if (OnImported) OnImported(target);
}

// The order counts: Check also decides whether name and model share a column, which SaveToDataSet
// relies on.
void TfmXLSImportOption::AutoImport() {
  if (Target && Check()) SaveToDataSet(*Target);
}

// Writes the sheet's current row into the target's current row. Keys, Check, template and stage
// play no part, so the user answers for the pairing.
void TfmXLSImportOption::Manual() {
  if (!sheetLoaded_) throw TImportError(QStringLiteral("未载入Excel"));
  if (MemTBXLS.IsEmpty()) {
    ShowMessageBox(QStringLiteral("Excel没有数据!"), 3);
    return;
  }
  if (!Target || Target->IsEmpty()) return;
  db::DataSet& target = *Target;
  try {
    const int row = target.RecNo() - 1;
    if (Mode == 1 || Mode == 2) {
      // Only rows of type 1 take values, and others are passed over without a message. A target
      // without the field has no such limit; the same holds for ProID in the other mode.
      if (target.FindField(QStringLiteral("IsType")) && RowText(target, row, QStringLiteral("IsType")) != QLatin1String("1")) return;
    } else if (target.FindField(QStringLiteral("ProID")) && RowText(target, row, QStringLiteral("ProID")) != QLatin1String("1")) {
      return;
    }
    const int sheetRow = MemTBXLS.RecNo() - 1;
    for (const ListRow& value : ListRows(MemTBImport, false)) {
      const QString sheetField = SheetFieldOf(value.column);
      if (sheetField.isEmpty()) throw TImportError(QStringLiteral("【%1】 未选择导入列").arg(value.label));
      // Asked before each value here, but once per row in SaveToDataSet. A refusal ends the import
      // at once, without OnImported.
      if (OnCheckRow && !OnCheckRow(MemTBXLS, target)) return;
      target.Edit();
      const bool written = WriteValue(target.FieldByName(value.field), RowText(MemTBXLS, sheetRow, sheetField), value.label);
      target.Post();
      // The row is already posted when the message appears, and the remaining fields are still
      // tried.
      if (!written)
        ShowMessageBox(QStringLiteral("当前导入的 Excel 与 【%1】 对应列数据类型不匹配！").arg(value.label), 1);
    }
  } catch (const std::exception& error) {
    // Leaves edit state before the message box opens, so the half-changed row is not posted while
    // the user reads it.
    if (target.State() != db::DataSetState::Browse) target.Cancel();
    ShowRoutineError(QStringLiteral("TfmXLSImportOption.Manual"), error, 3);
    return;
  }
  if (OnImported) OnImported(target);
}
