#pragma once
// QvjsJK: the pricing-file interface library (QvjsJK.so in the program folder). The main program
// loads it by path for one call and frees it. Texts are zero-terminated UTF-16 that the library
// copies; `hApp` is the native id of the caller's window (0 for none); results are non-zero for
// success. No exception leaves these functions.
#include <cstdint>

extern "C" {
typedef void (*QvjsJKStepProc)(const char16_t* text, bool noStep);
typedef void (*QvjsJKMaxProc)(int32_t count);

// The cost totals of a pricing project. The caller passes an empty record ({0, nullptr}) that the
// library fills; FreeQvGcfHj releases what it allocated and empties the record.
struct QvGcfHjTotals {
  int32_t Count;
  char16_t** Items;  // Count zero-terminated texts
};
}

#pragma GCC visibility push(default)
extern "C" {

// Converts the pricing project pFile into the cost-data package pTarget.
uint8_t qvqdgc(const char16_t* pType, const char16_t* pTarget, const char16_t* pFile, const char16_t* pSqliteDll,
               QvjsJKStepProc StepProc, QvjsJKMaxProc MaxProc, intptr_t hApp);
// Reads the cost totals ("费用合计") of pFile into TotalInfo: one element, two when the project has
// more than one live audit version; "0" where none is found. TotalInfo may be filled on false too.
uint8_t ExportQvGcfHj(const char16_t* pType, const char16_t* pFile, const char16_t* pSqliteDll,
                      QvjsJKStepProc StepProc, QvjsJKMaxProc MaxProc, intptr_t hApp, QvGcfHjTotals* TotalInfo);
void FreeQvGcfHj(QvGcfHjTotals* TotalInfo);

}  // extern "C"
#pragma GCC visibility pop
