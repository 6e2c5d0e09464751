#pragma once
// Unpacking a zip archive into a folder. Every extraction of the system goes through here, for
// archives that come from other parties as much as for our own: no entry lands outside the
// target folder, links are never made, and the amount unpacked is bounded.
#include <QString>
#include <QtGlobal>

namespace zip {

struct UnpackLimits {
  quint64 MaxTotalBytes = quint64(4) << 30;  // bytes unpacked, all entries together
  quint64 MaxEntries = 100000;
};

struct UnpackOptions {
  // Off: a file of the archive that is already in the target folder refuses the whole archive.
  bool Overwrite = true;
  UnpackLimits Limits;
};

// Unpacks every entry into the folder, which is made when missing; throws zip::ZipError.
// The whole archive is checked before anything is written: every name must stay below the
// folder (see ParseEntryPath), links and other special entries are refused, and so is a place
// inside the folder that is a link, or a file where a folder is needed and the other way round;
// the entry count and the sizes the archive claims must be within the limits. While unpacking,
// the bytes actually written are counted against the limit too, and each folder is entered
// without following links, so that nothing reaches outside even when the folder changes
// meanwhile. A file is written beside its place and renamed onto it, so that a file that
// fails is never left half written and a file it replaces keeps its permissions; the files
// unpacked before a failure stay.
void Unpack(const QString& archive, const QString& folder, const UnpackOptions& options = {});

}  // namespace zip
