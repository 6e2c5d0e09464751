#pragma once
// UnZip: the archive library of the main program and the updater, which load it by path from
// the program folder (UnZip.so). Texts are UTF-16; a null pointer is an empty text. No
// exception leaves these functions; a failure is written to the program's daily log with the
// archive and the entry at fault, and returned as one of the codes below (0 = done).
#include <cstdint>

enum : int32_t {
  QV_ZIP_OK = 0,
  QV_ZIP_ARGUMENT = 1,  // a path the call needs is empty, a folder where a file belongs (or a file
                        // where the target folder belongs), a text that is no valid UTF-16, or
                        // the kind is unknown (checked before anything is read or written)
  QV_ZIP_OPEN = 2,      // the archive is missing or no zip archive
  QV_ZIP_REFUSED = 3,   // an entry would land outside the target folder or is a link, or a link
                        // inside the target folder is in its way (checked before anything is
                        // unpacked)
  QV_ZIP_LIMIT = 4,     // more entries or bytes than are unpacked (100,000 entries, 4 GiB), an
                        // entry above 1 MiB that claims to unpack to over 1,000 times its packed
                        // size, or one that unpacks to more than it claims
  QV_ZIP_EXISTS = 5,    // overwrite is off and a file of the archive is in the target already
                        // (checked before anything is unpacked)
  QV_ZIP_READ = 6,      // an entry is damaged or packed in a way that cannot be read
  QV_ZIP_WRITE = 7,     // the archive or the target folder cannot be written
  QV_ZIP_SOURCE = 8,    // a file to pack cannot be read
  QV_ZIP_BUSY = 9,      // the database to pack is in the middle of a write
  QV_ZIP_FAILED = 10,   // any other error
  QV_ZIP_SPACE = 11,    // what the archive claims does not fit on the target's disk with 32 MiB
                        // to spare (checked before anything is unpacked)
};

// The kind of QvZip: the integrated project file.
inline constexpr int32_t QV_ZIP_INTEGRATED_PROJECT = 3;

// The functions below are the library's only exports; everything else is built hidden.
#pragma GCC visibility push(default)
extern "C" {

// Packs the integrated project file targetBase + extension: the database file as "Contact.db"
// at the top, and below it those of the module annex folders "基本信息", "计量管理", "进度支付",
// "竣工结算", "台账管理", "资料管理", "报表中心" that the annex folder holds, each with everything
// in it. The working folder adds no files of its own (its journal and temporary files are no
// part of a project); it is where the database is taken from, as "Contact.db", when the database
// argument is empty. A database whose rollback journal holds a transaction that may have
// reached the file (the journal header is written) is not packed (QV_ZIP_BUSY): a byte copy of
// it would not be consistent. The archive replaces an existing file in one step when complete;
// a failure keeps the old one. Kind must be QV_ZIP_INTEGRATED_PROJECT.
int32_t QvZip(const char16_t* targetBase, const char16_t* extension, const char16_t* annexFolder,
              const char16_t* workFolder, const char16_t* databaseFile, int32_t kind);

// Unpacks the archive fileBase + extension (an empty extension: fileBase is the whole path) into
// the target folder, made when missing, with the checks of every extraction of the system
// (platform/zip/Unpack.h). Overwrite (only its low byte counts, so a one-byte flag passes too):
// files of the archive replace those in the target; off: a file that is there already refuses
// the archive with QV_ZIP_EXISTS.
int32_t QvUnZip(const char16_t* fileBase, const char16_t* extension, const char16_t* targetFolder,
                int32_t overwrite);

}  // extern "C"
#pragma GCC visibility pop
