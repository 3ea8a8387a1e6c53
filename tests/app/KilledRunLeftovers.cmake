# Runs forge over a data folder of its own that holds the temporary files a killed run leaves beside each file
# the game writes whole (the save and its backup, the store's account, the preferences). The next run removes
# them all, even when it buys nothing and changes no setting, so that it writes neither the account nor the
# preferences, and even when it ends before its start-up does, writing nothing at all; a file of a name the
# game never draws stays.
#   -DFORGE=<program> -DDIR=<a folder of the test's own>
file(REMOVE_RECURSE "${DIR}")
execute_process(COMMAND "${FORGE}" --headless --seconds 3 --data-dir "${DIR}" RESULT_VARIABLE rc ERROR_VARIABLE err
  OUTPUT_QUIET)
if(NOT rc EQUAL 0 OR NOT EXISTS "${DIR}/Save/SaveFile1.data")
  message(FATAL_ERROR "the first run did not make its save (exit ${rc}):\n${err}")
endif()

set(leftovers Save/SaveFile1.data.tmp-Ab12Cd Save/SaveFile1.data.bak.tmp-Rt5Kw2 Store/SimulatedAccount.txt.tmp-Qz7Lm0
  prefs.json.tmp-x9Y8w7)
set(kept Store/notes.txt.tmp-Ab12Cd)
# Three seconds take the run past its start-up, to its exit save; one second ends it before.
foreach(seconds 3 1)
  foreach(name IN LISTS leftovers kept)
    file(WRITE "${DIR}/${name}" "left by a killed run")
  endforeach()
  execute_process(COMMAND "${FORGE}" --headless --seconds ${seconds} --data-dir "${DIR}" RESULT_VARIABLE rc
    ERROR_VARIABLE err OUTPUT_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the run of ${seconds} s exited with ${rc}:\n${err}")
  endif()
  if(seconds EQUAL 1 AND NOT out MATCHES "start-up not finished")
    message(FATAL_ERROR "the run of 1 s is to end before its start-up does, and so write nothing: ${out}")
  endif()
  foreach(name IN LISTS leftovers)
    if(EXISTS "${DIR}/${name}")
      message(FATAL_ERROR "the next run (${seconds} s: ${out}) left ${name}")
    endif()
  endforeach()
  foreach(name IN LISTS kept)
    if(NOT EXISTS "${DIR}/${name}")
      message(FATAL_ERROR "the next run (${seconds} s) removed ${name}, which is not the game's")
    endif()
  endforeach()
endforeach()
file(REMOVE_RECURSE "${DIR}")
