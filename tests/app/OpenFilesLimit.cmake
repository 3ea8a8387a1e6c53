# Runs forge under limits of open files. A soft limit below what the game needs is raised towards the hard one
# and the game plays and saves; a hard limit below it stops the start with one line, before the data folder
# is made.
#   -DFORGE=<program> -DDIR=<a folder of the test's own>
file(REMOVE_RECURSE "${DIR}")
file(MAKE_DIRECTORY "${DIR}")
foreach(limits "12 4096" "40 40")
  separate_arguments(pair UNIX_COMMAND "${limits}")
  list(GET pair 0 soft)
  list(GET pair 1 hard)
  set(data "${DIR}/data-${soft}-${hard}")
  execute_process(COMMAND sh -c "ulimit -Sn ${soft} && ulimit -Hn ${hard} && exec \"$0\" \"$@\"" "${FORGE}"
      --headless --seconds 3 --data-dir "${data}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("soft ${soft}, hard ${hard}: exit ${rc}\nstdout:\n${out}\nstderr:\n${err}")
  if(hard GREATER_EQUAL 64)
    if(NOT rc EQUAL 0 OR NOT err STREQUAL "" OR NOT EXISTS "${data}/Save/SaveFile1.data")
      message(FATAL_ERROR "with room to raise the soft limit the game did not play and save")
    endif()
  else()
    if(NOT rc EQUAL 2 OR NOT err MATCHES "^forge: too few files may be open at once \\(ulimit -n ${hard}\\); the game needs [0-9]+\n$")
      message(FATAL_ERROR "a hard limit too low is not refused with its one line")
    endif()
    if(EXISTS "${data}")
      message(FATAL_ERROR "the refused start made its data folder")
    endif()
  endif()
endforeach()
file(REMOVE_RECURSE "${DIR}")
