/*
 * Copies a contract's bill into the datasets of the visa pricing and keeps the selection marks
 * among them consistent. LoadContractBill appends to the datasets without emptying them, so they
 * should be open and empty beforehand, and it gives the rows the fee key and source that identify
 * them. ToggleSelection changes one row or a whole view, then RefreshResourceSelection and
 * UpdateNodeSelection derive the marks of the resources and of the tree node from the ticks just
 * posted. That order matters, since both read the lists again.
 */
#include "app/contract/uVisaBillPick.h"

#include "app/tools/uDataModule.h"
#include "app/tools/uDataSetFilter.h"
#include "app/tools/uDataSetView.h"
#include "app/tools/uGuid.h"
#include "platform/db/Query.h"
#include "platform/rtl/Numbers.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The live rows of a contract bill table of the contract, in the order given.
std::unique_ptr<db::Query> ReadBill(const char* table, const QString& contract, const QString& where = QString(),
                                    const QString& order = QStringLiteral("SID")) {
  auto q = std::make_unique<db::Query>(&dmData().ConJS);
  // Table, condition and order are fixed texts from the calls below; the contract key comes from
  // outside and is bound as a parameter.
  QString sql = QStringLiteral("Select * From %1 Where IsDel >= 0 And GUIDD = :c").arg(QLatin1String(table));
  if (!where.isEmpty()) sql += QStringLiteral(" And ") + where;
  q->SetSQL(sql + QStringLiteral(" Order By ") + order);
  q->SetParam(QStringLiteral("c"), contract);
  q->Open();
  return q;
}

// A missing field gives a null value here, so Copy and CopyAs write null for a source column that
// a table lacks. Text and Set use FieldByName and expect the field to exist.
QVariant Value(const db::DataSet& d, const char* field) {
  const db::Field* f = d.FindField(QLatin1String(field));
  return f ? f->Value() : QVariant();
}
QString Text(const db::DataSet& d, const char* field) { return d.FieldByName(QLatin1String(field)).AsString(); }
void Set(db::DataSet& d, const char* field, const QVariant& value) { d.FieldByName(QLatin1String(field)).SetValue(value); }
// Copies the fields named alike.
void Copy(db::DataSet& to, const db::DataSet& from, std::initializer_list<const char*> fields) {
  for (const char* field : fields) Set(to, field, Value(from, field));
}
// to := from for each pair of names.
void CopyAs(db::DataSet& to, const db::DataSet& from, std::initializer_list<std::pair<const char*, const char*>> pairs) {
  for (const auto& [target, source] : pairs) Set(to, target, Value(from, source));
}
// The first of the source's fields that it has; null when none.
QVariant FirstOf(const db::DataSet& d, std::initializer_list<const char*> fields) {
  // The choice goes by which column exists, not by its content: a first column that exists but
  // holds null is returned as null, and the later names are not tried.
  for (const char* field : fields)
    if (d.FindField(QLatin1String(field))) return Value(d, field);
  return QVariant();
}

void ApplyFilter(db::DataSet& d, const QString& filter) {
  // The position is left alone, unlike in the form's ApplySheetFilter; callers go to First()
  // themselves.
  d.SetFilter(filter);
  d.SetFiltered(!filter.isEmpty());
}

}  // namespace

void TVisaBillPick::LoadContractBill(const QString& contractKey, int contractNumber, int selection,
                                     const std::function<void()>& step) {
  // An empty std::function would throw when called, so a caller without progress display can pass
  // none.
  auto stepped = [&step] {
    if (step) step();
  };
  // The marks that tie a row to its fee and source. TfmVisaBillForm::OpenRows selects by GUIDC,
  // Method and IsDel, so a row posted without them would not appear there.
  auto common = [this](db::DataSet& d) {
    Set(d, "GUIDC", FeeKey);
    Set(d, "Method", Source);
    Set(d, "IsDel", 0);
    Set(d, "IsDrf", 1);
  };

  // 1. The project tree.
  {
    db::ControlsDisabled quiet(s_.Tree);
    auto tree = ReadBill("CJZTree", contractKey);
    for (tree->First(); !tree->Eof(); tree->Next()) {
      s_.Tree.Append();
      Copy(s_.Tree, *tree, {"AutoID", "GUIDA", "GUIDB", "PID", "Name"});
      CopyAs(s_.Tree, *tree, {{"CJZLevel", "Leve"}});
      common(s_.Tree);
      Set(s_.Tree, "HTCode", contractKey);
      Set(s_.Tree, "HTID", contractNumber);
      Set(s_.Tree, "IsSel", selection);
      s_.Tree.Post();
    }
  }
  stepped();

  // Items under one header row per unit project; returns the running number after them.
  auto addItems = [&](db::DataSet& to, db::DataSet& items, const char* headerName, int csType, int number) {
    QString unit;
    bool first = true;
    int header = 0;
    for (items.First(); !items.Eof(); items.Next()) {
      const QString guide = Text(items, "GUIDE");
      // The flag is needed because unit starts empty: a first item with an empty GUIDE would
      // otherwise get no header.
      if (first || guide != unit) {
        first = false;
        unit = guide;
        header = number++;
        to.Append();
        Set(to, "Name", QString::fromUtf8(headerName));
        Set(to, "AutoID", header);
        // The negative PID is how ToggleSelection knows a header. The ProID of -1 keeps headers
        // out of the filter on ProID = 1 in RefreshResourceSelection.
        Set(to, "PID", -1);
        Set(to, "ProID", -1);
        Set(to, "IsSel", selection);
        Set(to, "GUIDE", guide);
        if (csType) Set(to, "CSType", csType);
        common(to);
        to.Post();
      }
      to.Append();
      Set(to, "AutoID", number++);
      Set(to, "PID", header);
      Copy(to, items, {"GUIDA", "ProID", "QDID", "Code", "Name", "Unit", "XMTZ", "DERGF", "GUIDE"});
      if (csType) Copy(to, items, {"GUIDB", "FYLB", "CSType"});
      CopyAs(to, items, {{"YSGCL", "GCL"}, {"Price", "ZHDJ"}, {"Money", "ZHHJ"}});
      Set(to, "IsSel", selection);
      common(to);
      to.Post();
    }
    return number;
  };
  auto addLines = [&](db::DataSet& to, db::DataSet& lines, bool measure) {
    for (lines.First(); !lines.Eof(); lines.Next()) {
      to.Append();
      // Lines keep the AutoID and PID of the source although the items above were renumbered;
      // RefreshResourceSelection therefore matches lines to items by QDID within the unit project.
      Copy(to, lines, {"AutoID", "PID", "GUIDA", "ProID", "QDID", "Code", "Name", "GGXH", "Unit", "GCL", "ZHDJ", "ZHHJ",
                       "ZHFDJ", "ZHFHJ", "Remarks", "GUIDE"});
      CopyAs(to, lines, {{"RGDJ", "RGF"}, {"RGHJ", "RGFHJ"}, {"CLDJ", "CLF"}, {"CLHJ", "CLFHJ"}, {"JXDJ", "JXF"},
                         {"JXHJ", "JXFHJ"}});
      // RefreshResourceSelection skips measure lines without this value.
      if (measure) Set(to, "CsType", 2);
      common(to);
      to.Post();
    }
  };

  // 2. Bill items and their detail lines.
  int number = 1;
  {
    db::ControlsDisabled quietItems(s_.FBFX), quietLines(s_.FBFXMX);
    // One table holds both kinds of row: ProID 1 marks an item, a higher ProID a line below it.
    auto items = ReadBill("CJZDWFBFX", contractKey, QStringLiteral("ProID = 1"), QStringLiteral("GUIDE, AutoID"));
    number = addItems(s_.FBFX, *items, "分部分项清单表", 0, number);
    auto lines = ReadBill("CJZDWFBFX", contractKey, QStringLiteral("ProID > 1"));
    addLines(s_.FBFXMX, *lines, false);
  }
  stepped();

  // 3. Total-price measures, always chosen; a measure with sub-rows is priced by them.
  number = 1;
  {
    db::ControlsDisabled quiet(s_.CSXM);
    auto measures = ReadBill("CJZDWZJCSXM", contractKey, QStringLiteral("CSType = 1"), QStringLiteral("GUIDE, AutoID"));
    // A second query over the same table, because the inner search runs from First() to the end
    // for each measure and must not move the outer loop.
    auto all = ReadBill("CJZDWZJCSXM", contractKey);
    for (measures->First(); !measures->Eof(); measures->Next()) {
      s_.CSXM.Append();
      Set(s_.CSXM, "AutoID", number++);
      Set(s_.CSXM, "PID", 0);
      Copy(s_.CSXM, *measures, {"GUIDA", "GUIDB", "ProID", "QDID", "Code", "Name", "Unit", "XMTZ", "DERGF", "FYLB", "GUIDE",
                                "CSType"});
      CopyAs(s_.CSXM, *measures, {{"YSGCL", "GCL"}, {"Price", "ZHDJ"}, {"Money", "ZHHJ"}});
      Set(s_.CSXM, "IsSel", 1);
      const QString key = Text(*measures, "GUIDA");
      double price = 0;
      QString firstClass;
      bool sub = false;
      for (all->First(); !all->Eof(); all->Next()) {
        // A sub-row names the measure's GUIDA in its GUIDB and has ProID 2 and CSType 2; anything
        // else is passed over.
        if (Text(*all, "GUIDB") != key || all->FieldByName(QStringLiteral("ProID")).AsInteger() != 2 ||
            all->FieldByName(QStringLiteral("CSType")).AsInteger() != 2)
          continue;
        // The class comes from the first sub-row alone, cut to six characters.
        if (!sub) firstClass = Text(*all, "FYLB").left(6);
        sub = true;
        // Text that is not a number adds 0: sub-rows with 120.5, a blank and 30 give a price of
        // 150.5.
        price += rtl::StrToFloatDef(Text(*all, "ZHDJ").trimmed(), 0.0);
      }
      // Tested by the flag and not by the sum, so sub-rows that add up to 0 still replace the
      // price copied above. A measure without sub-rows keeps its own price and class.
      if (sub) {
        Set(s_.CSXM, "Price", price);
        Set(s_.CSXM, "FYLB", firstClass);
      }
      common(s_.CSXM);
      s_.CSXM.Post();
    }
  }
  stepped();

  // 4. Unit-price measures under their headers, and their detail lines.
  {
    db::ControlsDisabled quietItems(s_.CSXM), quietLines(s_.CSXMMX);
    auto measures = ReadBill("CJZDWDJCSXM", contractKey, QStringLiteral("ProID = 1 And CSType = 2"),
                             QStringLiteral("GUIDE, AutoID"));
    // Both kinds of measure share s_.CSXM, so the numbering continues to keep AutoID unique there:
    // after three total-price measures the first header gets 4.
    number = addItems(s_.CSXM, *measures, "单价措施清单表", 2, number);
    auto lines = ReadBill("CJZDWDJCSXM", contractKey, QStringLiteral("ProID > 1"));
    addLines(s_.CSXMMX, *lines, true);
  }
  stepped();

  // 5. Other items, one group after the other; each group gets a group row for every unit
  // project met among the other items so far.
  {
    db::ControlsDisabled quiet(s_.QTXM);
    struct TGroup {
      const char* table;
      int typeId;
      const char* name;
      int parent;
    };
    const TGroup groups[] = {{"CJZDWQTXM_ZLJE", 1, "暂列金额", 0},
                             {"CJZDWQTXM_GCZGJ", 2, "专业工程暂估价", 1},
                             {"CJZDWQTXM_JRG", 3, "计日工", 0},
                             {"CJZDWQTXM_ZCBFWF", 4, "总承包服务费", 0},
                             {"CJZDWQTXM_QT", 6, "其他", 0}};
    number = 1;
    // Declared outside the loop over the groups so that the units carry over: one met in the first
    // group also gets a group row in the later ones, even where it has no items.
    QStringList units;
    for (const TGroup& g : groups) {
      auto rows = ReadBill(g.table, contractKey);
      for (rows->First(); !rows->Eof(); rows->Next()) {
        s_.QTXM.Append();
        Set(s_.QTXM, "AutoID", number++);
        Copy(s_.QTXM, *rows, {"GUIDA", "GUIDB", "GUIDE", "Name"});
        if (rows->FindField(QStringLiteral("Unit"))) Copy(s_.QTXM, *rows, {"Unit"});
        // The tables name quantity and amount differently, so the first column a table has is
        // taken.
        Set(s_.QTXM, "GCL", FirstOf(*rows, {"GCL", "JSJC", "JSGS"}));
        Set(s_.QTXM, "HJ", FirstOf(*rows, {"Money", "SJHJ", "HJ"}));
        Set(s_.QTXM, "TypeID", g.typeId);
        Set(s_.QTXM, "IParent", 0);
        common(s_.QTXM);
        s_.QTXM.Post();
        if (!units.contains(Text(*rows, "GUIDE"))) units << Text(*rows, "GUIDE");
      }
      for (const QString& unit : units) {
        // One new key for each pair of unit and group: it becomes the GUIDB of the items and the
        // GUIDA of the group row, which makes the items its children.
        const QString key = NewGUIDString();
        for (s_.QTXM.First(); !s_.QTXM.Eof(); s_.QTXM.Next()) {
          // Takes the items of this unit and group that have no parent yet; an item that came with
          // a GUIDB keeps it. The group row is appended after this loop, so it cannot become its
          // own child.
          if (Text(s_.QTXM, "GUIDE") != unit || s_.QTXM.FieldByName(QStringLiteral("TypeID")).AsInteger() != g.typeId ||
              s_.QTXM.FieldByName(QStringLiteral("IParent")).AsInteger() != 0 || !Text(s_.QTXM, "GUIDB").isEmpty())
            continue;
          s_.QTXM.Edit();
          Set(s_.QTXM, "GUIDB", key);
          s_.QTXM.Post();
        }
        s_.QTXM.Append();
        Set(s_.QTXM, "GUIDA", key);
        Set(s_.QTXM, "GUIDB", QString());
        Set(s_.QTXM, "GUIDE", unit);
        Set(s_.QTXM, "TypeID", g.typeId);
        Set(s_.QTXM, "Name", QString::fromUtf8(g.name));
        Set(s_.QTXM, "IParent", g.parent);
        common(s_.QTXM);
        s_.QTXM.Post();
      }
      stepped();
    }
  }

  // 6. Resources.
  {
    db::ControlsDisabled quiet(s_.GLJ);
    auto resources = ReadBill("CJZDWGLJHZ", contractKey);
    for (resources->First(); !resources->Eof(); resources->Next()) {
      s_.GLJ.Append();
      Copy(s_.GLJ, *resources, {"AutoID", "GUIDA", "GUIDB", "GUIDE", "Code", "Name", "GGXH", "IsJGCL"});
      CopyAs(s_.GLJ, *resources, {{"Unit", "DW"}, {"HTSL", "SL"}, {"JJ", "CLDJ"}, {"TJ", "DEJ"}});
      Set(s_.GLJ, "IsSel", selection);
      common(s_.GLJ);
      s_.GLJ.Post();
    }
  }
  stepped();

  // 7. The fee summary; rows "1008" and "1010" are expanded from the fees-and-taxes list.
  {
    db::ControlsDisabled quiet(s_.FYHZ);
    auto summary = ReadBill("CJZDWGCZJHZ", contractKey);
    auto taxes = ReadBill("CJZDWGFSJQD", contractKey);
    // Writes into the current row of s_.FYHZ, which the caller must have put into append or edit
    // state and must post afterwards. An empty prefix leaves code and formula as they are.
    auto fill = [&](const db::DataSet& source, const QString& prefix) {
      Copy(s_.FYHZ, source, {"GUIDA", "GUIDE", "FL", "Money", "FYLB"});
      Set(s_.FYHZ, "Name", source.FindField(QStringLiteral("Name")) ? Value(source, "Name") : Value(source, "XMMC"));
      QString code = Text(source, "HDH");
      QString formula = Text(source, "JSGSA");
      // Gives the tax rows the letter of the summary row they expand. With prefix "D", code "A1"
      // becomes "D1" and formula "A1+A2" becomes "D1+D2". An empty code has no first character to
      // read and is left alone.
      if (!prefix.isEmpty() && !code.isEmpty()) {
        const QChar first = code.at(0);
        code.replace(first, prefix);
        formula.replace(first, prefix);
      }
      Set(s_.FYHZ, "Code", code);
      Set(s_.FYHZ, "JSGS", formula);
      common(s_.FYHZ);
    };
    for (summary->First(); !summary->Eof(); summary->Next()) {
      const qlonglong autoId = summary->FieldByName(QStringLiteral("AutoID")).AsInteger();
      s_.FYHZ.Append();
      Set(s_.FYHZ, "AutoID", autoId);
      fill(*summary, QString());
      s_.FYHZ.Post();
      const QString fylb = Text(*summary, "FYLB");
      if (fylb != QLatin1String("1008") && fylb != QLatin1String("1010")) continue;
      const QString prefix = Text(*summary, "HDH").left(1);
      const QString unit = Text(*summary, "GUIDE");
      for (taxes->First(); !taxes->Eof(); taxes->Next()) {
        const QString cls = Text(*taxes, "FYLB");
        // A tax row belongs here when it is of the same unit project and its class starts with
        // that of the summary row, as "100801" does with "1008".
        if (Text(*taxes, "GUIDE") != unit || !cls.startsWith(fylb)) continue;
        // A class of four characters that passed the test above equals fylb itself, so it
        // overwrites the current row instead of adding a second one for the same class.
        if (cls.size() == 4) {
          s_.FYHZ.Edit();
        } else {
          const qlonglong previous = s_.FYHZ.FieldByName(QStringLiteral("AutoID")).AsInteger();
          s_.FYHZ.Append();
          Set(s_.FYHZ, "AutoID", previous + autoId);
        }
        fill(*taxes, prefix);
        s_.FYHZ.Post();
      }
    }
  }
  stepped();
  // Leaves the datasets on their first rows, not on the last one appended.
  for (db::DataSet* d : {&s_.Tree, &s_.FBFX, &s_.FBFXMX, &s_.CSXM, &s_.CSXMMX, &s_.QTXM, &s_.GLJ, &s_.FYHZ}) d->First();
}

void TVisaBillPick::ToggleSelection(bool measures) {
  db::DataSet& list = measures ? s_.CSXM : s_.FBFX;
  if (!list.Active() || list.IsEmpty()) return;
  // A pending edit is posted first, so that the mark read below is the stored one.
  if (list.State() != db::DataSetState::Browse) list.Post();
  // Read before the row position changes, since the two calls at the end need the unit of the
  // toggled row.
  const QString unit = Text(list, "GUIDE");
  {
    KeepView keep(list);
    // Relies on IsSel being 0 or 1: 1 becomes 0 and 0 becomes 1.
    const int state = 1 - int(list.FieldByName(QStringLiteral("IsSel")).AsInteger());
    const qlonglong parent = list.FieldByName(QStringLiteral("PID")).AsInteger();
    list.Edit();
    Set(list, "IsSel", state);
    list.Post();
    // A header hands its new state to the rows of the list as filtered at the moment; rows already
    // in that state are not posted again.
    if (parent < 0) {
      for (list.First(); !list.Eof(); list.Next()) {
        if (list.FieldByName(QStringLiteral("IsSel")).AsInteger() == state) continue;
        list.Edit();
        Set(list, "IsSel", state);
        list.Post();
      }
    } else {
      // Ticking a row ticks its header. Unticking clears the header only when no sibling is
      // ticked: with siblings at 1 and 0 the header stays 1, with both at 0 it becomes 0. The
      // toggled row was posted before, so it counts with its new state.
      int headerState = state;
      if (state == 0) {
        const int pid = list.FieldIndex(QStringLiteral("PID"));
        const int isSel = list.FieldIndex(QStringLiteral("IsSel"));
        for (int r = 0; r < list.RecordCount() && headerState == 0; ++r)
          if (list.RowValue(r, pid).toLongLong() == parent && list.RowValue(r, isSel).toInt() == 1) headerState = 1;
      }
      // The filter comes off because it may hide the header. Rows with a PID of 0, the total-price
      // measures, find no header here, and nothing further changes.
      list.SetFiltered(false);
      for (list.First(); !list.Eof(); list.Next()) {
        if (Text(list, "GUIDE") != unit || list.FieldByName(QStringLiteral("AutoID")).AsInteger() != parent) continue;
        list.Edit();
        Set(list, "IsSel", headerState);
        list.Post();
        break;
      }
    }
  }
  // Comes after the block, so that the KeepView on the list has ended before the list is filtered
  // again.
  RefreshResourceSelection(unit);
  UpdateNodeSelection(unit);
}

void TVisaBillPick::RefreshResourceSelection(const QString& unit) {
  if (!s_.GLJ.Active()) return;
  // The resources the ticked rows' lines use, by name, model and unit.
  QSet<QString> used;
  // Works in two steps, first the QDID of the rows that pass the filter, then the lines with ProID
  // 3 that carry one of them. A pair of datasets that is not open adds nothing.
  auto collect = [&](db::DataSet& rows, db::DataSet& lines, const QString& rowFilter, bool measure) {
    if (!rows.Active() || !lines.Active()) return;
    KeepView keepRows(rows);
    KeepView keepLines(lines);
    ApplyFilter(rows, rowFilter);
    QSet<QString> ids;
    for (rows.First(); !rows.Eof(); rows.Next()) ids.insert(Text(rows, "QDID"));
    ApplyFilter(lines, QStringLiteral("GUIDE = ") + FilterLiteral(unit) + QStringLiteral(" And ProID = 3"));
    for (lines.First(); !lines.Eof(); lines.Next()) {
      if (measure && Text(lines, "CsType") != QLatin1String("2")) continue;
      if (ids.contains(Text(lines, "QDID")))
        used.insert(Text(lines, "Name") + QChar(1) + Text(lines, "GGXH") + QChar(1) + Text(lines, "Unit"));
    }
  };
  // ProID = 1 leaves out the header rows, which carry a tick of their own but have no lines.
  const QString ofUnit = QStringLiteral("GUIDE = ") + FilterLiteral(unit) + QStringLiteral(" And IsSel = 1 And ProID = 1");
  collect(s_.FBFX, s_.FBFXMX, ofUnit, false);
  collect(s_.CSXM, s_.CSXMMX, ofUnit + QStringLiteral(" And CsType = 2"), true);
  KeepView keep(s_.GLJ);
  ApplyFilter(s_.GLJ, QStringLiteral("GUIDE = ") + FilterLiteral(unit));
  for (s_.GLJ.First(); !s_.GLJ.Eof(); s_.GLJ.Next()) {
    // Resources are matched by content, so two resource rows with equal name, model and unit are
    // ticked together. One that no ticked row uses is unticked.
    const int state = used.contains(Text(s_.GLJ, "Name") + QChar(1) + Text(s_.GLJ, "GGXH") + QChar(1) + Text(s_.GLJ, "Unit")) ? 1 : 0;
    if (s_.GLJ.FieldByName(QStringLiteral("IsSel")).AsInteger() == state) continue;
    s_.GLJ.Edit();
    Set(s_.GLJ, "IsSel", state);
    s_.GLJ.Post();
  }
}

void TVisaBillPick::UpdateNodeSelection(const QString& unit) {
  // extra works as a switch: when it is not empty, rows must also have CSType 2. The text itself
  // is not used as a field name.
  auto anyTicked = [&](db::DataSet& rows, const QString& extra) {
    if (!rows.Active()) return false;
    const int guide = rows.FieldIndex(QStringLiteral("GUIDE"));
    const int isSel = rows.FieldIndex(QStringLiteral("IsSel"));
    const int csType = extra.isEmpty() ? -1 : rows.FieldIndex(QStringLiteral("CSType"));
    KeepView keep(rows);
    // Counts rows the current view hides, for instance unit-price measures while the total-price
    // page is shown.
    rows.SetFiltered(false);
    for (int r = 0; r < rows.RecordCount(); ++r)
      if (rows.RowValue(r, guide).toString() == unit && rows.RowValue(r, isSel).toInt() == 1 &&
          (csType < 0 || rows.RowValue(r, csType).toInt() == 2))
        return true;
    return false;
  };
  // Total-price measures are left out because they are loaded ticked whatever the selection and
  // would hold the node at 1.
  const int state = anyTicked(s_.FBFX, QString()) || anyTicked(s_.CSXM, QStringLiteral("CSType")) ? 1 : 0;
  if (!s_.Tree.Active()) return;
  KeepView keep(s_.Tree);
  s_.Tree.SetFiltered(false);
  // A unit project without a tree row changes nothing. The filter is off so that a hidden node can
  // be found too.
  if (!s_.Tree.Locate(QStringLiteral("GUIDA"), unit)) return;
  if (s_.Tree.FieldByName(QStringLiteral("IsSel")).AsInteger() == state) return;
  s_.Tree.Edit();
  Set(s_.Tree, "IsSel", state);
  s_.Tree.Post();
}
