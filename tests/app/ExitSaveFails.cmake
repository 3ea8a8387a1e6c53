# Runs forge under a file-size limit smaller than its save, over a data folder of its own that already holds
# a save with every component (so nothing is written during the start-up and the first write is the one at
# the end of the run). The limit's signal must not kill the game: the write fails like any failed write, the
# run exits with 3 and one line on standard error, and the save on disk is the one before.
#   -DFORGE=<program> -DDIR=<a folder of the test's own>
file(REMOVE_RECURSE "${DIR}")
execute_process(COMMAND "${FORGE}" --headless --seconds 3 --data-dir "${DIR}" RESULT_VARIABLE rc ERROR_VARIABLE err
  OUTPUT_QUIET)
if(NOT rc EQUAL 0 OR NOT EXISTS "${DIR}/Save/SaveFile1.data")
  message(FATAL_ERROR "the first run, without a limit, did not make its save (exit ${rc}):\n${err}")
endif()
file(READ "${DIR}/Save/SaveFile1.data" before HEX)

# ulimit -f counts blocks of 512 bytes: one block is far less than a save.
execute_process(COMMAND sh -c "ulimit -f 1 && exec \"$0\" \"$@\"" "${FORGE}" --headless --seconds 3 --data-dir "${DIR}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("exit: ${rc}\nstdout:\n${out}\nstderr:\n${err}")
if(NOT rc STREQUAL "3")
  message(FATAL_ERROR "forge exited with '${rc}', expected 3 (the exit save failed)")
endif()
string(REGEX MATCHALL "\n" breaks "${err}")
list(LENGTH breaks lines)
if(NOT lines EQUAL 1 OR NOT err MATCHES "^forge: error: SaveToDisk IO .*SaveFile1.data.tmp-[A-Za-z0-9]+: File too large\n$")
  message(FATAL_ERROR "standard error is not the one line of the failed write")
endif()
file(READ "${DIR}/Save/SaveFile1.data" after HEX)
if(NOT after STREQUAL before)
  message(FATAL_ERROR "the save on disk changed")
endif()
file(GLOB left "${DIR}/Save/*.tmp*")
if(left)
  message(FATAL_ERROR "the failed write left its temporary file: ${left}")
endif()
file(REMOVE_RECURSE "${DIR}")
