#pragma once
// The few registry values the programs read and write (the budget program's App Paths entry, the
// installer's uninstall entries) live in "registry.ini" in the per-user configuration folder. A key path
// becomes a section named root + "\" + path ("HKEY_LOCAL_MACHINE\SOFTWARE\...\qvys.exe"), matched without
// regard to case as registry keys are; the unnamed default value is stored under the name "@".
#include <QString>

#include <optional>

namespace sys {

enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine };

class Registry {
 public:
  explicit Registry(RegistryRoot root = RegistryRoot::CurrentUser) : root_(root) {}

  // True when the key exists; with `canCreate` a missing key is created. Backslashes at either end and
  // doubled ones do not matter.
  bool OpenKey(const QString& keyPath, bool canCreate);
  void CloseKey() { key_.clear(); }
  bool KeyExists(const QString& keyPath) const;

  // The values of the open key; nothing when no key is open or the value is missing.
  std::optional<QString> ReadString(const QString& name) const;
  // Nothing also when the value is not an integer.
  std::optional<qint64> ReadInteger(const QString& name) const;
  bool WriteString(const QString& name, const QString& value);
  bool WriteInteger(const QString& name, qint64 value);
  bool ValueExists(const QString& name) const;
  bool DeleteValue(const QString& name);

  // The file that holds the values; tests point it elsewhere. An empty path goes back to the default,
  // which the environment variable QV_REGISTRY_FILE overrides.
  static void SetFilePath(const QString& path);
  static QString FilePath();

 private:
  QString SectionOf(const QString& keyPath) const;
  RegistryRoot root_;
  QString key_;  // section of the open key, empty when none is open
};

}  // namespace sys
