/*
 * Lets the user pick a parent folder in a tree and type a name under it, and hands back the joined
 * path of a folder that exists. ChooseReportFolder seeds the dialog from a path, runs it modally
 * and reads DirName and IsOk afterwards. Confirm sets those two just before it accepts, so a
 * cancelled dialog leaves IsOk false.
 */
#include "report/library/NewDirForm.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTreeView>
#include <QVBoxLayout>

#include "platform/widgets/Dialogs.h"
#include "report/windows/Prompts.h"


TNewDirFrm::TNewDirFrm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TNewDirFrm"));
  setWindowTitle(QStringLiteral("选择存放路径"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  model_ = new QFileSystemModel(this);
  model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  model_->setRootPath(QDir::rootPath());
  DirTree = new QTreeView(this);
  DirTree->setObjectName(QStringLiteral("DirTree"));
  DirTree->setModel(model_);
  for (int column = 1; column < model_->columnCount(); ++column) DirTree->hideColumn(column);
  DirTree->header()->hide();
  DirTree->setMinimumSize(320, 300);
  // The home folder stays selected unless SelectFolder is called again with a folder the model
  // finds.
  SelectFolder(QDir::homePath());

  auto* label = new QLabel(QStringLiteral("报表文件夹名(&D)："), this);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  // These characters cannot stand in a folder name of the system; they are refused as typed.
  Edit1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^!\"'()*/:<>?\\\\|]*")), Edit1));
  label->setBuddy(Edit1);
  auto* ok = new QPushButton(QStringLiteral("确定"), this);
  ok->setObjectName(QStringLiteral("Button1"));
  auto* cancel = new QPushButton(QStringLiteral("取消"), this);
  cancel->setObjectName(QStringLiteral("Button2"));
  connect(ok, &QPushButton::clicked, this, &TNewDirFrm::Confirm);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(label);
  nameRow->addWidget(Edit1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(DirTree, 1);
  layout->addLayout(nameRow);
  layout->addLayout(buttons);
}

QString TNewDirFrm::SelectedFolder() const {
  const QModelIndex index = DirTree->currentIndex();
  return index.isValid() ? model_->filePath(index) : QString();
}

void TNewDirFrm::SelectFolder(const QString& folder) {
  const QModelIndex index = model_->index(folder);
  // An unknown folder leaves the earlier selection in place.
  if (!index.isValid()) return;
  DirTree->setCurrentIndex(index);
  DirTree->scrollTo(index);
}

void TNewDirFrm::Confirm() {
  const QString name = Edit1->text().trimmed();
  if (name.isEmpty()) {
    report::Inform(this, QStringLiteral("请输入文件名。"));
    return;
  }
  QString folder = SelectedFolder();
  // The root "/" already ends in a slash; "/home/a" needs one, so that the name "b" gives
  // "/home/a/b".
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  folder += name;
  // An existing folder is accepted as it is, with or without IsCreate; mkpath runs only for a
  // missing one. When a plain file has the name, both tests fail and the dialog stays open for
  // another name.
  if (QFileInfo(folder).isDir() || (IsCreate && QDir().mkpath(folder))) {
    DirName = folder;
    IsOk = true;
    accept();
    return;
  }
  report::Inform(this, QStringLiteral("创建文件夹 %1 失败。").arg(name));
}

bool ChooseReportFolder(QWidget* parent, QString& path) {
  TNewDirFrm dialog(parent);
  const QFileInfo info(path);
  // When the path's folder is missing, the tree stays at the home folder.
  if (!path.isEmpty() && info.dir().exists()) dialog.SelectFolder(info.absolutePath());
  const QString name = info.fileName();
  // Cut at the first dot, not the last: "a.b.xls" gives "a", and a name without a dot is kept
  // whole.
  dialog.Edit1->setText(name.left(name.indexOf(QLatin1Char('.')) < 0 ? name.size() : name.indexOf(QLatin1Char('.'))));
  dialog.IsCreate = true;
  widgets::Dialogs::ShowModal(dialog);
  path = dialog.IsOk ? dialog.DirName : QString();
  return dialog.IsOk;
}
