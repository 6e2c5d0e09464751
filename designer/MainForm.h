#pragma once
// The designer's main window: at most one report template in a report control in design mode,
// and the author's commands on it: lines and cells, merging and splitting, fonts, alignment,
// background pictures, zoom, page numbers, page and cell properties, and the file commands with
// the recent templates. Other programs hand it a template by the copy-data message to the class
// "QvRepDesign".
#include <QMainWindow>
#include <QMap>
#include <QMultiMap>
#include <optional>

#include "designer/CommandState.h"
#include "designer/RecentFiles.h"
#include "platform/sys/WindowMessages.h"

class QActionGroup;
class QComboBox;
class QScrollArea;
class QTimer;
class QToolBar;
class TCellFrm;
class TLineStyleFrm;
class TPageFrm;
class TPageNumFrm;
class TRepRichEdit;
class TReportCell;
class TReportControl;
class TSplitCellFrm;
namespace sys { class MessageListener; }
namespace widgets { class StatusBar; }

inline const QString kDesignerTitle = QStringLiteral("报表设计器");
inline const QString kDesignerWindowClass = QStringLiteral("QvRepDesign");

// The path of a copy-data block: NUL-terminated UTF-16 within 32,768 units; none for an empty,
// unterminated or missing path.
std::optional<QString> CopyDataPath(const sys::CopyDataStruct& block);

class TMainFrm : public QMainWindow {
  Q_OBJECT

 public:
  // folder: the designer's folder (its data sources, recent list and default save place).
  explicit TMainFrm(const QString& folder, QWidget* parent = nullptr);
  ~TMainFrm() override;

  const QString& DesignerFolder() const { return folder_; }

  QString tmpFontSizeName;
  QString szFileName;
  QString szRofName;
  TRepRichEdit* FRichEdit;
  TReportControl* RepCtl = nullptr;
  TReportCell* SelCell = nullptr;
  TRecentFiles ReOpenFiles;
  // The template path of the command line, opened when the window is first shown.
  QString StartPath;

  QScrollArea* ScrollBox1;
  QWidget* BckPanel;
  widgets::StatusBar* StatusBar1;
  QComboBox* ZoomBox;
  QComboBox* FontNameBox;
  QComboBox* FontSizeBox;
  QMenu* ReopenMenu;
  QMenu* PopupMenu1;
  QAction* OpenDocAction;  // the tool button "打开文档"

  // The menu item or tool button of a command (the first made), and its right-click item.
  QAction* Action(TDesignerCommand command) const;
  QAction* PopupAction(TDesignerCommand command) const;
  // The state the commands follow now.
  TDesignerState CurrentState() const;
  bool HasTemplate() const;

  TLineStyleFrm* LineStyleFrm;
  TSplitCellFrm* SplitCellFrm;
  TCellFrm* CellFrm;
  TPageFrm* PageFrm;
  TPageNumFrm* PageNumFrm;

  // Listens for "QvRepDesign" unless another designer does (then this one goes on without).
  bool ListenForRequests();
  // The first showing: the font list, the command-line template, one repaint, the recent list.
  void FirstShown();

  // Shows the template at path: the control set up, the reader by version, caption and state.
  void OpenTemplateFile(const QString& path);
  // An open request from another program: the question for a modified template first; while a
  // modal window is open it waits until the last one closes, and a newer request replaces it.
  void RequestOpen(const QString& path);

  // The recent list: path to the front and written; the submenu rebuilt when asked.
  void AddRecentFile(const QString& path, bool rebuild);
  void RebuildRecentMenu(bool load, bool includeCurrent);
  void OpenRecentFile(const QString& caption);

  enum class TCloseResult { Closed, Kept, Failed };
  // Closes the open template, offering to save it first; Kept when the save was not made.
  TCloseResult CloseTemplate();

  // The file commands.
  void NewClick();
  void OpenClick();
  void CloseClick();
  // "保存": true when the template was written.
  bool SaveClick();
  void SaveAsClick();

  // The template commands.
  void PageSetupClick();
  void AddLineClick();
  void SplitCellClick();
  void CellPropertiesClick();
  void PageNumberClick();
  void LoadPictureClick();
  void ClearPictureClick();
  void AboutClick();
  // The font boxes: fromSizeBox converts the size text first.
  void ApplyFont(bool fromSizeBox);
  void ZoomChosen();
  void StyleClicked(TDesignerCommand button);
  void AlignClicked(TDesignerCommand button);

  // The control's events.
  void LayoutReport(bool followZoom);
  void CellsSelected(const QList<TReportCell*>& cells);
  void ShowPopup(const QPoint& globalPoint);
  // Enables every menu item, button and box as the state says.
  void ApplyState();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Commands run inside one: an open request that comes meanwhile waits for its end.
  class TCommandScope {
   public:
    explicit TCommandScope(TMainFrm* window) : window_(window) { ++window_->busy_; }
    ~TCommandScope() { window_->CommandEnded(); }
    TCommandScope(const TCommandScope&) = delete;
    TCommandScope& operator=(const TCommandScope&) = delete;

   private:
    TMainFrm* window_;
  };
  void CommandEnded();
  bool Busy() const;
  void RunPendingRequest();

  QAction* AddCommand(TDesignerCommand command, const QString& text);
  QAction* AddPopupCommand(TDesignerCommand command);
  void BuildMenus();
  void BuildToolBars();
  void BuildPopup();
  void SetUpControl();
  void FreeControl();
  void ShowNoTemplate();
  void ShowCaption(const QString& caption);
  void ShowTemplateCaption(const QString& path, int version);
  // Reads the template into the set-up control: strictly by the open dialog's version rule, or by
  // the version alone (above 7 the current reader). False when it was refused.
  bool ReadTemplate(const QString& path, bool strict);
  void ReportClosingError();
  // The target of a save: the template's file, else the one chosen in the save dialog.
  QString SaveTarget();
  QString AskSaveFileName(const QString& caption);
  // SaveToFile of the target, asking before it replaces a file only when the target is not the
  // template's own file; false for no target or nothing written.
  bool WriteTemplate(const QString& target);
  void SetStatusText(const QString& text);
  sys::LResult OnRemoteMessage(quint32 message, sys::LParam lParam);

  QString folder_;
  bool templateOpen_ = false;
  bool firstShown_ = false;
  int busy_ = 0;
  std::optional<QString> pendingPath_;
  QTimer* pendingTimer_;
  QMap<TDesignerCommand, QAction*> actions_;
  QMultiMap<TDesignerCommand, QAction*> allActions_;
  QMap<TDesignerCommand, QAction*> popupActions_;
  QList<QToolBar*> toolBars_;
  sys::WindowHandle remoteHandle_ = 0;
  std::unique_ptr<sys::MessageListener> listener_;
};
