# Fuzz targets of the readers of outside input (tests/fuzz/CMakeLists.txt lists them).
#
# qv_fuzz_target(folder Name LIBS lib... [SOURCES helper.cpp...])
#   Fuzz<Name>.cpp defines, in namespace fuzz,
#     int Fuzz<Name>(const uint8_t* data, size_t size)   reads one input; refusals are caught inside
#     void Seed<Name>(const QString& folder)             writes valid inputs with our own writers
#   Inputs that once failed are kept in tests/fuzz/<folder>/ and replayed by test_fuzz.
# qv_fuzz_finish()
#   After the last target: the registry of targets, test_fuzz (every build) and, in the fuzz build
#   (QV_FUZZ, see FuzzBuild.cmake and SanitizeBuild.cmake), fuzz/fuzz_<folder> for libFuzzer,
#   fuzz/fuzz_seeds and the test fuzz_smoke, which runs every target through `./dev fuzz`.

set(QV_FUZZ_FOLDERS "")
set(QV_FUZZ_NAMES "")
set(QV_FUZZ_ALL_SOURCES "")
set(QV_FUZZ_ALL_LIBS "")

macro(qv_fuzz_target folder name)
  cmake_parse_arguments(QV_FT "" "" "LIBS;SOURCES" ${ARGN})
  list(APPEND QV_FUZZ_FOLDERS ${folder})
  list(APPEND QV_FUZZ_NAMES ${name})
  set(QV_FUZZ_SOURCES_${folder} ${CMAKE_CURRENT_SOURCE_DIR}/Fuzz${name}.cpp)
  foreach(source IN LISTS QV_FT_SOURCES)
    list(APPEND QV_FUZZ_SOURCES_${folder} ${CMAKE_CURRENT_SOURCE_DIR}/${source})
  endforeach()
  set(QV_FUZZ_LIBS_${folder} ${QV_FT_LIBS})
  list(APPEND QV_FUZZ_ALL_SOURCES ${QV_FUZZ_SOURCES_${folder}})
  list(APPEND QV_FUZZ_ALL_LIBS ${QV_FT_LIBS})
endmacro()

function(qv_fuzz_finish)
  list(REMOVE_DUPLICATES QV_FUZZ_ALL_SOURCES)
  list(REMOVE_DUPLICATES QV_FUZZ_ALL_LIBS)
  set(here ${CMAKE_CURRENT_SOURCE_DIR})

  # The registry: name, entry and seed writer of each target.
  set(declarations "")
  set(entries "")
  foreach(folder name IN ZIP_LISTS QV_FUZZ_FOLDERS QV_FUZZ_NAMES)
    string(APPEND declarations "int Fuzz${name}(const uint8_t* data, size_t size);\nvoid Seed${name}(const QString& folder);\n")
    string(APPEND entries "      {\"${folder}\", &Fuzz${name}, &Seed${name}},\n")
  endforeach()
  set(registry ${CMAKE_CURRENT_BINARY_DIR}/FuzzTargets.cpp)
  file(CONFIGURE OUTPUT ${registry} CONTENT
"// Made by qv_fuzz_finish from tests/fuzz/CMakeLists.txt.
#include \"tests/fuzz/FuzzTarget.h\"

namespace fuzz {

${declarations}
const std::vector<Target>& Targets() {
  static const std::vector<Target> targets = {
${entries}  };
  return targets;
}

}  // namespace fuzz
")

  set(common ${here}/FuzzSupport.cpp ${registry})
  qv_add_test(test_fuzz SOURCES ${here}/ReplayTest.cpp ${common} ${QV_FUZZ_ALL_SOURCES} LIBS ${QV_FUZZ_ALL_LIBS})
  add_dependencies(test_fuzz qv_template_db)

  if(QV_FUZZ)
    set(out ${CMAKE_BINARY_DIR}/fuzz)
    add_executable(fuzz_seeds ${here}/SeedMain.cpp ${common} ${QV_FUZZ_ALL_SOURCES})
    target_link_libraries(fuzz_seeds PRIVATE ${QV_FUZZ_ALL_LIBS})
    target_compile_definitions(fuzz_seeds PRIVATE QV_SOURCE_DIR="${CMAKE_SOURCE_DIR}" QV_STAGE_DIR="${QV_STAGE_DIR}")
    set_target_properties(fuzz_seeds PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${out})
    add_dependencies(fuzz_seeds qv_template_db)
    foreach(folder name IN ZIP_LISTS QV_FUZZ_FOLDERS QV_FUZZ_NAMES)
      add_executable(fuzz_${folder} ${here}/FuzzMain.cpp ${here}/FuzzSupport.cpp ${QV_FUZZ_SOURCES_${folder}})
      target_link_libraries(fuzz_${folder} PRIVATE ${QV_FUZZ_LIBS_${folder}})
      target_compile_definitions(fuzz_${folder} PRIVATE QV_FUZZ_ENTRY=Fuzz${name}
        QV_SOURCE_DIR="${CMAKE_SOURCE_DIR}" QV_STAGE_DIR="${QV_STAGE_DIR}")
      target_link_options(fuzz_${folder} PRIVATE -fsanitize=fuzzer)
      set_target_properties(fuzz_${folder} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${out})
      add_dependencies(fuzz_${folder} qv_template_db)
    endforeach()
    # Every target run by `./dev fuzz` for a few seconds: none may stop before it fuzzes.
    add_test(NAME fuzz_smoke COMMAND bash ${here}/fuzz_smoke.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR} 3)
  endif()
endfunction()
