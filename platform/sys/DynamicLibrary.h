#pragma once
// Libraries loaded by path for one use and freed after it (Report, QvjsJK, qvnewupdate, UnZip).
#include "platform/sys/Result.h"

#include <QString>

namespace sys {

class DynamicLibrary {
 public:
  DynamicLibrary() = default;
  ~DynamicLibrary();
  DynamicLibrary(DynamicLibrary&& other) noexcept;
  DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;

  // A bare file name ("qvnewupdate.so") is taken from the program folder, never from the system's search
  // path, so a library of the same name elsewhere cannot stand in for ours.
  static Result<DynamicLibrary> Load(const QString& path);

  bool IsLoaded() const { return handle_ != nullptr; }
  const QString& Path() const { return path_; }

  Result<void*> Symbol(const char* name) const;
  // Binds an export to a function pointer type: auto f = lib.Bind<int (*)(int)>("Name");
  template <class Function>
  Result<Function> Bind(const char* name) const {
    Result<void*> symbol = Symbol(name);
    if (!symbol.Ok()) return Result<Function>::Failure(symbol.Error());
    return reinterpret_cast<Function>(symbol.Value());
  }

  // Unloads; returns the loader's error text when it refuses.
  Status Free();

 private:
  void* handle_ = nullptr;
  QString path_;
};

}  // namespace sys
