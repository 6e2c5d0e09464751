#include "platform/js/ScriptEngine.h"

#include <duktape.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace js {

// Every block carries its size in front, so that the heap can count what it holds.
struct ScriptEngine::Heap {
  size_t limit = 0;
  size_t used = 0;
  duk_context* context = nullptr;
};

namespace {

constexpr size_t kHeader = alignof(std::max_align_t) > sizeof(size_t) ? alignof(std::max_align_t) : sizeof(size_t);

size_t& SizeOf(void* block) { return *reinterpret_cast<size_t*>(static_cast<char*>(block) - kHeader); }

void* Allocate(void* data, duk_size_t size) {
  auto* heap = static_cast<ScriptEngine::Heap*>(data);
  if (size == 0) return nullptr;
  if (heap->used + size > heap->limit) return nullptr;  // the engine raises its own out-of-memory error
  void* raw = std::malloc(kHeader + size);
  if (!raw) return nullptr;
  heap->used += size;
  *static_cast<size_t*>(raw) = size;
  return static_cast<char*>(raw) + kHeader;
}

void Free(void* data, void* block) {
  if (!block) return;
  auto* heap = static_cast<ScriptEngine::Heap*>(data);
  heap->used -= SizeOf(block);
  std::free(static_cast<char*>(block) - kHeader);
}

void* Reallocate(void* data, void* block, duk_size_t size) {
  if (!block) return Allocate(data, size);
  if (size == 0) {
    Free(data, block);
    return nullptr;
  }
  auto* heap = static_cast<ScriptEngine::Heap*>(data);
  const size_t old = SizeOf(block);
  if (size > old && heap->used + (size - old) > heap->limit) return nullptr;
  void* raw = std::realloc(static_cast<char*>(block) - kHeader, kHeader + size);
  if (!raw) return nullptr;
  heap->used = heap->used - old + size;
  *static_cast<size_t*>(raw) = size;
  return static_cast<char*>(raw) + kHeader;
}

// Only errors thrown outside a protected call end up here; every evaluation is protected.
[[noreturn]] void Fatal(void*, const char* message) {
  std::fprintf(stderr, "script engine: %s\n", message ? message : "fatal error");
  std::abort();
}

duk_ret_t EvalProtected(duk_context* context, void*) {
  duk_eval(context);
  duk_safe_to_string(context, -1);
  return 1;
}

}  // namespace

ScriptEngine::ScriptEngine(size_t heapLimit) : heap_(std::make_unique<Heap>()) {
  heap_->limit = heapLimit;
  heap_->context = duk_create_heap(Allocate, Reallocate, Free, heap_.get(), Fatal);
  if (!heap_->context) throw std::bad_alloc();
}

ScriptEngine::~ScriptEngine() {
  if (heap_->context) duk_destroy_heap(heap_->context);
}

bool ScriptEngine::Eval(const QString& script, QString& result) {
  duk_context* context = heap_->context;
  const QByteArray text = script.toUtf8();
  duk_push_lstring(context, text.constData(), duk_size_t(text.size()));
  const bool ok = duk_safe_call(context, EvalProtected, nullptr, 1, 1) == DUK_EXEC_SUCCESS;
  result = QString::fromUtf8(duk_safe_to_string(context, -1));
  duk_pop(context);
  duk_gc(context, 0);
  return ok;
}

}  // namespace js
