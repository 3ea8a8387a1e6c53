# Options that cannot mean what was asked are refused before anything starts: one line, exit 2, and the data
# folder left untouched.
#   -DFORGE=<program> -DDIR=<a folder of the test's own>
file(REMOVE_RECURSE "${DIR}")
file(MAKE_DIRECTORY "${DIR}")

macro(expect_refused what expected)
  string(REGEX MATCHALL "\n" newlines "${err}")
  list(LENGTH newlines lines)
  string(FIND "${err}" "forge: ${expected}" found)
  if(NOT rc EQUAL 2 OR NOT lines EQUAL 1 OR NOT found EQUAL 0 OR NOT out STREQUAL "")
    message(FATAL_ERROR "forge --headless ${what}: exit ${rc}, stdout \"${out}\", stderr \"${err}\"; expected one line "
                        "starting \"forge: ${expected}\" and exit 2")
  endif()
endmacro()

# An empty name (a script's unset variable) would be read as none, and so as the player's own folder. (A CMake
# list cannot hold an empty argument: this one is written out.)
execute_process(COMMAND "${FORGE}" --headless --data-dir "" --seconds 1 WORKING_DIRECTORY "${DIR}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
expect_refused("--data-dir ''" "--data-dir needs a folder, not an empty name")
# So would an empty file name: no report written, or the build's own tables read instead.
foreach(option --report --tables --screenshot --catalog)
  execute_process(COMMAND "${FORGE}" --headless --data-dir "${DIR}" --seconds 1 ${option} ""
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  expect_refused("${option} ''" "${option} needs a file name, not an empty one")
endforeach()
# And an empty scene would play the game instead of showing a scene.
execute_process(COMMAND "${FORGE}" --headless --data-dir "${DIR}" --seconds 1 --scene ""
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
expect_refused("--scene ''" "--scene needs an address, not an empty one")

# A value forgotten before the next option would take that option for a folder or file name, made in the
# working folder, and the option itself would be lost.
foreach(option --data-dir --report --tables --screenshot --catalog --scene)
  set(what "a file name")
  if(option STREQUAL "--data-dir")
    set(what "a folder")
  elseif(option STREQUAL "--scene")
    set(what "an address")
  endif()
  execute_process(COMMAND "${FORGE}" --headless --data-dir "${DIR}" --seconds 1 ${option} --autoplay
                  WORKING_DIRECTORY "${DIR}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  expect_refused("${option} --autoplay" "${option} needs ${what}, not the option --autoplay")
endforeach()

# A run too long or a step too short to count its frames, a step longer than a frame may move the game, and a
# negative seed behind a blank (which would wrap round to a huge one). Each case: the arguments (| between
# them) and the start of the line.
set(cases
  "--seconds|1e300=--seconds needs a number of seconds from 0 to 31536000000"
  "--seconds|-1=--seconds needs a number of seconds from 0 to 31536000000"
  "--step-ms|1e-300=--step-ms needs a step in milliseconds from 0.1 to 333.3"
  "--step-ms|0.05=--step-ms needs a step in milliseconds from 0.1 to 333.3"
  "--step-ms|500=--step-ms needs a step in milliseconds from 0.1 to 333.3"
  "--seed| -5=--seed needs a whole number, not ' -5'")
foreach(case IN LISTS cases)
  string(FIND "${case}" "=" at)
  string(SUBSTRING "${case}" 0 ${at} args)
  math(EXPR after "${at} + 1")
  string(SUBSTRING "${case}" ${after} -1 expected)
  string(REPLACE "|" ";" args "${args}")
  execute_process(COMMAND "${FORGE}" --headless --data-dir "${DIR}" ${args}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  expect_refused("${args}" "${expected}")
endforeach()

# A report or a screenshot over one of the game's own files would replace it: the store's account, which has
# no backup, say, or a damaged file kept aside; named so, or by a link (outside the folder) to where one of
# them is not there yet. (The screenshot is refused before any window is asked for.)
set(links "${DIR}-links")
file(MAKE_DIRECTORY "${links}")
file(CREATE_LINK "${DIR}/Store/SimulatedAccount.txt" "${links}/report.json" SYMBOLIC)
foreach(report Store/SimulatedAccount.txt Save/SaveFile1.data.bak prefs.json Save/../prefs.json consent.json
               remote_config.json kit_game_analytics.jsonl kit_video_ad_revenue.jsonl analytics.jsonl.1
               kit_game_analytics.jsonl.1 prefs.json.unreadable-1767225600 consent.json.unreadable-1767225600-2
               ${links}/report.json)
  if(NOT IS_ABSOLUTE "${report}")
    set(report "${DIR}/${report}")
  endif()
  foreach(option --report --screenshot)
    set(headless --headless)
    if(option STREQUAL "--screenshot")
      set(headless "")
    endif()
    execute_process(COMMAND "${FORGE}" ${headless} --data-dir "${DIR}" --seconds 1 ${option} "${report}"
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    expect_refused("${option} ${report}" "${option} ${report} would be written over the game's own files in ${DIR}")
  endforeach()
endforeach()
file(REMOVE_RECURSE "${links}")

file(GLOB left "${DIR}/*")
if(left)
  message(FATAL_ERROR "a refused start wrote into its data folder: ${left}")
endif()
file(REMOVE_RECURSE "${DIR}")
