/*
 * Checks the script engine through Eval, which returns success as a bool and puts either the value
 * as text or the error message into the same string.
 */
#include "platform/js/ScriptEngine.h"
#include "tests/platform/rtl/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

TEST(ScriptEngine, EvaluatesAndReportsErrors) {
  js::ScriptEngine engine;
  QString result;
  EXPECT_TRUE(engine.Eval("function fun(a,b){return a*b;};fun(2.5,4)", result));
  EXPECT_EQ(result, "10");
  EXPECT_TRUE(engine.Eval("'中' + 1", result));
  EXPECT_EQ(result, "中1");
  EXPECT_FALSE(engine.Eval("fun(", result));
  EXPECT_TRUE(result.contains("SyntaxError")) << result.toStdString();
  EXPECT_FALSE(engine.Eval("throw new Error('坏')", result));
  EXPECT_TRUE(result.contains("坏"));
}

TEST(ScriptEngine, HasNoWayOutAndACappedHeap) {
  js::ScriptEngine engine(size_t(2) << 20);
  QString result;
  // typeof on an undeclared name gives "undefined" instead of throwing, so Eval succeeds here even
  // though the name is absent.
  for (const char* name : {"require", "print", "alert", "process", "XMLHttpRequest", "Packages", "load", "readFile"}) {
    ASSERT_TRUE(engine.Eval(QStringLiteral("typeof ") + name, result));
    EXPECT_EQ(result, "undefined") << name;
  }
  // The loop has no exit of its own; only the 2 MiB heap limit ends it.
  EXPECT_FALSE(engine.Eval("var a=[]; for(;;) a.push({n: a.length});", result));
  EXPECT_FALSE(result.isEmpty());
  // The heap recovers for the next evaluation.
  EXPECT_TRUE(engine.Eval("a = null; 1+1", result));
  EXPECT_EQ(result, "2");
}

}  // namespace
