#pragma once
// The archive engine behind every export: packing folders and file lists, unpacking with member
// patterns, and checking a written archive against the files it should hold. It needs no
// widget; the window (Tmain) shows what it reports and answers its questions through EngineView.
// Every extraction goes through zip::Unpack, with its checks of names, links and sizes.
#include <QString>
#include <QStringList>

#include <cstdint>

#include "platform/zip/Unpack.h"

namespace archive {

using ProgressProc = void (*)(double);

struct OverwriteAnswer {
  zip::ExistingFile Answer = zip::ExistingFile::Skip;
  bool StopAsking = false;  // "不再提示": the answer stands for the files that follow
};

// What the engine shows and asks. Without a window nothing is shown and a question is answered No.
class EngineView {
 public:
  virtual ~EngineView() = default;
  virtual void ShowFile(const QString& path) {}
  virtual void ShowProgress(double filePercent, double totalPercent) {}
  virtual void ShowPlainMessage(const QString& text) {}
  virtual bool Confirm(const QString& text) { return false; }
  virtual OverwriteAnswer AskOverwrite(const QString& path) { return {}; }
  // An operation ended; `closeOnFailure` for those that close a compact window either way.
  virtual void OperationEnded(bool success, bool closeOnFailure) {}
};

class Engine {
 public:
  explicit Engine(EngineView* view = nullptr);

  bool ConfirmOverwrite = false;
  ProgressProc Progress = nullptr;
  ProgressProc Start = nullptr;  // told the archive's total byte count
  QStringList FileFilter;         // full paths; when not empty only these files are packed
  bool KeepStoredFolders = true;
  int32_t MissingFileCode = 0;
  int32_t ResultCode = 0;
  zip::UnpackLimits Limits;

  // The files of the folder (and with recursion of its subfolders), named relative to it.
  // A file that is gone when its turn comes is said once and ends the packing of later files;
  // the result is 0 all the same, the check of the archive finds the gap.
  int ZipFolder(const QString& archive, const QString& folder, bool recursion);
  // One pattern per entry (a file, or a name with wildcards in its folder). Files below
  // `baseFolder` keep their path relative to it, others their name. An existing archive is
  // replaced only when noPrompt is set or the user agrees; declined: nothing packed, 1. A list of
  // which no file is found: nothing packed, 1.
  int ZipFileList(const QString& archive, const QStringList& files, bool noPrompt, const QString& baseFolder = {});
  // Unpacks the members that the patterns pick (all, "*.*", for null) into the folder,
  // which is made when missing (one level). `offset` skips a header before the archive.
  int Unzip(const QString& archive, const QString& folder, const QStringList* files, bool recursion, qint64 offset = 0);
  // Every member with its stored folders, always replacing, telling Start the total size first.
  int UnzipWithAllFolders(const QString& archive, const QString& folder);
  // Every file of the archive's list must be found among its members; the first that is not
  // sets MissingFileCode to -(i + 1).
  bool VerifyArchive(const QStringList& files, const QString& archive);
  // The older check by bare file name; a miss is said and gives false.
  bool VerifyFileNames(const QStringList& files, const QString& archive);

 private:
  void ReportProgress(double filePercent, double totalPercent);
  int Ended(bool success, bool closeOnFailure);

  EngineView fallback_;
  EngineView* view_;
};

}  // namespace archive
