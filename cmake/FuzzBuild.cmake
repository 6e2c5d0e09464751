# Initial cache of the fuzz build (`./dev fuzz`, cmake -C): clang, libFuzzer's coverage and
# AddressSanitizer and UndefinedBehaviorSanitizer on all of our code; Qt and the other libraries
# come uninstrumented from the distribution. Undefined behaviour stops the run like a crash.
set(CMAKE_C_COMPILER clang CACHE STRING "")
set(CMAKE_CXX_COMPILER clang++ CACHE STRING "")
set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "")
set(QV_FUZZ ON CACHE BOOL "Build the libFuzzer targets of tests/fuzz")
set(qv_sanitizers "-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer")
set(CMAKE_C_FLAGS "${qv_sanitizers} -fsanitize=fuzzer-no-link" CACHE STRING "")
set(CMAKE_CXX_FLAGS "${qv_sanitizers} -fsanitize=fuzzer-no-link" CACHE STRING "")
set(CMAKE_EXE_LINKER_FLAGS "${qv_sanitizers}" CACHE STRING "")
set(CMAKE_SHARED_LINKER_FLAGS "${qv_sanitizers}" CACHE STRING "")
set(CMAKE_MODULE_LINKER_FLAGS "${qv_sanitizers}" CACHE STRING "")
