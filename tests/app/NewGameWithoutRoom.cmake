# Runs forge on a new data folder where no file may grow past 0 bytes, as on a full disk: the new game's first
# save fails, the start-up stops with exit 2 and one line on standard error that says why, and the folder
# holds nothing but its lock and the empty save folder (the preferences, which the kit set during the start-up,
# are not written by a start that failed).
#   -DFORGE=<program> -DDIR=<a folder of the test's own>
file(REMOVE_RECURSE "${DIR}")
# Standard error is read through a pipe, which the limit does not touch.
execute_process(COMMAND sh -c "ulimit -f 0 && exec \"$0\" \"$@\"" "${FORGE}" --headless --seconds 3 --data-dir "${DIR}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("exit: ${rc}\nstdout:\n${out}\nstderr:\n${err}")
if(NOT rc STREQUAL "2")
  message(FATAL_ERROR "forge exited with '${rc}', expected 2 (the start-up failed)")
endif()
string(REGEX MATCHALL "\n" breaks "${err}")
list(LENGTH breaks lines)
if(NOT lines EQUAL 1 OR NOT err MATCHES "^forge: error: .*SaveFile1.data.tmp-[A-Za-z0-9]+: File too large\n$")
  message(FATAL_ERROR "standard error is not the one line of the failed save")
endif()
file(GLOB_RECURSE left LIST_DIRECTORIES true RELATIVE "${DIR}" "${DIR}/*")
list(SORT left)
if(NOT left STREQUAL "Save;forge.lock")
  message(FATAL_ERROR "the folder holds more than its lock and the empty save folder: ${left}")
endif()
file(REMOVE_RECURSE "${DIR}")
