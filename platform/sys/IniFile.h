#pragma once
// INI files of the program folder and the data folder: config.ini, Data\Ver.ini, QvSiteConfig.ini,
// printdatasource.ini and the like.
//
// Section and key names match without regard to case (ASCII letters), and sections and keys are listed in
// file order. A UTF-8 file is read as UTF-8, anything else as GBK, which is what the older files are
// written in; a file is always written back as UTF-8 with its order and comments kept.
//
// Writes go to disk at once unless automatic saving is switched off, in which case UpdateFile() writes them.
#include <QString>
#include <QStringList>

#include <memory>

namespace sys {

class IniFile {
 public:
  // A missing file reads as empty. When the exact path does not exist but a file whose name differs only
  // in case does, that file is used.
  explicit IniFile(const QString& path);
  ~IniFile();
  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;

  const QString& FileName() const { return path_; }

  QString ReadString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
  // Decimal, "$" hexadecimal or "0x" hexadecimal; any other text gives the default.
  qint64 ReadInteger(const QString& section, const QString& key, qint64 defaultValue = 0) const;
  // An integer value is true when not 0; "true" and "false" in any case are also understood.
  bool ReadBool(const QString& section, const QString& key, bool defaultValue = false) const;

  // Each returns false when the file could not be written; LastError() then says why.
  bool WriteString(const QString& section, const QString& key, const QString& value);
  bool WriteInteger(const QString& section, const QString& key, qint64 value);
  // Written as "1" or "0".
  bool WriteBool(const QString& section, const QString& key, bool value);

  bool SectionExists(const QString& section) const;
  bool ValueExists(const QString& section, const QString& key) const;
  QStringList Sections() const;
  QStringList Keys(const QString& section) const;
  bool EraseSection(const QString& section);
  bool DeleteKey(const QString& section, const QString& key);

  // With automatic saving off, changes stay in memory until UpdateFile().
  void SetAutoSave(bool autoSave) { autoSave_ = autoSave; }
  bool UpdateFile();
  // Reads the file again, dropping unsaved changes.
  void Reload();

  QString LastError() const { return lastError_; }
  // True when the file was read as GBK because it was not valid UTF-8.
  bool WasGbk() const { return wasGbk_; }

 private:
  bool Changed();
  void Load() const;
  void Refresh() const;

  class Data;
  std::unique_ptr<Data> data_;
  QString path_;
  mutable QString lastError_;
  bool autoSave_ = true;
  bool dirty_ = false;
  mutable bool wasGbk_ = false;
};

}  // namespace sys
