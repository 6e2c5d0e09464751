// A library for the loading tests.
extern "C" __attribute__((visibility("default"))) int QvSysTestAdd(int a, int b) { return a + b; }
