// The sample-view list and the description dialog, driven through the dialog hook: the views of a
// template file listed and shown, deleting one through a file written anew, a damaged block.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QToolButton>

#include "platform/widgets/Dialogs.h"
#include "report/engine/ReportControl.h"
#include "report/engine/SampleView.h"
#include "report/engine/Units.h"
#include "tests/report/BuiltReport.h"
#include "tests/support/FileBytes.h"

namespace {

using testsupport::FileBytes;

// Copies the four bytes out in the host's byte order. Fields in a template file need not sit at
// multiples of four, so reading through a cast pointer could be misaligned. Nothing checks the
// range: `at` + 4 must not pass the end of the array.
int32_t Int32At(const QByteArray& bytes, qsizetype at) {
  int32_t value = 0;
  std::memcpy(&value, bytes.constData() + at, 4);
  return value;
}

QByteArray Int32Bytes(int32_t value) { return QByteArray(reinterpret_cast<const char*>(&value), 4); }

// A block's content at the offset stored at headerAt.
QByteArray BlockAt(const QByteArray& file, qsizetype headerAt) {
  // The header slot holds an absolute file offset, where a four-byte size stands before the
  // content. The size does not count itself: a sample-view block without views has size 4, for its
  // zero count, and takes 8 bytes in the file.
  const int32_t offset = Int32At(file, headerAt);
  return file.mid(offset + 4, Int32At(file, offset));
}

// Length fields for such text count UTF-16 units while the data takes two bytes per unit, and no
// terminator is written.
QByteArray Utf16(const QString& text) { return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2); }

class SampleViews : public ::testing::Test {
 protected:
  QTemporaryDir dir;

  // A template whose page head says `title`.
  QString Template(const QString& name, const QString& title) {
    TReportControl design;
    design.NewTable(1, 1, 1, 2, 1, 2, 0, 0, 0, 0, 0, 0);
    // The title goes into the first cell of the first line, which is where ShownTitle looks, so
    // one string tells a test which view is displayed.
    design.FLineList.first()->FCells[0]->SetCellText(title);
    const QString path = dir.filePath(name);
    design.SaveToFile(path, false);
    return path;
  }

  // The template of the first title with one sample view per title: each view is that title's
  // template, described as descriptions[i].
  QString WithViews(const QStringList& titles, const QStringList& descriptions) {
    const QString path = Template(QStringLiteral("views.rpt"), titles.isEmpty() ? QStringLiteral("无") : titles.first());
    QByteArray block = Int32Bytes(int32_t(titles.size()));
    for (int i = 0; i < titles.size(); ++i) {
      // Each view is cut from a template that was really saved. Its setup and lines blocks are
      // lifted without their size prefixes, because the view's record carries the sizes itself.
      const QByteArray source = FileBytes(Template(QStringLiteral("v%1.rpt").arg(i), titles[i]));
      const QByteArray setup = BlockAt(source, 14), lines = BlockAt(source, 18);
      const QString params = QStringLiteral("{\"ParamName\":\"范围\"}");
      // A record starts with four sizes, followed by the four pieces in the same order. The
      // description and the parameters are counted in UTF-16 units, the two blocks in bytes: a
      // description of 4 characters is stored as 4 and takes 8 bytes.
      block += Int32Bytes(int32_t(descriptions[i].size())) + Int32Bytes(int32_t(setup.size())) +
               Int32Bytes(int32_t(lines.size())) + Int32Bytes(int32_t(params.size()));
      block += Utf16(descriptions[i]) + setup + lines + Utf16(params);
    }
    QByteArray file = FileBytes(path);
    // The sample-view block ends the file, so it can be cut off at its offset and written anew.
    // Nothing before it changes length, which keeps the offsets in the header valid.
    file = file.left(Int32At(file, 26)) + Int32Bytes(int32_t(block.size())) + block;
    QFile out(path);
    // An ASSERT would not compile here, since it returns without a value and this function returns
    // the path.
    EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(file);
    return path;
  }

  static QStringList Entries(const TfrmSampleView& form) {
    QStringList entries;
    for (int i = 0; i < form.ComboBox1->count(); ++i) entries << form.ComboBox1->itemText(i);
    return entries;
  }
  // Gives an empty string when no lines are loaded, so it can also be called on a form that shows
  // nothing.
  static QString ShownTitle(const TfrmSampleView& form) {
    const QList<TReportLine*>& lines = form.RepCtl->FLineList;
    return lines.isEmpty() ? QString() : lines.first()->FCells[0]->FCellText;
  }
  static int ViewCount(const QString& path) {
    const QByteArray block = BlockAt(FileBytes(path), 26);
    // -1 stands for a block too short to hold a count, which keeps it apart from a sound block
    // with 0 views.
    return block.size() >= 4 ? Int32At(block, 0) : -1;
  }
};

TEST_F(SampleViews, TheListShowsEachViewFittedWithItsDescription) {
  const QString path = WithViews({QStringLiteral("甲表"), QStringLiteral("乙表")},
                                 {QStringLiteral("第一样图"), QStringLiteral("第二样图")});
  TReportControl control;
  control.LoadFromFileXE(path, 1, 0);
  widgets::DialogHook hook;
  // The lambda runs while the list is open, and its return value becomes the dialog's result. The
  // cast relies on the list being the first dialog shown; the object name checked at the end
  // confirms that.
  hook.Push(widgets::DialogAnswer::Drive([&](QDialog& dialog) {
    auto& form = static_cast<TfrmSampleView&>(dialog);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("样图列表"));
    EXPECT_EQ(Entries(form), (QStringList{QStringLiteral("样图1"), QStringLiteral("样图2")}));
    EXPECT_TRUE(form.btnDel->isEnabled());
    EXPECT_EQ(form.Memo1->toPlainText(), QStringLiteral("第一样图"));
    EXPECT_EQ(ShownTitle(form), QStringLiteral("甲表"));
    EXPECT_FALSE(form.RepCtl->isEnabled());
    // Fitted: the page fills the smaller share of the scroll box, whatever the zoom was.
    const QSize client = form.ScrollBox1->viewport()->size();
    // Worked out afresh at each check from the page's current size. For a viewport of 400 × 300
    // and a page of 800 × 1000 the shares are 0.5 and 0.3, so the scale would be 30.
    const auto fitted = [&] {
      return report::Round(std::min(double(client.width()) / form.RepCtl->FPageWidth,
                                    double(client.height()) / form.RepCtl->FPageHeight) * 100);
    };
    EXPECT_EQ(form.RepCtl->FReportScale, fitted());
    form.RepCtl->SetScale(300);
    form.FitScale();
    EXPECT_EQ(form.RepCtl->FReportScale, fitted());
    form.ComboBox1->setCurrentIndex(1);
    // The handler is called directly after the index is set, so the checks do not depend on a
    // change made by code emitting the signal the form listens to.
    form.ComboBox1Change();
    EXPECT_EQ(form.Memo1->toPlainText(), QStringLiteral("第二样图"));
    EXPECT_EQ(ShownTitle(form), QStringLiteral("乙表"));
    return int(QDialog::Rejected);
  }));
  control.UpdateSampleViewInfo();
  // Without this check a list that never opened would pass, because the expectations inside the
  // lambda would simply not run.
  EXPECT_EQ(hook.PendingAnswers(), 0);
  ASSERT_EQ(hook.Requests().size(), 1u);
  EXPECT_EQ(hook.Requests().front().objectName, QStringLiteral("frmSampleView"));
}

TEST_F(SampleViews, DeletingTheSecondOfThreeShowsTheFormerThirdAsTheSecond) {
  const QString path =
      WithViews({QStringLiteral("甲表"), QStringLiteral("乙表"), QStringLiteral("丙表")},
                {QStringLiteral("第一样图"), QStringLiteral("第二样图"), QStringLiteral("第三样图")});
  const QByteArray before = FileBytes(path);
  // The offset is taken before the delete and used again afterwards, so the comparison below also
  // needs the block to stay at the same place.
  const int offset = Int32At(before, 26);
  widgets::DialogHook hook;
  hook.Push(widgets::DialogAnswer::Drive([&](QDialog& dialog) {
    auto& form = static_cast<TfrmSampleView&>(dialog);
    form.ComboBox1->setCurrentIndex(1);
    form.ComboBox1Change();
    // The click opens the confirmation while this lambda is still running. It is answered by the
    // Yes queued after this answer, and the file and the form are up to date when click() returns.
    form.btnDel->click();
    // The entries are numbered by position, so after the delete they still read 1 and 2; the
    // description and the title show that the third view moved up.
    EXPECT_EQ(Entries(form), (QStringList{QStringLiteral("样图1"), QStringLiteral("样图2")}));
    EXPECT_EQ(form.ComboBox1->currentIndex(), 1);
    EXPECT_EQ(form.Memo1->toPlainText(), QStringLiteral("第三样图"));
    EXPECT_EQ(ShownTitle(form), QStringLiteral("丙表"));
    return int(QDialog::Rejected);
  }));
  hook.Push(widgets::DialogAnswer::Result(QMessageBox::Yes));
  ShowSampleViews(path, offset);
  ASSERT_GE(hook.Requests().size(), 2u);
  EXPECT_EQ(hook.Requests()[1].text, QStringLiteral("是否要删除当前样图，删除后无法恢复？"));
  EXPECT_EQ(hook.Requests()[1].icon, QMessageBox::Warning);
  EXPECT_EQ(ViewCount(path), 2);
  const QByteArray after = FileBytes(path);
  EXPECT_EQ(after.left(offset), before.left(offset)) << "everything before the block stays";
  TReportControl control;
  control.FPreviewStatus = true;
  control.FDesignStatus = false;
  // Mode 3 loads a sample view and the last argument is its number, counted from 1. View 2 is now
  // the one that was written third.
  ASSERT_TRUE(control.LoadFromFileXE(path, 3, 2));
  EXPECT_EQ(control.FcurSampleViewDetile, QStringLiteral("第三样图"));
}

TEST_F(SampleViews, AViewDeletedFromTheListStaysDeletedWhenTheTemplateIsSavedAfterwards) {
  const QString path = WithViews({QStringLiteral("甲表"), QStringLiteral("乙表")},
                                 {QStringLiteral("第一样图"), QStringLiteral("第二样图")});
  TReportControl control;
  // A loaded control carries the file's sample views and writes them back when it saves. The
  // delete therefore has to reach this copy as well as the file, or the save below would restore
  // both views.
  ASSERT_TRUE(control.LoadFromFileXE(path, 1, 0));
  widgets::DialogHook hook;
  hook.Push(widgets::DialogAnswer::Drive([&](QDialog& dialog) {
    static_cast<TfrmSampleView&>(dialog).btnDel->click();
    return int(QDialog::Rejected);
  }));
  hook.Push(widgets::DialogAnswer::Result(QMessageBox::Yes));
  control.UpdateSampleViewInfo();
  ASSERT_EQ(ViewCount(path), 1);
  // The template's own save, as the preview does on closing with its format changed.
  control.ChangeModified(true);
  ASSERT_TRUE(control.SaveToFile(path, false));
  EXPECT_EQ(ViewCount(path), 1) << "the deleted view must not come back";
  TReportControl reread;
  ASSERT_TRUE(reread.LoadFromFileXE(path, 3, 1));
  EXPECT_EQ(reread.FcurSampleViewDetile, QStringLiteral("第二样图"));
}

TEST_F(SampleViews, DeletingTheOnlyViewLeavesTheEmptyBlockAndNoEntries) {
  const QString path = WithViews({QStringLiteral("甲表")}, {QStringLiteral("唯一样图")});
  widgets::DialogHook hook;
  hook.Push(widgets::DialogAnswer::Drive([&](QDialog& dialog) {
    auto& form = static_cast<TfrmSampleView&>(dialog);
    form.btnDel->click();
    EXPECT_EQ(form.ComboBox1->count(), 0);
    EXPECT_FALSE(form.btnDel->isEnabled());
    EXPECT_TRUE(form.Memo1->toPlainText().isEmpty());
    EXPECT_TRUE(form.RepCtl->FLineList.isEmpty());
    return int(QDialog::Rejected);
  }));
  hook.Push(widgets::DialogAnswer::Result(QMessageBox::Yes));
  ShowSampleViews(path, Int32At(FileBytes(path), 26));
  const QByteArray file = FileBytes(path);
  // The block keeps its four-byte count of 0, so its size is 4; with the size field that makes the
  // 8 bytes to the end of the file.
  EXPECT_EQ(Int32At(file, Int32At(file, 26)), 4);
  EXPECT_EQ(ViewCount(path), 0);
  EXPECT_EQ(file.size(), Int32At(file, 26) + 8) << "the block ends the file";
}

TEST_F(SampleViews, NoViewsADamagedBlockOrAFailedDeleteLeaveTheListAsItWas) {
  const QString empty = Template(QStringLiteral("none.rpt"), QStringLiteral("甲表"));
  const QString path = WithViews({QStringLiteral("甲表"), QStringLiteral("乙表")},
                                 {QStringLiteral("第一样图"), QStringLiteral("第二样图")});
  widgets::DialogHook hook;
  for (const QString& file : {empty}) {
    hook.Push(widgets::DialogAnswer::Drive([&](QDialog& dialog) {
      auto& form = static_cast<TfrmSampleView&>(dialog);
      EXPECT_EQ(form.ComboBox1->count(), 0);
      EXPECT_FALSE(form.btnDel->isEnabled());
      return int(QDialog::Rejected);
    }));
    ShowSampleViews(file, Int32At(FileBytes(file), 26));
  }
  // A block whose count promises more than it holds shows no views.
  QByteArray damaged = FileBytes(path);
  const int offset = Int32At(damaged, 26);
  const QByteArray count = Int32Bytes(1000);
  // Skips the block's size and overwrites the count alone. Four bytes replace four, so the file
  // keeps its length and the block its stated size, and only the count disagrees with the data.
  damaged.replace(offset + 4, 4, count);
  const QString broken = dir.filePath(QStringLiteral("broken.rpt"));
  QFile out(broken);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(damaged);
  // Closing flushes the buffered bytes; the list below opens the file by its path and must find
  // them there.
  out.close();
  hook.Push(widgets::DialogAnswer::Drive([&](QDialog& dialog) {
    EXPECT_EQ(static_cast<TfrmSampleView&>(dialog).ComboBox1->count(), 0);
    return int(QDialog::Rejected);
  }));
  ShowSampleViews(broken, offset);

  // The file changed under the open list: the delete reports it and keeps the list.
  hook.Push(widgets::DialogAnswer::Drive([&](QDialog& dialog) {
    auto& form = static_cast<TfrmSampleView&>(dialog);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Leaves the block's size, its count and the first size of the first record, so the delete
    // finds far less than the block promises.
    file.write(damaged.left(offset + 12));
    file.close();
    form.btnDel->click();
    EXPECT_EQ(Entries(form), (QStringList{QStringLiteral("样图1"), QStringLiteral("样图2")}));
    EXPECT_EQ(form.Memo1->toPlainText(), QStringLiteral("第一样图"));
    return int(QDialog::Rejected);
  }));
  hook.Push(widgets::DialogAnswer::Result(QMessageBox::Yes));
  hook.Push(widgets::DialogAnswer::Result(QMessageBox::Ok));
  ShowSampleViews(path, offset);
  // Three lists, the confirmation and the error make five dialogs, so the error is the one at
  // index 4.
  ASSERT_EQ(hook.Requests().size(), 5u);
  EXPECT_TRUE(hook.Requests()[4].text.startsWith(QStringLiteral("错误信息:")));
  EXPECT_EQ(FileBytes(path), damaged.left(offset + 12)) << "nothing written";
}

// The callback is a plain function that gets no context from the control, so the test sets the row
// limit here before Prepare.
int splitRows = 0;
void LongRowValue(const char16_t* express, int row, char16_t* buffer, int, TCellInfo*&) {
  // Every fourth row gets a name of six lines, tall enough for a cell to be cut at the end of a
  // page; the other rows stay at one line.
  const QString value = QString::fromUtf16(express) == QStringLiteral("名称") && row % 4 == 0
                            ? QStringLiteral("第一行说明\r\n第二行说明\r\n第三行说明\r\n第四行说明\r\n第五行说明\r\n第六行说明")
                            : QStringLiteral("材料%1").arg(row);
  // The text is a flag digit, the row number and the value, with character 1 after the number and
  // after the value. With splitRows 40, row 39 gives "039" before the first separator and row 40
  // gives "140".
  report::WriteExpressValue(buffer, QString(row >= splitRows ? QStringLiteral("1") : QStringLiteral("0")) +
                                        QString::number(row) + QChar(1) + value + QChar(1));
}
int LongRowIndex(int, int) { return 1; }

TEST_F(SampleViews, TheShownPageIsSavedAsAViewThatStandsAlone) {
  const QString path = report::test::WriteBuiltTemplate(dir.filePath(QStringLiteral("save.rpt")));
  const QByteArray before = FileBytes(path);
  TReportControl control;
  control.FPreviewStatus = true;
  control.FDesignStatus = false;
  control.SetExpressValue(&LongRowValue);
  control.SetGetRowIndex(&LongRowIndex);
  splitRows = 40;
  // Prepare returns before the pages are complete. The loop below keeps the event loop turning
  // until the flag clears, and the page search needs the finished lines.
  control.Prepare(path, QString(), false, QString(), 1, 1, false, false, 0);
  while (control.FPrepareing) QCoreApplication::processEvents();
  // A page that starts with the rest of a cell cut at the end of the page before.
  int page = 0;
  const TReportCell* rest = nullptr;
  for (const TReportLine* line : control.FLineList)
    for (const TReportCell* cell : line->FCells)
      if (!rest && cell->FOwnerCell && cell->FOwnerCell->FOwnerLine->FPageIndex < line->FPageIndex) {
        rest = cell;
        page = line->FPageIndex;
      }
  ASSERT_NE(rest, nullptr);
  control.FCurPageNum = page;
  const int first = control.FPageIndexList[page - 1];
  const int end = page < control.GetPageCount() ? control.FPageIndexList[page] : int(control.FLineList.size());
  // The saved view holds this page's lines alone, so the cell is looked up later by its position
  // within the page.
  const int restLine = int(control.FLineList.indexOf(rest->FOwnerLine)) - first;
  const int restCell = rest->FCellIndex;
  // The cut cell keeps a character range into its owner's text, so the owner's text is laid out
  // again at its inner width and the range taken from that layout.
  control.FTextRec.SetTextValue(rest->FOwnerCell->FCellText,
                                rest->FOwnerCell->FCellWidth - 2 * rest->FOwnerCell->FFontExtHeight,
                                rest->FOwnerCell->FLogFont);
  const QString restText = control.FTextRec.GetTextByIndex(rest->FFirstChar, rest->FLastChar);
  // An empty rest would make the later text comparison prove nothing.
  ASSERT_FALSE(restText.isEmpty());

  widgets::DialogHook hook;
  hook.Push(widgets::DialogAnswer::Drive([](QDialog& dialog) {
    auto& title = static_cast<TfrmSampleViewTitle&>(dialog);
    title.Memo1->setPlainText(QStringLiteral("跨页的单元"));
    title.btnOK->click();
    return title.result();
  }));
  control.SaveSampleViewToFile(QStringLiteral("{\"区域\":1}"));
  EXPECT_EQ(hook.Requests().size(), 1u) << "only the description was asked";
  EXPECT_EQ(ViewCount(path), 1);
  const QByteArray after = FileBytes(path);
  EXPECT_EQ(after.left(Int32At(before, 26)), before.left(Int32At(before, 26)));

  TReportControl view;
  view.FPreviewStatus = true;
  view.FDesignStatus = false;
  ASSERT_TRUE(view.LoadFromFileXE(path, 3, 1));
  EXPECT_EQ(view.FcurSampleViewDetile, QStringLiteral("跨页的单元"));
  EXPECT_EQ(view.FSampleViewAreaParamJson, QStringList{QStringLiteral("{\"区域\":1}")});
  ASSERT_EQ(view.FLineList.size(), end - first);
  const TReportCell* owner = view.FLineList[restLine]->FCells[restCell];
  // The owner stood on the page before and is not in the view. The rest must therefore become an
  // owner itself and carry its slice as its own text, while the cells under it stay empty.
  EXPECT_EQ(owner->FOwnerCell, nullptr) << "the rest owns the page's part of the merge";
  EXPECT_EQ(owner->FCellText, restText);
  for (const TReportCell* owned : owner->FCellsList) EXPECT_TRUE(owned->FCellText.isEmpty());
}

TEST_F(SampleViews, SavingAViewNeedsATemplateOfTheCurrentFormatAndADescription) {
  struct Case {
    int version;
    QString warning;
  };
  // Both versions stop at the warning: a single request means that the description was never asked
  // for.
  const Case cases[] = {{0, QStringLiteral("修改还未保存，请先保存报表！")}, {7, QStringLiteral("当前是旧报表格式，请先保存报表！")}};
  for (const Case& c : cases) {
    TReportControl control;
    control.FVersion = c.version;
    widgets::DialogHook hook;
    hook.Push(widgets::DialogAnswer::Result(QMessageBox::Ok));
    control.SaveSampleViewToFile(QString());
    ASSERT_EQ(hook.Requests().size(), 1u);
    EXPECT_EQ(hook.Requests()[0].text, c.warning);
  }
  const QString path = Template(QStringLiteral("keep.rpt"), QStringLiteral("甲表"));
  const QByteArray before = FileBytes(path);
  TReportControl control;
  ASSERT_TRUE(control.LoadFromFileXE(path, 1, 0));
  widgets::DialogHook hook;
  hook.Push(widgets::DialogAnswer::Reject());
  control.SaveSampleViewToFile(QString());
  EXPECT_EQ(FileBytes(path), before) << "no description, nothing written";
  // The control still has the template loaded, but its file is gone, so the accepted description
  // leads to an error and the file is not created again.
  QFile::remove(path);
  hook.Push(widgets::DialogAnswer::Drive([](QDialog& dialog) {
    auto& title = static_cast<TfrmSampleViewTitle&>(dialog);
    title.Memo1->setPlainText(QStringLiteral("说明"));
    title.btnOK->click();
    return title.result();
  }));
  hook.Push(widgets::DialogAnswer::Result(QMessageBox::Ok));
  control.SaveSampleViewToFile(QString());
  ASSERT_EQ(hook.Requests().size(), 3u);
  EXPECT_TRUE(hook.Requests()[2].text.startsWith(QStringLiteral("错误信息:")));
  EXPECT_FALSE(QFile::exists(path));
}

TEST(SampleViewTitle, ADescriptionOfSpacesIsRefused) {
  widgets::DialogHook hook;
  bool stayedOpen = false;
  hook.Push(widgets::DialogAnswer::Drive([&](QDialog& dialog) {
    auto& title = static_cast<TfrmSampleViewTitle&>(dialog);
    EXPECT_EQ(title.windowTitle(), QStringLiteral("样图示例说明"));
    EXPECT_EQ(title.Memo1->toPlainText(), QStringLiteral("旧说明"));
    title.Memo1->setPlainText(QStringLiteral("   "));
    title.btnOK->click();
    // Kept in a variable because the second OK closes the dialog; at this point the refused text
    // must have left it open.
    stayedOpen = title.isVisible();
    title.Memo1->setPlainText(QStringLiteral("首页样图"));
    title.btnOK->click();
    return title.result();
  }));
  hook.Push(widgets::DialogAnswer::Result(QMessageBox::Ok));
  QString text = QStringLiteral("旧说明");
  EXPECT_TRUE(EditSampleViewTitle(text));
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(text, QStringLiteral("首页样图"));
  ASSERT_EQ(hook.Requests().size(), 2u);
  EXPECT_EQ(hook.Requests()[1].text, QStringLiteral("样图示例说明不能为空！"));

  hook.Push(widgets::DialogAnswer::Drive([&](QDialog& dialog) {
    auto& title = static_cast<TfrmSampleViewTitle&>(dialog);
    title.Memo1->setPlainText(QStringLiteral("没确定"));
    title.btnclose->click();
    return title.result();
  }));
  EXPECT_FALSE(EditSampleViewTitle(text));
  // The typed text comes back even when the dialog is closed without OK, so a caller has to go by
  // the return value and not by whether the text changed.
  EXPECT_EQ(text, QStringLiteral("没确定"));
}

}  // namespace
