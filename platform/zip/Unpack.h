#pragma once
// Unpacking a zip archive into a folder. Every extraction of the system goes through here, for
// archives that come from other parties as much as for our own: no entry lands outside the
// target folder, links are never made, and the amount unpacked is bounded.
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

namespace zip {

struct UnpackLimits {
  quint64 MaxTotalBytes = quint64(4) << 30;  // bytes unpacked, all entries together
  quint64 MaxEntries = 100000;
  // An entry that claims more than RatioFloor bytes may claim at most MaxRatio times its packed size.
  quint64 MaxRatio = 1000;
  quint64 RatioFloor = quint64(1) << 20;
  // What must stay free on the target's disk once everything the archive claims is written.
  quint64 FreeSpaceReserve = quint64(32) << 20;
};

// What to do with a file of the archive that is already in the target folder.
enum class ExistingFile { Replace, Skip, Cancel };

struct UnpackProgress {
  QString Entry;           // the decoded name of the entry being unpacked
  double FilePercent = 0;  // of that entry, 0 to 100
  double TotalPercent = 0; // of everything that is unpacked, 0 to 100
  quint64 TotalBytes = 0;  // the sizes the archive claims for what is unpacked
};

struct UnpackOptions {
  // Off: a file of the archive that is already in the target folder refuses the whole archive.
  bool Overwrite = true;
  UnpackLimits Limits;
  // The archive starts this many bytes into the file (a header of the caller's before it).
  qint64 Offset = 0;
  // Which entries are unpacked, by decoded name; unset: all. Every entry is checked all the same.
  std::function<bool(const QString& name)> Select;
  // Off: every file lands directly in the target folder under its own name and no folder is made.
  bool KeepFolders = true;
  // When set, asked for each file that is already in the target folder, in place of Overwrite.
  std::function<ExistingFile(const QString& path)> AskOverwrite;
  // Told at the start of each entry and as it is written.
  std::function<void(const UnpackProgress&)> Progress;
};

// The decoded names of the archive's entries, in their order, after the checks that Unpack makes
// of the names, the kinds and the sizes claimed; throws zip::ZipError as Unpack does.
QStringList ListEntries(const QString& archive, const UnpackOptions& options = {});

// Unpacks every entry into the folder, which is made when missing; throws zip::ZipError.
// The whole archive is checked before anything is written: every name must stay below the
// folder (see ParseEntryPath), links and other special entries are refused, and so is a place
// inside the folder that is a link, or a file where a folder is needed and the other way round;
// the entry count and the sizes the archive claims must be within the limits, no large entry may
// claim an absurd ratio of unpacked to packed size, and what the selected entries claim must fit
// on the target's disk with the reserve to spare (checked before the folder is made). While
// unpacking, the bytes actually written are counted against the limit too, no entry is written
// past the size it claims, and each folder is entered
// without following links, so that nothing reaches outside even when the folder changes
// meanwhile. A file is written beside its place and renamed onto it, so that a file that
// fails is never left half written and a file it replaces keeps its permissions; the files
// unpacked before a failure stay. False when AskOverwrite cancelled the run.
bool Unpack(const QString& archive, const QString& folder, const UnpackOptions& options = {});

}  // namespace zip
