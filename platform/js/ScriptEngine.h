#pragma once
// One script heap for evaluating formula text. Scripts see the language's own objects only: there
// is no binding to files, the network, processes or the program, and the heap is capped, so a
// runaway allocation ends as a script error rather than exhausting the process.
#include <QString>
#include <cstddef>
#include <memory>

namespace js {

class ScriptEngine {
 public:
  static constexpr size_t kDefaultHeapLimit = size_t(16) << 20;

  explicit ScriptEngine(size_t heapLimit = kDefaultHeapLimit);
  ~ScriptEngine();
  ScriptEngine(const ScriptEngine&) = delete;
  ScriptEngine& operator=(const ScriptEngine&) = delete;

  // Evaluates the text as a program. True with the value of its last expression as text (as the
  // language converts it: "3", "2.5", "undefined"); false with the error's message.
  bool Eval(const QString& script, QString& result);

  struct Heap;

 private:
  std::unique_ptr<Heap> heap_;
};

}  // namespace js
