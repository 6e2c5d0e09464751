/*
 * Builds the file popup and keeps it current: each time it is shown, showEvent rebuilds the
 * recent-project labels from the JSON record file and enables the project commands to match the
 * main window's state. A click on a label or a command hides the popup first and then calls the
 * main window, which SetMainWindow must have supplied; without it the popup just hides. Hiding in
 * turn is reported to the main window.
 */
#include "app/shell/ufmPopupOption.h"

#include "app/shell/uMainState.h"
#include "app/shell/uNewMain.h"
#include "app/tools/uAppConfig.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectFiles.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uRecentProjects.h"
#include "app/tools/uShowMessage.h"
#include "platform/rtl/Texts.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace {

QPointer<TfmPopup> gPopup;

// Used both to place the labels and to size their container, so the two stay in step: three labels
// sit at 0, 25 and 50 in a box 75 high.
constexpr int kLabelHeight = 25;

// A missing member or one that is not a string gives an empty text, so one odd entry does not make
// the whole list fail.
QString TextMember(const nlohmann::ordered_json& entry, const char* key) {
  const auto it = entry.find(key);
  return it != entry.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// A recent project in the list: a click opens it, by its file, since another listed project may
// have its name.
class TRecentLabel : public QLabel {
 public:
  TRecentLabel(TfmPopup& popup, const QString& projectFile, QWidget* parent)
      : QLabel(QFileInfo(projectFile).fileName(), parent), popup_(popup), projectFile_(projectFile) {}

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    QLabel::mouseReleaseEvent(event);
    // The release must happen inside the label, so pressing and then dragging off it cancels the
    // click.
    if (event->button() == Qt::LeftButton && isEnabled() && rect().contains(event->position().toPoint()))
      popup_.OpenRecentProject(projectFile_);
  }

 private:
  // The popup owns the labels through its options object, so this reference outlasts them.
  TfmPopup& popup_;
  const QString projectFile_;
};

}  // namespace

std::vector<TRecentProject> ReadRecentProjects() {
  std::vector<TRecentProject> projects;
  QFile file(ProjectRecordFileName());
  if (!file.exists()) return projects;
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error(file.errorString().toStdString());
  QByteArray bytes = file.readAll();
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  // Malformed text, an empty file included, makes parse throw an exception derived from
  // std::exception, which InitRecord catches.
  const auto doc = nlohmann::ordered_json::parse(bytes.constData(), bytes.constData() + bytes.size());
  const auto list = doc.is_object() ? doc.find("gcList") : doc.end();
  // A document without "gcList" counts as an empty list, while a "gcList" of the wrong type is an
  // error.
  if (!doc.is_object() || list == doc.end()) return projects;
  if (!list->is_array()) throw std::runtime_error("\"gcList\" is not an array");
  // Entries that are not objects are skipped; an object with missing members is kept with empty
  // texts.
  for (const auto& entry : *list)
    if (entry.is_object())
      projects.push_back({TextMember(entry, "gcName"), TextMember(entry, "gcPath"), TextMember(entry, "ADate"),
                          TextMember(entry, "BDate")});
  // Text order matches time order only while dates are zero-padded from the year down:
  // "2024-10-02" comes before "2024-09-30", but "2024-9-30" would come before both. Entries
  // without a date go last, and equal dates keep their order in the file.
  std::stable_sort(projects.begin(), projects.end(), [](const TRecentProject& a, const TRecentProject& b) {
    return a.Used.compare(b.Used, Qt::CaseInsensitive) > 0;
  });
  return projects;
}

// Deleting a label also removes it from its parent widget, so the scroll box keeps no pointer to
// it.
void TfmPopupOption::Clear() { labels_.clear(); }

// Appends to the labels already there, so showEvent calls Clear first; otherwise the new ones
// would continue below the old.
void TfmPopupOption::InitRecord() {
  try {
    QWidget* box = popup_.pnlDocumentContent;
    for (const TRecentProject& project : ReadRecentProjects()) {
      const QString file = ProjectFilePath(project.Path, project.Name, QStringLiteral(".JSF"));
      auto label = std::make_unique<TRecentLabel>(popup_, file, box);
      label->setObjectName(QStringLiteral("lblRecent%1").arg(labels_.size()));
      label->setToolTip(QStringLiteral("%1\n创建时间:%2\n使用时间:%3").arg(file, project.Added, project.Used));
      label->setCursor(Qt::PointingHandCursor);
      label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      // Keeps a file name that contains markup characters from being drawn as rich text.
      label->setTextFormat(Qt::PlainText);
      label->setAttribute(Qt::WA_Hover);
      label->setStyleSheet(QStringLiteral("QLabel { color: rgb(24,30,122); background: rgb(243,243,243); padding-left: 6px; }"
                                          "QLabel:hover { color: blue; background: rgb(191,205,219); }"
                                          "QLabel:disabled { color: gray; }"));
      // No layout manages the box, so each label is placed by hand. The count is read before the
      // label is added and is therefore its index: the first gets y 0, the second 25.
      label->setGeometry(0, kLabelHeight * int(labels_.size()), popup_.pnlDocument->viewport()->width(), kLabelHeight);
      // A project whose file is gone stays listed, but gray and not clickable.
      label->setEnabled(QFileInfo(file).isFile());
      // Needed because a child added to a parent that is already visible stays hidden until shown.
      label->show();
      labels_.push_back(std::move(label));
    }
  } catch (const std::exception& error) {
    const QString text = QString::fromUtf8(error.what());
    WriteLog(QStringLiteral("TfmPopupOption.InitRecord"), text);
    ShowMessageBox(rtl::MessageWithDetail(QStringLiteral("TfmPopupOption.InitRecord"), text), 1);
  }
  // Runs after a failure too, so the height fits the labels that were made; with none it is 0.
  popup_.pnlDocumentContent->setFixedHeight(kLabelHeight * int(labels_.size()));
}

TfmPopup::TfmPopup(QWidget* parent) : QWidget(parent, Qt::Popup) {
  setObjectName(QStringLiteral("TfmPopup"));
  // The click that closes the popup must not open it again on the logo.
  setAttribute(Qt::WA_NoMouseReplay);
  setFixedSize(457, 308);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->setSpacing(0);

  auto* left = new QWidget(this);
  left->setObjectName(QStringLiteral("plLeft"));
  left->setFixedWidth(130);
  auto* commands = new QVBoxLayout(left);
  commands->setContentsMargins(4, 4, 4, 4);
  commands->setSpacing(2);
  layout->addWidget(left);
  plNew = AddCommand("plNew", "新建", &TfmPopup::RunNew);
  plOpen = AddCommand("plOpen", "打开", &TfmPopup::RunOpen);
  plSave = AddCommand("plSave", "保存", &TfmPopup::RunSave);
  plSaveAs = AddCommand("plSaveAs", "另存为", &TfmPopup::RunSaveAs);
  plGCQY = AddCommand("plGCQY", "保存集成文件", &TfmPopup::RunIntegrated);
  plExit = AddCommand("plExit", "退出", &TfmPopup::RunExit);
  plClose = AddCommand("plClose", "关闭工程", &TfmPopup::RunCloseProject);
  plPassword = AddCommand("plPassword", "设置工程密码", &TfmPopup::RunPassword);
  // This order is the order in the column. AddCommand makes the buttons children of the popup;
  // adding them to this layout moves them to the left panel.
  for (QWidget* command : {plNew, plOpen, plSave, plSaveAs, plGCQY, plExit, plClose, plPassword})
    commands->addWidget(command);
  commands->addStretch(1);

  auto* right = new QWidget(this);
  right->setObjectName(QStringLiteral("plRight"));
  auto* recent = new QVBoxLayout(right);
  recent->setContentsMargins(4, 4, 4, 4);
  lblRecent = new QLabel(QStringLiteral("最近使用工程"), right);
  lblRecent->setObjectName(QStringLiteral("lblRecent"));
  recent->addWidget(lblRecent);
  pnlDocument = new QScrollArea(right);
  pnlDocument->setObjectName(QStringLiteral("pnlDocument"));
  pnlDocument->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Created without a parent because setWidget hands it to the scroll area, which then owns it.
  pnlDocumentContent = new QWidget;
  pnlDocumentContent->setObjectName(QStringLiteral("pnlDocumentContent"));
  pnlDocument->setWidget(pnlDocumentContent);
  // The content keeps the size set by showEvent and InitRecord, and the area scrolls when the list
  // is taller than the view.
  pnlDocument->setWidgetResizable(false);
  recent->addWidget(pnlDocument, 1);
  layout->addWidget(right, 1);

  options_ = std::make_unique<TfmPopupOption>(*this);
}

// The labels have two possible deleters, their unique_ptr and their parent widget. Clearing them
// here, before the base destructor deletes the child widgets, means each is deleted once.
TfmPopup::~TfmPopup() { options_->Clear(); }

QToolButton* TfmPopup::AddCommand(const char* name, const char* caption, void (TfmPopup::*run)()) {
  auto* button = new QToolButton(this);
  button->setObjectName(QLatin1String(name));
  button->setText(QString::fromUtf8(caption));
  button->setAutoRaise(true);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  button->setMinimumHeight(30);
  connect(button, &QToolButton::clicked, this, run);
  return button;
}

void TfmPopup::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Set on showing rather than in the constructor, because the viewport has its final width only
  // once the layouts have run.
  pnlDocumentContent->setFixedWidth(pnlDocument->viewport()->width());
  options_->Clear();
  options_->InitRecord();
  // Saving, integrating and setting a password need a project that is both on view and named.
  const bool projectBound = main_ && main_->ProjectShown() && !ProjectName.isEmpty();
  for (QWidget* command : {plSave, plSaveAs, plPassword, plGCQY}) command->setEnabled(projectBound);
}

void TfmPopup::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // Reached however the popup closes, by a command or by a click outside it.
  if (main_) main_->PopupHidden();
}

void TfmPopup::OpenRecentProject(const QString& projectFile) {
  hide();
  // The project view is shown only when the request reports success.
  if (main_ && main_->RunNewOpenProjectDialog(TNewOpenProjectRequest::OpenListed, projectFile)) main_->ShowProjectView();
}

// Like the other commands, hides first: an open popup window grabs mouse and keyboard input, which
// a dialog opened by the command needs.
void TfmPopup::RunNew() {
  hide();
  if (main_) main_->actNewGCExecute();
}

void TfmPopup::RunOpen() {
  hide();
  if (main_) main_->actOpenGCExecute();
}

void TfmPopup::RunSave() {
  hide();
  if (main_) main_->actSaveExecute();
}

void TfmPopup::RunSaveAs() {
  hide();
  if (main_) main_->actSaveASExecute();
}

void TfmPopup::RunIntegrated() {
  hide();
  if (main_) main_->actProjectTransferExecute();
}

void TfmPopup::RunExit() {
  hide();
  // Goes through the main window's close event, which can still refuse, instead of ending the
  // program directly.
  if (main_) main_->close();
}

void TfmPopup::RunCloseProject() {
  hide();
  if (main_) main_->actCloseProjectExecute();
}

void TfmPopup::RunPassword() {
  hide();
  if (main_) main_->actProjectPasswordExecute();
}

TfmPopup* GetPopupForm() {
  // The pointer turns null by itself if the popup is destroyed, so the next call builds a new one,
  // which needs SetMainWindow again.
  if (!gPopup) gPopup = new TfmPopup;
  return gPopup.data();
}
