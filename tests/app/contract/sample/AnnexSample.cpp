// The document management window and the annex window of a contract on a temporary project made
// from the template database, for looking at them under a virtual screen. "documents" shows the
// page 资料管理 with a folder listed; "annex" shows a contract's annex tree. Runs until closed.
#include "app/contract/uAnnexStore.h"
#include "app/contract/uContractFJ.h"
#include "app/contract/uDataMgMain.h"
#include "app/contract/uDocumentStore.h"
#include "app/contract/uEmbedAnnexForm.h"
#include "app/tools/uAnnexRows.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uProjectFolders.h"
#include "platform/db/Query.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/TreeList.h"
#include "tests/app/tools/SampleProject.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Creates the missing parent folders first, since QFile does not make them. The path comes back
// even when the file could not be opened, so a call can stand directly as the argument of the
// function that adds the file.
QString Write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(bytes);
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  widgets::InstallSystemFonts();
  const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("documents");
  QTemporaryDir dir;
  if (!OpenSampleProject(dir.path())) return 1;
  MakeSampleAnnexFolder(dir.path());
  const QString sources = dir.filePath(QStringLiteral("来源"));

  if (mode == QLatin1String("documents")) {
    // The window lives on the stack of this branch, so the event loop has to run in here, before
    // the branch ends.
    TfmDataMgMain form;
    form.resize(1100, 600);
    form.show();
    const QString tender = QStringLiteral("{A4BB81D5-2141-5CBD-A78C-86288757E50F}-C");
    // Each file is 2048 bytes of the letter x: the names and suffixes vary for the list, but none
    // is a real document of its type.
    for (const char* name : {"招标文件正文.docx", "工程量清单.xlsx", "招标图纸说明.pdf", "答疑纪要.txt"})
      AddDocumentFile(*form.qryFjList, *form.qryZLGL, QStringLiteral("资料管理"), tender,
                      Write(sources + QLatin1Char('/') + QString::fromUtf8(name), QByteArray(2048, 'x')), {});
    CreateDocumentFolder(*form.qryFjList, QStringLiteral("资料管理"), tender, QStringLiteral("补遗文件"));
    form.AnnexForm()->SelectFolder(tender);
    form.AnnexForm()->TreeView->ExpandToLevel(2);
    return app.exec();
  }

  // The annex window gets a pointer to this query, not a query of its own, so it must stay alive
  // until the event loop ends.
  db::Query rows(&dmData().ConJS);
  rows.SetSQL(QStringLiteral("Select * From ContractFjList Where Source = 3"));
  rows.Open();
  const QString owner = QStringLiteral("{OWNER}-C");
  EnsureAnnexRootFolders(rows, owner, 3);
  rows.ApplyUpdates();
  // EnsureAnnexRootFolders leaves the id of the owner's system folder in this global, so it is
  // read only after that call.
  const QString system = AnnexSystemFolderID;
  // The file has to lie where the row below says: Address under the annex folder, then the name.
  // The row writes the same path with backslashes.
  Write(ProjectAnnexDir + QStringLiteral("台账管理/系统文件夹/土建合同报价.GCFX"), "G");
  dmData().ConJS.Execute(
      QStringLiteral("INSERT INTO ContractFjList (GUIDA, GUIDB, GUIDC, GUIDD, FjName, FjNewName, FjSuffix, Address, "
                     "Source, FJType, IsDel) VALUES ('{S1}', :b, '{FEE}', :d, '土建合同报价.GCFX', '土建合同报价.GCFX', "
                     "'.GCFX', '台账管理\\系统文件夹\\', 3, 1, 0)"),
      {{QStringLiteral("b"), system}, {QStringLiteral("d"), owner}});
  // The row went in through the connection, past this query, which shows it only once opened
  // again.
  rows.Close();
  rows.Open();
  QWidget window;
  window.setWindowTitle(QStringLiteral("合同附件"));
  window.resize(320, 460);
  auto* layout = new QVBoxLayout(&window);
  auto* panel = new QWidget(&window);
  layout->addWidget(panel);
  TfmContractFJ* form = EmbedAnnexForm(&rows, panel, QStringLiteral("fmContract"), owner, QStringLiteral("台账管理"),
                                       QStringLiteral("3"));
  window.show();
  Write(sources + QStringLiteral("/施工图纸/总平面图.pdf"), "P");
  // One level deeper than the file before, so that the folder added below has a subfolder in it.
  Write(sources + QStringLiteral("/施工图纸/结构/基础平面图.dwg"), "D");
  form->AddFolderToUserFolder(sources + QStringLiteral("/施工图纸"));
  // The form works on this same query, so the row made current here is also the form's current row
  // when the files are added.
  rows.Locate(QStringLiteral("GUIDA"), AnnexUserFolderID);
  form->AddFileToUserFolder(Write(sources + QStringLiteral("/签约会议纪要.docx"), "M"));
  // The same file a second time, so that the user folder is given a name it already has.
  form->AddFileToUserFolder(sources + QStringLiteral("/签约会议纪要.docx"));
  form->TreeView->FullExpand();
  return app.exec();
}
