/*
 * Gathers the user's answers around an exchange file and hands back only a path or a parsed
 * document; writing the file and applying the document are left to the caller. The export side
 * settles the target path, the import side reads, parses and compares before it says yes.
 */
#include "app/progress/uProgreExchangeDialogs.h"

#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "platform/widgets/Dialogs.h"

#include <QFileInfo>

namespace progress {

namespace {

// "送审数据(*.JSZFS)|*.JSZFS" as the file dialogs take it.
QString DialogFilter(const QString& filter) { return filter.section(QLatin1Char('|'), 0, 0); }

}  // namespace

// Lock values other than 1 let the import through. At 1 the message is shown from here, so the
// caller only has to stop on false.
bool ExchangeImportAllowed(int lock, TExchangeSide side) {
  if (lock != 1) return true;
  ShowMessageBox(side == TExchangeSide::Declared ? QStringLiteral("当前申报数据已锁定，不能修改。\r\n若要进行修改，请先进行解锁。")
                                                 : QStringLiteral("当前审定数据已锁定，不能修改。\r\n若要进行修改，请先进行解锁。"),
                 1);
  return false;
}

QString ChooseExchangeExportFile(QWidget* parent, const TExchangePeriod& period, TExchangeSide side) {
  const TExchangeFileKind kind = ExchangeFileKind(side);
  QString path = widgets::Dialogs::GetSaveFileName(parent, kind.title, ProposedExchangeFileName(period, side),
                                                   DialogFilter(kind.filter), false);
  if (path.isEmpty()) return {};
  // Compared without case: "a.jszfs" stays, "a.txt" becomes "a.txt.JSZFS". It must precede the
  // exists test, so that the question concerns the path that is returned.
  if (QFileInfo(path).suffix().compare(kind.extension, Qt::CaseInsensitive) != 0) path += u'.' + kind.extension;
  if (QFileInfo::exists(path) &&
      ShowMessageBox(side == TExchangeSide::Declared ? QStringLiteral("导出送审数据文件已存在，是否继续？")
                                                     : QStringLiteral("导出审定数据文件已存在，是否继续？"),
                     6) != 1)
    return {};
  return path;
}

bool ChooseExchangeImportFile(QWidget* parent, const TExchangePeriod& period, TExchangeSide side,
                              const QString& routine, TExchangeValue& document) {
  const TExchangeFileKind kind = ExchangeFileKind(side);
  const QString path = widgets::Dialogs::GetOpenFileName(parent, kind.title, QString(), DialogFilter(kind.filter));
  if (path.isEmpty()) return false;
  try {
    // Assigned only when reading and parsing both succeed; a failure leaves the caller's document
    // as it was, a declined question does not.
    document = ParseExchangeJson(ReadExchangeFile(path));
  } catch (const std::exception& e) {
    WriteLog(routine, ErrorText(e));
    ShowMessageBox(QStringLiteral("导入失败"), 1);
    return false;
  }
  // A file of another party is applied only once the user saw that it names something else.
  return !ExchangeDocumentNamesOther(document, period) ||
         ShowMessageBox(QStringLiteral("导入文件的合同或期数与当前期数不一致，是否继续导入？"), 6) == 1;
}

}  // namespace progress
