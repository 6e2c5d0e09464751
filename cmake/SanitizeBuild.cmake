# Initial cache of the sanitizer build (`./dev sanitize`, cmake -C): clang with AddressSanitizer and
# UndefinedBehaviorSanitizer on all of our code, at -O1 so that the whole test suite runs in
# reasonable time. Undefined behaviour stops a test like a crash. Qt and the other libraries come
# uninstrumented from the distribution. The code also carries libFuzzer's coverage, so that the
# fuzz targets are built here too and their smoke test runs with the suite.
set(CMAKE_C_COMPILER clang CACHE STRING "")
set(CMAKE_CXX_COMPILER clang++ CACHE STRING "")
set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "")
set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O1 -g -DNDEBUG" CACHE STRING "")
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O1 -g -DNDEBUG" CACHE STRING "")
set(QV_FUZZ ON CACHE BOOL "Build the libFuzzer targets of tests/fuzz")
set(QV_BENCHMARKS OFF CACHE BOOL "Build the benchmarks")
set(qv_sanitizers "-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer")
set(CMAKE_C_FLAGS "${qv_sanitizers} -fsanitize=fuzzer-no-link" CACHE STRING "")
set(CMAKE_CXX_FLAGS "${qv_sanitizers} -fsanitize=fuzzer-no-link" CACHE STRING "")
set(CMAKE_EXE_LINKER_FLAGS "${qv_sanitizers}" CACHE STRING "")
set(CMAKE_SHARED_LINKER_FLAGS "${qv_sanitizers}" CACHE STRING "")
set(CMAKE_MODULE_LINKER_FLAGS "${qv_sanitizers}" CACHE STRING "")
