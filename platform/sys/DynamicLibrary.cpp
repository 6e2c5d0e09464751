#include "platform/sys/DynamicLibrary.h"

#include "platform/sys/Paths.h"

#include <QFile>

#include <dlfcn.h>

#include <utility>

namespace sys {

namespace {

QString LoaderError() {
  const char* text = ::dlerror();
  return text ? QString::fromLocal8Bit(text) : QStringLiteral("unknown loader error");
}

}  // namespace

DynamicLibrary::~DynamicLibrary() { Free(); }

DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), path_(std::move(other.path_)) {}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept {
  if (this != &other) {
    Free();
    handle_ = std::exchange(other.handle_, nullptr);
    path_ = std::move(other.path_);
  }
  return *this;
}

Result<DynamicLibrary> DynamicLibrary::Load(const QString& path) {
  if (path.isEmpty()) return Result<DynamicLibrary>::Failure(QStringLiteral("no library given"));
  // dlopen searches the system's library path for a name without "/"; pin it to the program folder.
  const QString resolved = path.contains(QChar('/')) ? path : ProgramFolder() + QChar('/') + path;
  void* handle = ::dlopen(QFile::encodeName(resolved).constData(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) return Result<DynamicLibrary>::Failure(LoaderError());
  DynamicLibrary library;
  library.handle_ = handle;
  library.path_ = resolved;
  return library;
}

Result<void*> DynamicLibrary::Symbol(const char* name) const {
  if (!handle_) return Result<void*>::Failure(QStringLiteral("library not loaded"));
  ::dlerror();
  void* symbol = ::dlsym(handle_, name);
  if (!symbol) return Result<void*>::Failure(LoaderError());
  return symbol;
}

Status DynamicLibrary::Free() {
  if (!handle_) return {};
  void* handle = std::exchange(handle_, nullptr);
  if (::dlclose(handle) != 0) return Status::Failure(LoaderError());
  return {};
}

}  // namespace sys
