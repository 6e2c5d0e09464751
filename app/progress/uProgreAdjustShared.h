#pragma once
// What the labour and the material adjustment pages share: work whose failure is logged and shown,
// typed cell texts handed to the page's own editing, and the names of a summary tree indented by level.
#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uTextTools.h"
#include "platform/db/DataSet.h"

#include <QStringList>

#include <exception>
#include <functional>

namespace progress {

// A failure of the work is logged under the routine's name and shown; the page stays usable.
inline void GuardedAdjustWork(const QString& routine, const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& e) {
    WriteLog(routine, ErrorText(e));
    ShowMessageBox(ErrorMessage(routine, e), 3);
  }
}

// Whenever the sheet opens (after what it did on opening before), a text typed into one of the
// fields goes to edit(field, text) in place of the field's own setting.
inline void RouteTypedTexts(db::DataSet& sheet, const QStringList& fields,
                            const std::function<void(const QString& field, const QString& text)>& edit) {
  auto opened = sheet.AfterOpen;
  sheet.AfterOpen = [opened, fields, edit](db::DataSet& d) {
    if (opened) opened(d);
    for (const QString& field : fields)
      if (db::Field* f = d.FindField(field))
        f->OnSetText = [edit, field](db::Field&, const QString& text) { edit(field, text); };
  };
}

// From the first row on, each row's Name indented by its Level below top; the edits are committed.
// The caller's controls and position are its own.
inline void IndentSummaryNames(db::DataSet& sum, int top) {
  const auto level = [&sum] {
    const db::Field* f = sum.FindField(QStringLiteral("Level"));
    return f && !f->IsNull() ? int(f->AsInteger()) : 0;
  };
  for (sum.First(); !sum.Eof(); sum.Next()) {
    QString indent;
    MakeIndent(level() - top, indent);
    sum.Edit();
    sum.FieldByName(QStringLiteral("Name")).SetAsString(indent + sum.FieldByName(QStringLiteral("Name")).AsString().trimmed());
    sum.Post();
  }
  sum.CommitUpdates();
}

}  // namespace progress
