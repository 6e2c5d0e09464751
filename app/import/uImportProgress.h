#pragma once
// The shared progress window of one read and the fee-code list it opens, each closed however the
// read ends.
#include "app/import/uFeeCodes.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uWindowTools.h"

class TProgressScope {
 public:
  TProgressScope() { ShowProgressForm()->InitShow(100, QStringLiteral("正在解析数据，请稍后...")); }
  ~TProgressScope() { ShowProgressForm()->close(); }
  TProgressScope(const TProgressScope&) = delete;
  TProgressScope& operator=(const TProgressScope&) = delete;
  static void Step() { ShowProgressForm()->Run(1); }
  // The gauge set up again once the tree tells how many steps the read takes.
  static void Restart(int steps) { ShowProgressForm()->InitShow(steps, QStringLiteral("正在解析数据，请稍后")); }
};

class TFeeCodeListScope {
 public:
  TFeeCodeListScope() { OpenFeeCodeList(); }
  ~TFeeCodeListScope() {
    CloseFeeCodeList();
    TrimProcessMemory();
  }
  TFeeCodeListScope(const TFeeCodeListScope&) = delete;
  TFeeCodeListScope& operator=(const TFeeCodeListScope&) = delete;
};
