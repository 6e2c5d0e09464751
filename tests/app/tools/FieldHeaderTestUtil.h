#pragma once
// Grids as module windows design them, a program folder of their own for the column template, and
// the project tables of the user layouts.
#include "GuiTestUtil.h"
#include "ProjectDbTestUtil.h"

#include "app/tools/uFieldHeader.h"
#include "app/tools/uProjectFolders.h"
#include "platform/db/MemTable.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/TreeList.h"

#include <QDir>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace fieldheader_test {

struct ColSpec {
  const char* name;
  const char* field;
  const char* caption;
  int width = 80;
  int band = -1;
  bool visible = true;
  const char* origin = "";
  int tag = 0;
};

// The rows a grid shows: one field for every column the tests use.
inline std::unique_ptr<db::MemTable> GridRows() {
  auto table = std::make_unique<db::MemTable>();
  for (const char* name : {"SID", "GUIDA", "Code", "Name", "Title", "Unit", "Qty", "Price", "Money", "Rate", "Memo"})
    table->AddFieldDef(QLatin1String(name), db::FieldType::Text);
  table->CreateDataSet();
  table->Append();
  table->FieldByName("Code").SetValue(QStringLiteral("010101"));
  table->FieldByName("Name").SetValue(QStringLiteral("挖土方"));
  table->FieldByName("Qty").SetValue(QStringLiteral("120"));
  table->Post();
  return table;
}

template <class View>
void AddColumns(View& view, const std::vector<QString>& bands, const std::vector<ColSpec>& columns) {
  view.BeginUpdate();
  for (const QString& band : bands) view.CreateBand(band);
  for (const ColSpec& spec : columns) {
    widgets::GridColumn* column = view.CreateColumn(QString::fromUtf8(spec.name), QString::fromUtf8(spec.caption),
                                                    QString::fromUtf8(spec.field), spec.width, spec.band);
    column->SetVisible(spec.visible);
    column->SetOrigin(QString::fromUtf8(spec.origin));
    column->SetTag(spec.tag);
  }
  view.EndUpdate();
}

// A grid view named `name`, with bands when any are given.
struct Grid {
  Grid(const QString& name, const std::vector<QString>& bands, const std::vector<ColSpec>& columns) {
    rows = GridRows();
    view = std::make_unique<widgets::GridView>();
    view->setObjectName(name);
    AddColumns(*view, bands, columns);
    view->SetDataSet(rows.get());
  }
  widgets::GridColumn* Column(const char* name) const { return view->ColumnByName(QString::fromUtf8(name)); }
  // Names of the visible columns in display order.
  QStringList Shown() const {
    QStringList names;
    for (int i = 0; i < view->ColumnCount(); ++i)
      if (view->Column(i)->Visible()) names << view->Column(i)->Name();
    return names;
  }
  std::unique_ptr<db::MemTable> rows;
  std::unique_ptr<widgets::GridView> view;
};

// A project with the layout tables and a program folder whose template folder the tests own.
class FieldHeaderTest : public dbtools_test::ProjectDb {
 protected:
  void SetUp() override {
    REQUIRE_GUI();
    CreateProject({QStringLiteral("SetgdField"), QStringLiteral("SetgdFieldMoudle")});
    ASSERT_TRUE(program_.isValid());
    savedAppDir_ = AppDir;
    AppDir = program_.path() + QStringLiteral("/");
    ASSERT_TRUE(QDir().mkpath(AppDir + QStringLiteral("Data/Moban")));
    savedDataHome_ = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", (userData_.path()).toUtf8());
  }
  void TearDown() override {
    AppDir = savedAppDir_;
    qputenv("XDG_DATA_HOME", savedDataHome_);
    ProjectDb::TearDown();
  }
  QString TemplateFile() const { return AppDir + QStringLiteral("Data/Moban/FieldHeader"); }
  QString UserTemplateFile() const { return userData_.path() + QStringLiteral("/qvcost/QVMKTR/Moban/FieldHeader"); }

  // A value of the layout row of a field.
  QVariant RowValue(const QString& grid, const QString& field, const QString& column, const QString& fmGUID = "") {
    return Scalar(QStringLiteral("Select %1 From SetgdField Where gdName=:g And DBFieldName=:f And fmGUID=:k").arg(column),
                  {{"g", grid}, {"f", field}, {"k", fmGUID}});
  }
  int RowCount(const QString& grid) {
    return Scalar(QStringLiteral("Select Count(*) From SetgdField Where gdName=:g"), {{"g", grid}}).toInt();
  }
  void Exec(const QString& sql, const db::Params& params = {}) { Db().Execute(sql, params); }

  QTemporaryDir program_;
  QTemporaryDir userData_;

 private:
  QString savedAppDir_;
  QByteArray savedDataHome_;
};

}  // namespace fieldheader_test
