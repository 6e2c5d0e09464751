// The template file operations of the report control.
#include "platform/rtl/Gbk.h"
#include "platform/rtl/Texts.h"
#include "platform/sys/DailyLog.h"
#include "platform/sys/SafeFile.h"
#include "platform/widgets/Dialogs.h"
#include "report/engine/ByteStream.h"
#include "report/engine/ReportControl.h"
#include "report/engine/ReportFile.h"

#include <QFile>
#include <QFileInfo>

// Returns true only once the file is written. A refused overwrite, a failed image or a failed
// write returns false with the file name, the view offset and the modified mark as they were.
bool TReportControl::SaveToFile(const QString& fileName, bool request) {
  // The text being typed belongs to the template that is written.
  CommitInplaceEdit();
  // Without request an existing file is replaced with no question.
  if (request && QFileInfo::exists(fileName)) {
    const QString question = QStringLiteral("文件 \"") + fileName + QStringLiteral("\" 已存在。\r覆盖吗？");
    if (widgets::Dialogs::ExecMessage(this, QMessageBox::Question, QStringLiteral("保存"), question,
                                      QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
      return false;
  }
  qsizetype viewsOffset = 0;
  QByteArray image;
  // The whole image is made in memory before the file is touched, so a failure here leaves the
  // file on disk as it was.
  try {
    image = report::BuildTemplateImage(*this, &viewsOffset);
  } catch (const std::exception& error) {
    widgets::Dialogs::ExecMessage(this, QMessageBox::Critical, QStringLiteral("保存"),
                                  rtl::MessageWithDetail(QStringLiteral("错误信息:"), QString::fromUtf8(error.what())),
                                  QMessageBox::Ok);
    return false;
  }
  const sys::Status written = sys::WriteFileSafely(fileName, image);
  if (!written) {
    // The edits stay marked, so closing still asks to save them.
    widgets::Dialogs::ExecMessage(this, QMessageBox::Critical, QStringLiteral("保存"),
                                  QStringLiteral("错误信息:") + written.Error(), QMessageBox::Ok);
    return false;
  }
  FFileName = fileName;
  FSampleViewOffset = int(viewsOffset);
  ChangeModified(false);
  return true;
}

// Mode 1 reads a template and makes it ready for design or build; mode 3 shows the lines read as
// one finished page. The parameters and the sample view choice are reset first, even when the load
// then fails.
bool TReportControl::LoadFromFileXE(const QString& fileName, int loadMode, int viewIndex) {
  FPrivateParamList.clear();
  FcurSampleViewDetile.clear();
  FcurSampleViewIndex = 0;
  QFile file(fileName);
  if (!file.exists()) {
    ShowMissingFile(fileName);
    return false;
  }
  QByteArray bytes;
  // A file that exists but cannot be opened leaves bytes empty and is reported as unrecognised.
  if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
  // Four UTF-16 units make 8 bytes, compared as they lie in the file. The version follows at byte
  // 8, which is why 12 bytes are needed to read it, and two 0xAB marks at bytes 12 and 13 bring
  // the shortest accepted header to 14.
  static const char16_t magic[4] = {u'澄', u'衡', u'报', u'表'};
  if (bytes.size() >= 12 && std::memcmp(bytes.constData(), magic, 8) == 0)
    std::memcpy(&FVersion, bytes.constData() + 8, 4);
  report::TemplateHeader probe;
  const bool recognised = bytes.size() >= 14 && std::memcmp(bytes.constData(), magic, 8) == 0 &&
                          FVersion <= 8 && uint8_t(bytes[12]) == 0xAB && uint8_t(bytes[13]) == 0xAB;
  if (!recognised) {
    ShowUnrecognised();
    return false;
  }
  // The old lines go only after the header is accepted, so a missing or unrecognised file leaves
  // them in place.
  ClearAllLines();
  try {
    report::ParseTemplateImage(*this, bytes, loadMode, viewIndex);
  } catch (const std::out_of_range&) {
    widgets::Dialogs::ExecMessage(this, QMessageBox::Critical, QStringLiteral("打开文件错"),
                                  QStringLiteral("打开文件错误（指定样图不存在）！"), QMessageBox::Ok);
    // The parser may have added lines before it threw; none of them may stay.
    ClearAllLines();
    return false;
  } catch (const report::FormatError& error) {
    ShowUnreadable(fileName, error);
    return false;
  }
  FFileName = fileName;
  if (loadMode == 1) {
    MakeTemplateReady();
  } else if (loadMode == 3) {
    FCurPageNum = 1;
    FPageIndexList = {0};
    FDesignStatus = false;
    update();
  }
  return true;
}

// In design the lines stay in FLineList, and a template older than version 6 is marked as modified
// at once. Otherwise each line moves from FLineList into the list of its style, where Prepare and
// the build's helpers look for it.
void TReportControl::MakeTemplateReady() {
  {
    ReplaceReport();
    CalcWndSize();
    if (FDesignStatus) {
      UpdateLines();
      ChangeModified(FVersion < 6);
    } else {
      FAddedPageFoodLine = nullptr;
      if (FAddPageFood) FAddedPageFoodLine = AddPageFoodLine(FAddPageFoodText, FAddPageFoodFont, FAddPageFoodAlign);
      for (TReportLine* line : FLineList) {
        QList<TReportLine*>* list = StyleList(line->FLineStyle);
        if (!list) {
          // Merges are undone in both directions before the line is deleted, or cells of other
          // lines would still point at freed ones.
          for (TReportCell* cell : line->FCells) {
            if (cell->FOwnerCell) cell->FOwnerCell->RemoveOwnedCell(cell);
            cell->RemoveAllOwnedCell();
          }
          delete line;
          continue;
        }
        // The size before the append is the line's own index: the third detail line gets 2.
        // BatchCellProperty finds template lines by this number.
        line->FRowIndex = int(list->size());
        list->append(line);
        if (line->FLineStyle == lsSubtotal || line->FLineStyle == lsTotal) {
          for (TReportCell* cell : line->FCells) {
            if (!cell->FCellText.isEmpty()) continue;
            // The old content has to be kept before the cell is changed, and the new content noted
            // after it.
            KeepCellAsRead(cell);
            cell->SetCellText(FEmptyViewValue);
            cell->FHorzAlign = 1;
            NoteBuildCellChange(cell);
          }
        }
      }
      // The lines now belong to the style lists, so the pointers are dropped here and nothing is
      // deleted.
      FLineList.clear();
    }
  }
}

// Only the first call for a cell stores anything. When a cell is changed twice, the second call
// would otherwise store the first change as if it had been read from the file.
void TReportControl::KeepCellAsRead(const TReportCell* cell) {
  if (FBuildCellChanges.contains(cell)) return;
  TBuildCellChange& change = FBuildCellChanges[cell];
  change.StoredText = cell->FCellText;
  change.StoredValue = cell->FCellValue;
  change.StoredHorzAlign = cell->FHorzAlign;
}

// Each call overwrites the last, so the entry holds the latest content. KeepCellAsRead must come
// first: the lookup here creates a missing entry, and KeepCellAsRead would then skip the cell and
// leave its stored content blank.
void TReportControl::NoteBuildCellChange(const TReportCell* cell) {
  TBuildCellChange& change = FBuildCellChanges[cell];
  change.Text = cell->FCellText;
  change.Value = cell->FCellValue;
  change.HorzAlign = cell->FHorzAlign;
}

bool TReportControl::LoadFromFile(const QString& fileName) {
  FPrivateParamList.clear();
  FcurSampleViewDetile.clear();
  FcurSampleViewIndex = 0;
  if (!QFileInfo::exists(fileName)) {
    ShowMissingFile(fileName);
    return false;
  }
  QByteArray bytes;
  QFile file(fileName);
  if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
  // The old format writes the same four characters in GBK, two bytes each, so the version again
  // lies at byte 8.
  if (bytes.size() >= 12 && bytes.startsWith(rtl::ToGbk(QStringLiteral("澄衡报表"))))
    std::memcpy(&FVersion, bytes.constData() + 8, 4);
  if (!report::IsOldTemplate(bytes)) {
    ShowUnrecognised();
    return false;
  }
  ClearAllLines();
  // An old template has no sample views: none of a template read before goes into it, and none is
  // looked for in its file.
  FMSSampleView = QByteArray(4, '\0');
  QByteArray converted;
  try {
    report::ParseOldTemplateImage(*this, bytes);
    // The converted image is taken from the template as read, before a preview adds its own lines
    // and texts to it.
    converted = report::BuildTemplateImage(*this, nullptr, &FLineList);
  } catch (const report::FormatError& error) {
    ShowUnreadable(fileName, error);
    return false;
  }
  FFileName = fileName;
  MakeTemplateReady();
  // Later readers expect the current format: the file is replaced in one step. A folder that
  // cannot be written keeps the old file, and this template goes on from memory.
  const sys::Status written = sys::WriteFileSafely(fileName, converted);
  if (!written) {
    sys::DailyLog(QStringLiteral("LoadFromFile"),
                  fileName + QStringLiteral(": the old template is not rewritten: ") + written.Error());
    return true;
  }
  LoadFromFileXE(fileName, 1, 0);
  return true;
}

void TReportControl::ShowMissingFile(const QString& fileName) {
  widgets::Dialogs::ExecMessage(this, QMessageBox::Information, QStringLiteral("打开"),
                                fileName + QStringLiteral(" 不存在。\r操作终止！"), QMessageBox::Ok);
}

void TReportControl::ShowUnrecognised() {
  widgets::Dialogs::ExecMessage(this, QMessageBox::Critical, QStringLiteral("打开文件错"),
                                QStringLiteral("不能识别的文件，操作终止！"), QMessageBox::Ok);
}

// The log gets the exact error, the user a general message. The lines are cleared because parsing
// may have stopped halfway.
void TReportControl::ShowUnreadable(const QString& fileName, const std::exception& error) {
  sys::DailyLog(QStringLiteral("LoadFromFile"), fileName + QStringLiteral(": ") + QString::fromUtf8(error.what()));
  widgets::Dialogs::ExecMessage(this, QMessageBox::Critical, QStringLiteral("打开文件错"),
                                QStringLiteral("不能读取文件，操作终止！"), QMessageBox::Ok);
  ClearAllLines();
}
