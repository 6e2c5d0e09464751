#pragma once
// The designer's main window on a fake printer in a folder of its own, its dialogs answered by a
// hook, and templates written by the engine.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "designer/MainForm.h"
#include "platform/widgets/Dialogs.h"
#include "tests/support/FakePrinters.h"

namespace designertest {

// The sample template (SampleTemplate.h) at path.
QString WriteTemplate(const QString& path);
// The same template with another number at the version's place.
QString WriteTemplateWithVersion(const QString& path, int version);
// An old-format template of that version (3 to 7).
QString WriteOldTemplate(const QString& path, int version);
QByteArray ReadAll(const QString& path);

class DesignerTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  std::shared_ptr<testsupport::FakePrinters> printer = std::make_shared<testsupport::FakePrinters>();
  testsupport::FakePrinterScope printerScope{printer};
  widgets::DialogHook hook;
  std::unique_ptr<TMainFrm> window;

  void SetUp() override;
  void TearDown() override;
  QString Path(const QString& name) const { return dir.filePath(name); }
  // A shown window (its first showing done) with the template open.
  void ShowWith(const QString& path);
  // The texts of the message boxes asked since the last call.
  QStringList Messages();
  // The captions of "重新打开".
  QStringList RecentCaptions() const;
  // Selects cells of the template by line and cell index, as a click and shift-clicks would.
  void Select(const QList<QPair<int, int>>& cells);

 private:
  size_t seen_ = 0;
};

}  // namespace designertest
