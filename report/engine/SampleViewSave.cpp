// Saving the page on display as a new sample view of the template's file: a page that stands
// alone, its merged cells cut at the page's edges.
#include <QFile>
#include <QHash>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/sys/SafeFile.h"
#include "platform/widgets/Dialogs.h"
#include "report/engine/ReportControl.h"
#include "report/engine/ReportFile.h"
#include "report/engine/SampleView.h"

namespace {

QByteArray Int32Bytes(int32_t value) { return QByteArray(reinterpret_cast<const char*>(&value), 4); }

// Copied with memcpy because the position need not be aligned. There is no bounds check: the
// caller makes sure that four bytes lie at the position.
int32_t Int32At(const QByteArray& bytes, qsizetype at) {
  int32_t value = 0;
  std::memcpy(&value, bytes.constData() + at, 4);
  return value;
}

// Two bytes for each UTF-16 unit, with no terminator; the length is written separately.
QByteArray Utf16(const QString& text) { return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2); }

int PageOf(const TReportCell* cell) { return cell->FOwnerLine ? cell->FOwnerLine->FPageIndex : -1; }

// What a copy keeps of a built cell; a merged piece takes its look from its owner.
void CopyForView(TReportCell& copy, const TReportCell& cell) {
  // Position, heights, border flags and value come from the cell itself; margins, line widths,
  // colours, alignment and font come from the owner. Text and the links between merged cells are
  // not copied here: they depend on the page and are set by SaveSampleViewToFile.
  const TReportCell& look = cell.FOwnerCell ? *cell.FOwnerCell : cell;
  copy.FCellIndex = cell.FCellIndex;
  copy.FCellLeft = cell.FCellLeft;
  copy.FCellWidth = cell.FCellWidth;
  copy.FCellRect = cell.FCellRect;
  copy.FTextRect = cell.FTextRect;
  copy.FDragCellHeight = cell.FDragCellHeight;
  copy.FMinCellHeight = cell.FMinCellHeight;
  copy.FRequiredCellHeight = cell.FRequiredCellHeight;
  copy.FRequestMinHeight = cell.FRequestMinHeight;
  copy.FLeftLine = cell.FLeftLine;
  copy.FTopLine = cell.FTopLine;
  copy.FRightLine = cell.FRightLine;
  copy.FBottomLine = cell.FBottomLine;
  copy.FBackImage.CopyFrom(cell.FBackImage);
  copy.FCellValue = cell.FCellValue;
  copy.FLeftMargin = look.FLeftMargin;
  copy.FLeftLineWidthEx = look.FLeftLineWidthEx;
  copy.FTopLineWidthEx = look.FTopLineWidthEx;
  copy.FRightLineWidthEx = look.FRightLineWidthEx;
  copy.FBottomLineWidthEx = look.FBottomLineWidthEx;
  copy.FDiagonal = look.FDiagonal;
  copy.FTextColor = look.FTextColor;
  copy.FBackGroundColor = look.FBackGroundColor;
  copy.FHorzAlign = look.FHorzAlign;
  copy.FVertAlign = look.FVertAlign;
  copy.FLogFont = look.FLogFont;
  copy.FFontSize = look.FFontSize;
}

}  // namespace

// Asks for a description, reads the file's block, copies the page's lines under the build lock,
// and writes the file back with one more view at the end. Failures after the description is
// confirmed are thrown and end in one message box.
void TReportControl::SaveSampleViewToFile(const QString& paramJsonStr) {
  if (FVersion < 8) {
    widgets::Dialogs::ExecMessage(this, QMessageBox::Warning, QStringLiteral("提示"),
                                  FVersion == 0 ? QStringLiteral("修改还未保存，请先保存报表！")
                                                : QStringLiteral("当前是旧报表格式，请先保存报表！"),
                                  QMessageBox::Ok);
    return;
  }
  QString description;
  if (!EditSampleViewTitle(description)) return;
  QString error;
  try {
    QFile in(FFileName);
    if (!in.open(QIODevice::ReadOnly)) throw std::runtime_error(in.errorString().toStdString());
    const QByteArray file = in.readAll();
    in.close();
    // The block's offset is the four bytes at 26, which end at byte 30.
    if (file.size() < 30) throw std::runtime_error("not a template");
    const int offset = Int32At(file, 26);
    const QByteArray block = SampleViewBlock(file, offset);
    // An empty list of spans is accepted only when the stored count is 0; with another count it
    // means the views could not be walked.
    if (block.size() < 4 || (SampleViewSpans(block).isEmpty() && Int32At(block, 0) != 0))
      throw std::runtime_error("the sample views of the file are damaged");
    FSampleViewOffset = offset;

    // A running build changes the lines and the page list between its steps; the file's reading
    // and writing stay outside the lock, so the build does not wait on the disk.
    auto lock = LockBuild();
    // The setup as it stands; writing it must not change the view.
    const int scale = FReportScale;
    const int frameWidth = FBesidesLineWidth;
    const QByteArray setup = report::SetupImage(*this);
    FReportScale = scale;
    FBesidesLineWidth = frameWidth;

    // The page on display, copied so that its merged cells stand alone.
    int first = 0, last = int(FLineList.size()) - 1;
    if (!FDesignStatus) {
      if (FCurPageNum < 1 || FCurPageNum > FPageIndexList.size()) throw std::runtime_error("no page is shown");
      first = FPageIndexList[FCurPageNum - 1];
      last = FCurPageNum < FPageIndexList.size() ? FPageIndexList[FCurPageNum] - 1 : int(FLineList.size()) - 1;
      FCurPageFirstLineIndex = first;
      FCurPageLastLineIndex = last;
    }
    // The copies own the lines that the list below only points to, so they must live until
    // LinesImage has read them.
    std::vector<std::unique_ptr<TReportLine>> copies;
    QHash<const TReportCell*, TReportCell*> copyOf;
    QList<TReportLine*> lines;
    for (int i = first; i <= last && i < FLineList.size(); ++i) {
      const TReportLine* line = FLineList[i];
      auto copy = std::make_unique<TReportLine>();
      copy->FIndex = i - first;
      copy->FLineStyle = line->FLineStyle;
      copy->FRequestHeight = line->FRequestHeight;
      copy->FMinHeight = line->FMinHeight;
      copy->FDragHeight = line->FDragHeight;
      copy->FLineTop = line->FLineTop;
      copy->FPageIndex = line->FPageIndex;
      for (const TReportCell* cell : line->FCells) {
        auto* piece = new TReportCell;
        CopyForView(*piece, *cell);
        copy->AppendCell(piece);
        copyOf.insert(cell, piece);
      }
      lines.append(copy.get());
      copies.push_back(std::move(copy));
    }
    // The links need a second pass: an owner can cover cells on later lines, whose copies must
    // already be in copyOf.
    for (int i = first; i <= last && i < FLineList.size(); ++i) {
      for (const TReportCell* cell : FLineList[i]->FCells) {
        TReportCell* piece = copyOf.value(cell);
        const int page = PageOf(cell);
        const TReportCell* owner = cell->FOwnerCell;
        // Links the copies of covered cells from a given place in the list, and stops at the first
        // one on another page. This counts on the list holding a page's cells together.
        const auto ownOnPage = [&](const QList<TReportCell*>& owned, qsizetype from) {
          for (qsizetype k = from; k < owned.size() && PageOf(owned[k]) == page; ++k)
            if (TReportCell* o = copyOf.value(owned[k])) piece->FCellsList.append(o);
        };
        if (!owner) {
          piece->FCellText = cell->FCellText;
          ownOnPage(cell->FCellsList, 0);
          continue;
        }
        const qsizetype at = owner->FCellsList.indexOf(const_cast<TReportCell*>(cell));
        if (at < 0) continue;  // a piece its owner does not know: no owner, no text
        if (PageOf(owner) == page) {
          piece->FOwnerCell = copyOf.value(owner);
          continue;
        }
        // The owner lies on an earlier page: its first piece here owns the rest of the page's part.
        QList<TReportCell*> here;
        // Cannot end up empty: the cell was found in its owner's list and lies on this page.
        for (TReportCell* o : owner->FCellsList)
          if (PageOf(o) == page) here.append(o);
        if (here.first() != cell) {
          piece->FOwnerCell = copyOf.value(here.first());
          continue;
        }
        // The owner's text is laid out again at its inner width, and this piece takes the
        // characters from its own first to its last. An owner 200 wide with FFontExtHeight 4 is
        // laid out at 192.
        TTextRec& layout = FTextRec;
        const TextRecUse use(layout);
        layout.SetTextValue(owner->FCellText, owner->FCellWidth - 2 * owner->FFontExtHeight, owner->FLogFont);
        piece->FCellText = layout.GetTextByIndex(cell->FFirstChar, cell->FLastChar);
        // The pieces after this one on the page become its covered cells; each of them points back
        // to it in its own turn of the loop.
        ownOnPage(owner->FCellsList, at + 1);
      }
    }
    for (TReportLine* line : lines) line->RowRect();
    const QByteArray linesImage = report::LinesImage(lines, FDesignStatus ? 30 : 0);
    lock.unlock();

    QString params = paramJsonStr;
    if (params.isEmpty()) {
      // Without parameters from the caller the report's own are used, area lines before basic
      // ones, with a line break between them only when both exist.
      params = FSampleViewAreaParamJson.join(QStringLiteral("\r\n"));
      if (!params.isEmpty() && !FSampleViewBasicParamJson.isEmpty()) params += QStringLiteral("\r\n");
      params += FSampleViewBasicParamJson.join(QStringLiteral("\r\n"));
    }
    // The old views are kept byte for byte behind a count raised by one, so the new view gets the
    // highest number.
    QByteArray views = Int32Bytes(Int32At(block, 0) + 1) + block.mid(4);
    // Four lengths, then the four parts in the same order, as SampleViewSpans walks them. Texts
    // are counted in UTF-16 units, the two images in bytes.
    views += Int32Bytes(int32_t(description.size())) + Int32Bytes(int32_t(setup.size())) +
             Int32Bytes(int32_t(linesImage.size())) + Int32Bytes(int32_t(params.size()));
    views += Utf16(description) + setup + linesImage + Utf16(params);
    const sys::Status written =
        sys::WriteFileSafely(FFileName, file.left(offset) + Int32Bytes(int32_t(views.size())) + views);
    if (!written) throw std::runtime_error(written.Error().toStdString());
    // Set only after the write has succeeded, so a failed save leaves the views in memory as they
    // were.
    FMSSampleView = views;
  } catch (const std::exception& failure) {
    // The message waits until the try block is left, so the build lock is not held while the box
    // is open.
    error = QString::fromStdString(failure.what());
  }
  if (!error.isEmpty())
    widgets::Dialogs::ExecMessage(this, QMessageBox::Critical, QStringLiteral("错误"),
                                  QStringLiteral("错误信息:") + error, QMessageBox::Ok);
}
