# cmake -DSQLITE3=<sqlite3> -DDRIVER=<script> -DOUTPUT=<Contact.db> -P BuildTemplateDb.cmake
# Builds into a scratch file and moves it into place only when every statement succeeded.
foreach(var SQLITE3 DRIVER OUTPUT)
  if(NOT ${var})
    message(FATAL_ERROR "BuildTemplateDb: ${var} is not set")
  endif()
endforeach()

get_filename_component(out_dir ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${out_dir})
set(scratch ${OUTPUT}.building)
file(REMOVE ${OUTPUT} ${scratch} ${scratch}-journal)

execute_process(
  COMMAND ${SQLITE3} -bail ${scratch}
  INPUT_FILE ${DRIVER}
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
# journal_mode prints its mode; anything on stderr is an SQL error.
if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
  file(REMOVE ${scratch} ${scratch}-journal)
  message(FATAL_ERROR "Template database: SQL error (exit ${rc})\n${err}")
endif()
file(RENAME ${scratch} ${OUTPUT})
