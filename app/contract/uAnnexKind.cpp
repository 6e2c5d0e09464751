/*
 * Turns an annex row's stored fields into a kind code, and that code or a folder's IsDefault into
 * flags for popup items; it also tests names for forbidden characters.
 */
#include "app/contract/uAnnexKind.h"

#include "app/tools/uAnnexPaths.h"
#include "app/tools/uTextTools.h"

const QString ForbiddenNameChars = QStringLiteral("\\/\":*?<>|");

int GetAnnexKind(int source, const QString& suffix, int fjType, const QString& address, int previous) {
  const QString ext = suffix.trimmed().toUpper();
  if (source == 3 || source == 4) {
    QString place;
    // Index 1 is the second part: "台账管理\系统文件夹\" gives "系统文件夹".
    SplitPart(address, QLatin1Char('\\'), 1, place);
    if (fjType == 0) return -1;
    if (place == AnnexSystemFolderName) {
      if (ext == QLatin1String(".GCFX")) return 1;
      if (ext == QLatin1String(".SGCFX")) return 2;
      if (ext == QLatin1String(".XLS") || ext == QLatin1String(".XLSX")) return 3;
      return 0;
    }
    return place == AnnexUserFolderName ? 0 : -1;
  }
  if (source == 7) {
    if (fjType == 0) return -1;
    if (ext == QLatin1String(".GCFX")) return 4;
    if (ext == QLatin1String(".SGCFX")) return 5;
    return 0;
  }
  return previous;
}

TAnnexPopupItems AnnexPopupItems(int kind, int fjType) {
  TAnnexPopupItems items;
  // Kind 3 gets open and reload, kind 0 only open, and kind -1 none of update, query, open and
  // reload. The two export flags depend on fjType alone, so exactly one of them is set.
  items.update = kind == 1 || kind == 2;
  items.query = kind == 1 || kind == 2 || kind == 4 || kind == 5;
  items.open = !items.query && kind != -1;
  items.reload = kind == 3;
  items.exportFile = fjType == 1;
  items.exportFolder = fjType != 1;
  return items;
}

TDocumentPopupItems DocumentPopupItems(int isDefault) {
  TDocumentPopupItems items;
  items.deleteFolder = isDefault == 0;
  items.rename = isDefault == 0;
  // This is looser than the two tests above: an IsDefault of 3 allows adding but neither delete
  // nor rename.
  items.add = isDefault != 1 && isDefault != 2;
  return items;
}

bool HasForbiddenNameChar(const QString& name) {
  for (QChar c : ForbiddenNameChars)
    if (name.contains(c)) return true;
  return false;
}

QString ForbiddenNameMessage() {
  return QStringLiteral("文件名不能包含下列任何字符：\n") + QStringLiteral("\\ / \" : * ? < > |");
}
