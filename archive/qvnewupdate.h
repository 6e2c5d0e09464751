#pragma once
// qvnewupdate: the archive library of the system (qvnewupdate.so in the program folder). Callers
// load it by path, bind these functions by name and free it after the call. Wide texts are
// zero-terminated UTF-16; 8-bit texts zero-terminated GBK; an array is its first element and the
// index of its last (-1: empty); a list is the GBK text of its entries separated by line breaks,
// null for none; a window is the native id of the owner window, 0 for none. No exception leaves
// these functions: results are 0 for success and the codes each one names, 1 for any failure.
// A path argument that is null, empty, not valid in its encoding, a folder where a file belongs or
// (a folder to read or unpack into) a file, and a list of files to pack that is empty or names a
// folder, are refused with that failure code (a target folder that must exist: its own code)
// before anything is read or written. A list of which no file is found packs nothing: 1.
// Every unpacking refuses an archive whose names would leave the target folder, links, and more
// entries or bytes than are unpacked; nothing is written outside the target folder.
#include <cstdint>

extern "C" {
typedef void (*QvArchiveProgress)(double);
}

#pragma GCC visibility push(default)
extern "C" {

// ---- Pricing-project archives ----

// Packs the files of the source folder (with recursion its subfolders) that the list names, checks
// the archive against the list and only then puts it in the target's place. 0; -(i + 1) when file i
// of the list is not in the archive; 1 failure (the old target stays whole). With the log flag,
// the steps are appended to an existing "SaveLog.Txt" of the work folder (the source folder cut
// before its last "temp" segment).
int32_t ZipQvGcFile_2014(const char16_t* targetFile, const char16_t* sourceFolder, const char16_t* caption,
                         const char16_t* const* files, int32_t filesHigh, QvArchiveProgress progress,
                         uint8_t logFlag, int32_t reserved, uint8_t recursion);
// Unpacks the members the list names (all for an empty list) into an existing folder. 0; 2 when the
// target folder does not exist (nothing is created); 1 failure.
int32_t UnzipQvgcFile_2014(const char16_t* archive, const char16_t* targetFolder, const char16_t* caption,
                           const char16_t* const* files, int32_t filesHigh, QvArchiveProgress progress,
                           uint8_t logFlag, int32_t reserved, uint8_t recursion, int32_t reserved2,
                           uint8_t keepStoredFolders);
// Packs the files (named below the source folder by their relative paths), checks the archive and
// puts it in the target's place. 0; 1 failure or a file missing from the archive.
int32_t IZipFileList(const char* targetFile, const char* sourceFolder, const char* const* files, int32_t filesHigh,
                     uint8_t showWindow, uint8_t noPrompt);
// Every member into the folder (made when missing). 0; 1.
int32_t IUnzipFile(const char* archive, const char* targetFolder, int32_t reserved, uint8_t recursion,
                   int32_t reserved2, uint8_t keepStoredFolders);
// Every member with its stored folders, replacing files; `start` is told the total byte count.
int32_t SjJkVclZipFile(const char* archive, const char* targetFolder, int32_t reserved, uint8_t reserved2,
                       int32_t reserved3, uint8_t reserved4, QvArchiveProgress progress, QvArchiveProgress start);

// ---- Header archives and bid files ----

int32_t ZipQvGcFile_Old(const char* header, const char* sourceFolder, const char* targetFile, const char* fileList,
                        QvArchiveProgress progress);
int32_t zipqvgcFilelist(intptr_t window, const char* header, const char* targetFile, const char* caption,
                        const char* fileList, uint8_t showWindow, int32_t noPrompt);
int32_t zipqvgcFile(intptr_t window, const char* header, const char* targetFile, const char* sourceFolder,
                    const char* caption, const char* fileFilter, uint8_t showWindow, uint8_t recursion);
// 0; 1; 2 target folder missing.
int32_t Xr_UnzipQvgcFile(int32_t reserved, const char* archive, const char* targetFolder, int32_t reserved2,
                         int32_t headerSize, QvArchiveProgress progress, const char* memberList, uint8_t recursion,
                         int32_t reserved3, uint8_t keepStoredFolders);
int32_t unzipqvgcFile(intptr_t window, const char* archive, const char* targetFolder, const char* caption,
                      int32_t headerSize, uint8_t showWindow, const char* memberList, uint8_t recursion,
                      int32_t reserved, uint8_t keepStoredFolders);
// The files directly in the source folder behind the header. 0; 1.
int32_t zipTBFile(const char* header, int32_t headerHigh, const char* sourceFolder, int32_t sourceHigh,
                  const char* targetFile, int32_t targetHigh);
// 0 unpacked; 1 failure; 2 bad header; 3 target folder missing; 4 nothing after the header.
int32_t unzipTBFile(const char* bidFile, const char* targetFolder, const char* header);

// ---- Zip and unzip with the window ----

int32_t qvsUnzipFile(intptr_t window, const char* archive, const char* targetFolder, uint8_t showWindow,
                     const char* memberList, uint8_t recursion, uint8_t confirmOverwrite);
int32_t qvsZipFileList(intptr_t window, const char* archive, const char* fileList, uint8_t showWindow,
                       uint8_t noPrompt);
int32_t qvsZipFile(intptr_t window, const char* archive, const char* sourceFolder, uint8_t showWindow,
                   uint8_t recursion);
int32_t qvsZipFilesShow(intptr_t window, const char* archive, const char* fileList);
int32_t qvsExtZipFilesShow(intptr_t window, const char* archive, const char* targetFolder, uint8_t confirmOverwrite);
int32_t qvsZipDIR(intptr_t window, const char* archive, const char* sourceFolder);

}  // extern "C"
#pragma GCC visibility pop
