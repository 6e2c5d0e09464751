// Report templates (.rpt) from other installations and other users: read for editing, for a
// preview, for their parameters (also borrowed by the designer) and for a sample view; old ones converted in place. A refused file leaves the control empty; a
// template that reads is written again and that image reads back.
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <memory>

#include "platform/widgets/Dialogs.h"
#include "report/engine/ReportControl.h"
#include "report/engine/ByteStream.h"
#include "report/engine/ReportFile.h"
#include "report/engine/SampleView.h"

#include <QPainter>
#include <cstring>
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/ReportWidgets.h"

namespace fuzz {

namespace {

bool IsEmpty(const TReportControl& c) {
  return c.FLineList.isEmpty() && c.FPageHeadLines.isEmpty() && c.FColHeadLines.isEmpty() &&
         c.FDetailLines.isEmpty() && c.FSubtotalLines.isEmpty() && c.FTotalLines.isEmpty() &&
         c.FPageFoodLines.isEmpty();
}

}  // namespace

int FuzzReport(const uint8_t* data, size_t size) {
  EnsureReportWidgets();
  widgets::DialogHook hook;
  hook.handler = [](const widgets::DialogRequest&) { return widgets::DialogAnswer::Result(QMessageBox::Ok); };
  const QString file = WriteScratchFile(QStringLiteral("input.rpt"), data, size);
  report::ReadTemplateVersion(file);
  report::TemplateHeader header;
  const bool headerRead =
      report::ReadTemplateHeader(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)), header);
  // The page setup's borrowing of another template's parameters: those of a readable header.
  const QString params = report::ReadTemplateParams(file);
  Require(params == (headerRead && header.version > 7 ? header.params.join(QLatin1Char('\n')) : QString()),
          "the parameters borrowed are the stored ones");

  struct Mode {
    int loadMode;
    bool design;
  };
  for (const Mode mode : {Mode{1, true}, Mode{1, false}, Mode{2, true}, Mode{3, true}}) {
    TReportControl control;
    control.FDesignStatus = mode.design;
    if (!control.LoadFromFileXE(file, mode.loadMode, 1)) {
      Require(IsEmpty(control), "a refused template leaves the control empty");
      continue;
    }
    // What was read is drawn: on the screen (pictures decoded from the file) and on paper.
    {
      QImage screen(320, 320, QImage::Format_RGB32);
      QPainter painter(&screen);
      control.WMPaint(painter, screen.rect());
      QImage paper(320, 320, QImage::Format_RGB32);
      paper.setDotsPerMeterX(23622);
      paper.setDotsPerMeterY(23622);
      QPainter printer(&paper);
      for (TReportLine* line : control.FLineList)
        for (TReportCell* cell : line->FCells) cell->PrintCell(printer);
    }
    if (mode.loadMode != 1 || !mode.design) continue;
    // The writer may refuse a template laid out beyond the file's bounds; what it writes reads back.
    QByteArray image;
    try {
      image = report::BuildTemplateImage(control);
    } catch (const report::FormatError&) {
      continue;
    }
    TReportControl again;
    try {
      report::ParseTemplateImage(again, image, 1, 0);
    } catch (const std::exception&) {
      Require(false, "a template that was read is written so that it reads back");
    }
  }
  // The sample-view list walks the block of any file it is given.
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  if (bytes.size() >= 30) {
    int32_t offset = 0;
    std::memcpy(&offset, bytes.constData() + 26, 4);
    const QByteArray block = SampleViewBlock(bytes, offset);
    qsizetype end = 4;
    for (const SampleViewSpan& view : SampleViewSpans(block)) {
      Require(view.begin == end && view.end > view.begin && view.end <= block.size(), "views follow one another");
      end = view.end;
    }
  }
  if (report::IsOldTemplate(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)))) {
    TReportControl control;
    if (!control.LoadFromFile(file)) Require(IsEmpty(control), "a refused old template leaves the control empty");
    else Require(report::ReadTemplateVersion(file) == 8, "an old template that reads is rewritten as version 8");
  }
  return 0;
}

void SeedReport(const QString& folder) {
  EnsureReportWidgets();
  widgets::DialogHook hook;
  hook.handler = [](const widgets::DialogRequest&) { return widgets::DialogAnswer::Result(QMessageBox::Ok); };
  const auto save = [&](TReportControl& control, const char* name) {
    const QString path = ScratchFolder() + QStringLiteral("/seed.rpt");
    control.SaveToFile(path, false);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
    WriteSeed(folder, QString::fromLatin1(name), file.readAll());
  };
  {
    TReportControl empty;
    save(empty, "empty.rpt");
  }
  TReportControl control;
  control.NewTable(1, 1, 1, 3, 2, 3, 1, 1, 1, 3, 1, 3);
  control.FDataSource = QStringLiteral("清单");
  control.FEmptyViewValue = QStringLiteral("/");
  control.FParamKeyValList << QStringLiteral(R"({"ParamName":"p","ParamValue":"v","GroupIndex":"2"})");
  TReportLine* detail = control.FLineList[2];
  detail->FCells[0]->SetCellText(QStringLiteral("名称 m2 \"引号\""));
  detail->FCells[1]->SetCellValue(QStringLiteral("金额"));
  detail->FCells[2]->SetTopLineWidthEx(0.5);
  detail->FCells[0]->AddOwnedCell(control.FLineList[3]->FCells[0], nullptr, true);
  QImage picture(4, 3, QImage::Format_RGB32);
  picture.fill(Qt::red);
  QBuffer png;
  png.open(QIODevice::WriteOnly);
  picture.save(&png, "PNG");
  detail->FCells[1]->FBackImage.FBuffer = png.data();
  control.UpdateLines();
  save(control, "merged-picture.rpt");
  {
    // A picture whose stated resolution would make it millions of pixels wide, and one sample
    // view: the template's own setup and lines.
    detail->FCells[1]->FBackImage.FWidth = 1e-6;
    save(control, "huge-picture-with-view.rpt");
    const QString path = ScratchFolder() + QStringLiteral("/seed.rpt");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
    QByteArray bytes = file.readAll();
    const auto at = [&bytes](qsizetype offset) {
      int32_t value = 0;
      std::memcpy(&value, bytes.constData() + offset, 4);
      return value;
    };
    const auto int32 = [](int32_t value) { return QByteArray(reinterpret_cast<const char*>(&value), 4); };
    const QByteArray setup = bytes.mid(at(14) + 4, at(at(14)));
    const QByteArray lines = bytes.mid(at(18) + 4, at(at(18)));
    const QString description = QStringLiteral("样图");
    QByteArray block = int32(1) + int32(int32_t(description.size())) + int32(int32_t(setup.size())) +
                       int32(int32_t(lines.size())) + int32(0);
    block += QByteArray(reinterpret_cast<const char*>(description.utf16()), description.size() * 2) + setup + lines;
    bytes = bytes.left(at(26)) + int32(int32_t(block.size())) + block;
    WriteSeed(folder, QStringLiteral("sample-view.rpt"), bytes);
    detail->FCells[1]->FBackImage.FWidth = 96;
  }
  TReportControl preview;
  preview.FDesignStatus = false;
  if (!preview.LoadFromFileXE(ScratchFolder() + QStringLiteral("/seed.rpt"), 1, 0))
    throw std::runtime_error("the seed does not read back");
  save(preview, "preview-written.rpt");
}

}  // namespace fuzz
