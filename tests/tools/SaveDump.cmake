# Runs savedump as a developer would:
#   - a saved game as JSON: the save's slot and its saved components, each with its class name; with
#     --canonical each number keeps its BSON type;
#   - a save cut short, a file that is not there, and one larger than the game reads of a save: one line on
#     standard error that names the file, nothing on standard output, exit 1.
#   -DSAVEDUMP=<program> -DSAVE=<a saved game> -DDIR=<a folder of the test's own>
file(REMOVE_RECURSE "${DIR}")
file(MAKE_DIRECTORY "${DIR}")

function(dump)
  execute_process(COMMAND "${SAVEDUMP}" ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX MATCHALL "\n" breaks "${err}")
  list(LENGTH breaks lines)
  set(rc "${rc}" PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
  set(lines "${lines}" PARENT_SCOPE)
endfunction()

dump("${SAVE}")
if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
  message(FATAL_ERROR "the save did not dump (exit ${rc}): ${err}")
endif()
string(JSON members LENGTH "${out}")
string(JSON slot GET "${out}" saveIndex)
string(JSON entries LENGTH "${out}" saveEntityHashset)
string(JSON first GET "${out}" saveEntityHashset 0 _t)
if(NOT members EQUAL 3 OR NOT slot EQUAL 1 OR entries LESS 8 OR NOT first STREQUAL "AdComponent")
  message(FATAL_ERROR "the dump is not the save: ${members} members, slot ${slot}, ${entries} entries, first ${first}")
endif()
set(money "")
math(EXPR last "${entries} - 1")
foreach(i RANGE ${last})
  string(JSON class GET "${out}" saveEntityHashset ${i} _t)
  if(class STREQUAL "PlayerInfoComponent")
    string(JSON money GET "${out}" saveEntityHashset ${i} money)
  endif()
endforeach()
if(NOT money MATCHES "^[0-9]+(\\.[0-9]+)?$")
  message(FATAL_ERROR "the player's money is not a plain number in the dump: '${money}'")
endif()

dump(--canonical "${SAVE}")
string(JSON slot GET "${out}" saveIndex "$numberInt")
string(JSON id GET "${out}" _id "$numberLong")
if(NOT rc EQUAL 0 OR NOT slot STREQUAL "1" OR NOT id MATCHES "^[0-9]+$")
  message(FATAL_ERROR "--canonical did not keep the numbers' types (exit ${rc})")
endif()

# The first hundred bytes of the save: the document announces more than the file holds.
execute_process(COMMAND head -c 100 "${SAVE}" OUTPUT_FILE "${DIR}/cut.data")
foreach(file "${DIR}/cut.data" "${DIR}/missing.data")
  dump("${file}")
  string(FIND "${err}" "savedump: " at)
  string(FIND "${err}" "${file}" named)
  if(NOT rc EQUAL 1 OR NOT lines EQUAL 1 OR NOT at EQUAL 0 OR named LESS 0 OR NOT out STREQUAL "")
    message(FATAL_ERROR "${file} must give one line that names it and exit 1 (exit ${rc}): ${err}")
  endif()
endforeach()

# One byte more than the game reads of a save (sparse, so it takes no room): refused with the bound, not read on
# into memory as a pipe or /dev/zero would be.
file(WRITE "${DIR}/huge.data" "")
execute_process(COMMAND truncate -s 67108865 "${DIR}/huge.data")
dump("${DIR}/huge.data")
if(NOT rc EQUAL 1 OR NOT lines EQUAL 1 OR NOT out STREQUAL "" OR NOT err STREQUAL
   "savedump: ${DIR}/huge.data: more than the 64 MiB the game reads of a save\n")
  message(FATAL_ERROR "a file past the bound must give one line that says so and exit 1 (exit ${rc}): ${err}")
endif()
file(REMOVE_RECURSE "${DIR}")
