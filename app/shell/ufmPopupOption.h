#pragma once
// The file popup: the program's file menu, dropped under the main window's logo. Its left column
// runs the project commands of the main window; its right column lists the recently used projects,
// newest use first, and opens one with a click.
#include <QLabel>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

class QScrollArea;
class QToolButton;
class TfmNewMain;

// One recently used project: "gcName", "gcPath", "ADate", "BDate" of the recent-project list.
struct TRecentProject {
  QString Name, Path, Added, Used;
};
// The entries of the recent-project list file, most recently used ("BDate", compared as text
// without regard to case) first. Throws std::runtime_error for a list that cannot be read; a
// missing file gives none.
std::vector<TRecentProject> ReadRecentProjects();

class TfmPopup;

// Builds the list of recent projects in the popup's scroll box.
class TfmPopupOption {
 public:
  explicit TfmPopupOption(TfmPopup& popup) : popup_(popup) {}
  // (Re)fills the labels; a list that cannot be read is logged and shown, and keeps the labels
  // made so far.
  void InitRecord();
  void Clear();
  int Count() const { return int(labels_.size()); }
  QLabel* Label(int i) const { return labels_[size_t(i)].get(); }

 private:
  TfmPopup& popup_;
  std::vector<std::unique_ptr<QLabel>> labels_;
};

class TfmPopup : public QWidget {
  Q_OBJECT
 public:
  explicit TfmPopup(QWidget* parent = nullptr);
  ~TfmPopup() override;

  void SetMainWindow(TfmNewMain* main) { main_ = main; }
  TfmPopupOption& Options() { return *options_; }
  // Opens the listed project of that file: the popup hides, the new/open dialog opens it and, when
  // a project is open now, the main window shows it. The dialog answers at once; nothing waits for
  // a mark.
  void OpenRecentProject(const QString& projectFile);

  QWidget* plNew;
  QWidget* plOpen;
  QWidget* plSave;
  QWidget* plSaveAs;
  QWidget* plGCQY;
  QWidget* plExit;
  QWidget* plClose;
  QWidget* plPassword;
  QLabel* lblRecent;
  QScrollArea* pnlDocument;
  QWidget* pnlDocumentContent;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QToolButton* AddCommand(const char* name, const char* caption, void (TfmPopup::*run)());
  void RunNew();
  void RunOpen();
  void RunSave();
  void RunSaveAs();
  void RunIntegrated();
  void RunExit();
  void RunCloseProject();
  void RunPassword();

  TfmNewMain* main_ = nullptr;
  std::unique_ptr<TfmPopupOption> options_;
};

// The single popup, created hidden on first use.
TfmPopup* GetPopupForm();
