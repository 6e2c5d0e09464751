#include "tests/designer/DesignerFixture.h"

#include <QAction>
#include <QFile>
#include <QMenu>

#include "report/engine/ReportControl.h"
#include "tests/designer/SampleTemplate.h"
#include "tests/report/OldTemplate.h"

namespace designertest {

QString WriteTemplate(const QString& path) {
  if (!WriteSampleTemplate(path)) ADD_FAILURE() << "the template is not written";
  return path;
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString WriteTemplateWithVersion(const QString& path, int version) {
  WriteTemplate(path);
  QByteArray bytes = ReadAll(path);
  const int32_t v = version;
  std::memcpy(bytes.data() + 8, &v, 4);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) ADD_FAILURE() << "cannot write " << path.toStdString();
  return path;
}

QString WriteOldTemplate(const QString& path, int version) {
  const QByteArray bytes = report::test::OldFile(version).Template({});
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) ADD_FAILURE() << "cannot write " << path.toStdString();
  return path;
}

void DesignerTest::SetUp() {
  window = std::make_unique<TMainFrm>(dir.path());
  window->resize(1024, 728);
}

void DesignerTest::TearDown() { window.reset(); }

void DesignerTest::ShowWith(const QString& path) {
  window->StartPath = path;
  window->show();
  ASSERT_TRUE(window->HasTemplate()) << Messages().join(QLatin1Char('|')).toStdString();
}

QStringList DesignerTest::Messages() {
  QStringList texts;
  const auto& requests = hook.Requests();
  for (size_t i = seen_; i < requests.size(); ++i)
    if (requests[i].kind == widgets::DialogKind::Message) texts << requests[i].text;
  seen_ = requests.size();
  return texts;
}

QStringList DesignerTest::RecentCaptions() const {
  QStringList captions;
  for (QAction* action : window->ReopenMenu->actions()) captions << action->text();
  return captions;
}

void DesignerTest::Select(const QList<QPair<int, int>>& cells) {
  TReportControl& control = *window->RepCtl;
  control.RemoveAllSelectedCell();
  for (const auto& [line, cell] : cells) control.AddSelectedCell(control.FLineList[line]->FCells[cell]);
  control.DoCellSelected();
}

}  // namespace designertest
