#pragma once
// Bill items of a bill file for other modules, without importing the file as a contract bill: the
// user picks a cost-data package or a pricing-project file, it is unpacked into a work folder of
// the module, and a selection tree is built in two datasets of the caller (project tree and bill
// rows). Only the fields the caller's datasets have are filled, apart from those every row needs.
// The work folder never outlives the call. No window is shown but the file dialog and messages.
#include <QString>
#include <QStringList>

namespace db {
class DataSet;
}
class TfmBaseForm;

// A new work folder for an unpacked bill file: the module's annex folder + "系统文件夹" + a time
// stamp, made, with a trailing "/"; empty (logged) when none can be made.
QString NewBillWorkFolder(const QString& moduleName);

// What a bill import tells of a chosen file that does not unpack.
extern const QString CJZUnpackFailedText;          // "文件格式错误。请导入正确的CJZ文件！"
extern const QString PricingFileUnpackFailedText;  // "文件格式错误。请导入正确的计价文件！"

class TCJZBillFiles {
 public:
  // The module whose annex folder holds the work folders (a module name as the annex sub-path).
  QString ModuleName;
  // The window that records the chosen file as an annex when an annex list is given.
  TfmBaseForm* AnnexForm = nullptr;
  // 2 after a package of a data type other than 4 or 6 was refused.
  int FOpenResult = 0;

  // SelectBillFile with a file name of its own.
  bool ImportBillFile(db::DataSet& tree, db::DataSet& list, int kind, const QString& contractKey,
                      db::DataSet* annexList);
  // Kind 1 a package (*.CJZ), 2 a pricing-project file (*.GCFX): chosen by the user, unpacked
  // (confined), built by ImportCJZ or ImportGCFX, and with an annex list recorded as an annex of
  // the contract. False when cancelled or nothing was built; a file that does not unpack is told
  // (CJZUnpackFailedText or PricingFileUnpackFailedText, kind 3).
  bool SelectBillFile(db::DataSet& tree, db::DataSet& list, QString& fileName, int kind, const QString& contractKey,
                      db::DataSet* annexList);
  // The selection tree of an unpacked package folder. False, silently, without a readable
  // "Project"; a data type other than 4 or 6 is refused with its message (FOpenResult 2). A
  // package without "工程数据结构" gives the project row alone.
  bool ImportCJZ(db::DataSet& tree, db::DataSet& list, const QString& contractKey, const QString& folder);
  // The selection tree of an unpacked pricing-project folder, by the pricing-project reader.
  bool ImportGCFX(db::DataSet& tree, db::DataSet& list, const QString& contractKey, const QString& folder);
};
