# Runs forge with a --report file that cannot be written, over a data folder of its own:
#   - a full device (/dev/full), a folder at the path, a path in a folder that does not exist, a named pipe
#     that nothing reads (no wait for a reader that never comes): exit 4 and one line on standard error that
#     names the file and says why; the game is saved all the same, and no folder is made;
#   - a report file that a write cannot finish (a file-size limit smaller than the report): the report from
#     before stays whole, no temporary file is left beside it;
#   - a file of the player's beside the report, named as a temporary file, stays;
#   - a report file the player made private (0600) is replaced by one that is private too;
#   - /dev/stdout: the report goes to standard output, as to any pipe or device, and after what a file that
#     standard output is appended to held.
#   -DFORGE=<program> -DDIR=<a folder of the test's own>
file(REMOVE_RECURSE "${DIR}")
file(MAKE_DIRECTORY "${DIR}/reports/a-folder")
set(data "${DIR}/data")
execute_process(COMMAND mkfifo "${DIR}/unread-pipe")

function(run_forge report)
  execute_process(COMMAND ${ARGN} "${FORGE}" --headless --seconds 3 --data-dir "${data}" --report "${report}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  message("report: ${report}\nexit: ${rc}\nstdout:\n${out}\nstderr:\n${err}")
  string(REGEX MATCHALL "\n" breaks "${err}")
  list(LENGTH breaks lines)
  set(rc "${rc}" PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
  set(lines "${lines}" PARENT_SCOPE)
endfunction()

set(cases
  "/dev/full=No space left on device"
  "${DIR}/reports/a-folder=Is a directory"
  "${DIR}/reports/missing/report.json=No such file or directory"
  "${DIR}/unread-pipe=it is a pipe that nothing reads")
foreach(case IN LISTS cases)
  string(REGEX REPLACE "=.*" "" report "${case}")
  string(REGEX REPLACE "^[^=]*=" "" why "${case}")
  file(REMOVE_RECURSE "${data}")
  run_forge("${report}")
  string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" quoted "${report}")
  if(NOT rc STREQUAL "4" OR NOT lines EQUAL 1 OR NOT err MATCHES "^forge: cannot write the report ${quoted}: [^\n]*${why}\n$")
    message(FATAL_ERROR "a report that cannot be written must exit 4 with one line naming it and why")
  endif()
  if(NOT EXISTS "${data}/Save/SaveFile1.data")
    message(FATAL_ERROR "the game was not saved")
  endif()
endforeach()
if(EXISTS "${DIR}/reports/missing")
  message(FATAL_ERROR "the report's missing folder was made")
endif()
file(GLOB entries "${DIR}/reports/*" "${DIR}/reports/a-folder/*")
if(NOT entries STREQUAL "${DIR}/reports/a-folder")
  message(FATAL_ERROR "the failed reports left files behind: ${entries}")
endif()

# The save is there already, so the start writes nothing; the report (a few kilobytes) is the first file the
# run writes, and a limit of one block of 512 bytes cuts it off. The save at the end fails too: exit 3.
set(report "${DIR}/reports/report.json")
file(WRITE "${report}" "the report before\n")
run_forge("${report}" sh -c "ulimit -f 1 && exec \"$0\" \"$@\"")
file(READ "${report}" after)
file(GLOB left "${DIR}/reports/*.tmp*")
if(NOT rc STREQUAL "3" OR NOT err MATCHES "^forge: cannot write the report [^\n]*report.json: [^\n]*File too large\n"
   OR NOT after STREQUAL "the report before\n" OR left)
  message(FATAL_ERROR "a report cut off must leave the one before whole and no temporary file (left: ${left})")
endif()

# The report's folder is the player's: a file beside the report with a temporary file's name is left alone.
file(WRITE "${report}.tmp" "the player's\n")
run_forge("${report}")
file(READ "${report}.tmp" neighbour)
if(NOT rc EQUAL 0 OR NOT neighbour STREQUAL "the player's\n")
  message(FATAL_ERROR "the report's write removed or changed a file of the player's beside it")
endif()

# A report the player made private stays private when a run replaces it.
file(CHMOD "${report}" PERMISSIONS OWNER_READ OWNER_WRITE)
run_forge("${report}")
execute_process(COMMAND stat -c %a "${report}" OUTPUT_VARIABLE mode OUTPUT_STRIP_TRAILING_WHITESPACE)
file(READ "${report}" replaced)
if(NOT rc EQUAL 0 OR NOT mode STREQUAL "600" OR NOT replaced MATCHES "\"frames\": 150,")
  message(FATAL_ERROR "the replaced report lost the permissions its file had (now ${mode})")
endif()

run_forge(/dev/stdout)
if(NOT rc EQUAL 0 OR NOT lines EQUAL 0 OR NOT out MATCHES "\"frames\": 150,")
  message(FATAL_ERROR "the report did not go to standard output")
endif()
# Standard output sent on into a file: the report goes on after what the file held.
file(WRITE "${DIR}/runs.log" "an earlier run\n")
run_forge(/dev/stdout sh -c "exec \"$0\" \"$@\" >> \"${DIR}/runs.log\"")
file(READ "${DIR}/runs.log" log)
if(NOT rc EQUAL 0 OR NOT log MATCHES "^an earlier run\n{\n  \"frames\": 150,")
  message(FATAL_ERROR "the report to standard output replaced the file it went into: ${log}")
endif()
file(REMOVE_RECURSE "${DIR}")
