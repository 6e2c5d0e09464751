#pragma once
// What an annex row is to the annex window: its kind code, and the popup items and document
// commands that code and a folder's built-in mark allow.
#include <QString>

// Kind code of an annex row from its owner kind (Source), suffix, FJType and Address:
//  Source 3, 4: in "系统文件夹" (second part of Address) ".GCFX" 1, ".SGCFX" 2, ".XLS"/".XLSX" 3;
//               another file in "系统文件夹" or "用户文件夹" 0; a folder or another place -1.
//  Source 7:    ".GCFX" 4, ".SGCFX" 5, another file 0, a folder -1.
// Suffixes ignore letter case, folder names do not. Other Sources keep `previous`.
int GetAnnexKind(int source, const QString& suffix, int fjType, const QString& address, int previous);

// Items of the annex-mode popup.
struct TAnnexPopupItems {
  bool update = false;        // 修改
  bool query = false;         // 查看
  bool open = false;          // 打开
  bool reload = false;        // 重新导入数据
  bool exportFile = false;    // 导出文件
  bool exportFolder = false;  // 导出文件夹
};
TAnnexPopupItems AnnexPopupItems(int kind, int fjType);

// Document folders: IsDefault 1 or 2 marks a built-in folder (no delete, rename, nothing added).
struct TDocumentPopupItems {
  bool deleteFolder = false;  // 删除
  bool rename = false;        // 重命名
  bool add = false;           // 新建文件夹, 添加文件夹, 添加文件
};
TDocumentPopupItems DocumentPopupItems(int isDefault);

// The characters a file or folder name must not hold, and the warning that lists them.
extern const QString ForbiddenNameChars;  // \ / " : * ? < > |
bool HasForbiddenNameChar(const QString& name);
QString ForbiddenNameMessage();
