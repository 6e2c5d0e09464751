# qv_add_shared_library(name SOURCES a.cpp b.h LIBS lib1 lib2)
# A shared library of the system exports its C functions and nothing else, so that the static
# platform layers inside it can neither clash with nor be taken over by the same layers in the
# program or in another library of the same process.
# - The code is built once as the object library qv_<name> (lower case), compiled with hidden
#   visibility; tests that need the internals link that. The library's header marks its
#   exports with `#pragma GCC visibility push(default)` ... `pop`.
# - The static libraries linked in keep their symbols to themselves (--exclude-libs).
# - What the compiler still makes global of C++ (the standard library's templates instantiated
#   in our code) is made local by the version script.
set(QV_C_EXPORTS_MAP ${CMAKE_CURRENT_LIST_DIR}/CExportsOnly.map)

function(qv_add_shared_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  string(TOLOWER "qv_${name}" code)
  add_library(${code} OBJECT ${ARG_SOURCES})
  set_target_properties(${code} PROPERTIES
    C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(${code} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${code} PUBLIC ${ARG_LIBS})

  add_library(${name} SHARED)
  target_link_libraries(${name} PRIVATE ${code})
  target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
  target_link_options(${name} PRIVATE
    LINKER:--exclude-libs,ALL LINKER:--version-script=${QV_C_EXPORTS_MAP})
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${QV_C_EXPORTS_MAP})
endfunction()
