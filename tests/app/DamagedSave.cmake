# Runs forge over a data folder of its own whose save file is damaged, as a player's machine would.
#   - With a good backup: the game plays on from it and exits 0; standard error has the one warning that says
#     what was kept aside, and the damaged file is kept whole.
#   - With the backup damaged too: the start-up stops with exit 2 and one error line that names both files,
#     both stay as they were, and nothing else is written.
#   - With a damaged preferences file: the game plays on without it and exits 0, with one warning; with one
#     behind a link to a folder that is not there, it plays on and says so, at the exit too, as the game.
#   - With a preferences file the game may not read (a loop of links; no permission): exit 2 and one line; the
#     file stays.
#   - With a store account that cannot be read: exit 2 and one line; the account stays as it was.
#   - With a save file the game may not read (a loop of links; no permission): exit 2 and one line, and the
#     save and its backup stay as they were, nothing kept aside. The same for a save folder it cannot look
#     into: no new game is written there. The permission case runs as the unprivileged
#     user "nobody" when the tests run as root, who reads whatever the permissions say, where that user can
#     reach the program and the folder.
#   -DFORGE=<program> -DDIR=<a folder of the test's own>
file(REMOVE_RECURSE "${DIR}")
set(save "${DIR}/Save/SaveFile1.data")
set(as_player "")

function(run_forge)
  execute_process(COMMAND ${as_player} "${FORGE}" --headless --seconds 3 --data-dir "${DIR}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("exit: ${rc}\nstdout:\n${out}\nstderr:\n${err}")
  string(REGEX MATCHALL "\n" breaks "${err}")
  list(LENGTH breaks lines)
  set(rc "${rc}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
  set(lines "${lines}" PARENT_SCOPE)
endfunction()

# Two clean runs: a save and its backup.
foreach(i 1 2)
  run_forge()
  if(NOT rc EQUAL 0 OR NOT lines EQUAL 0)
    message(FATAL_ERROR "clean run ${i} failed")
  endif()
endforeach()
if(NOT EXISTS "${save}.bak")
  message(FATAL_ERROR "no backup after two runs")
endif()

file(WRITE "${save}" "damaged")
run_forge()
if(NOT rc EQUAL 0 OR NOT lines EQUAL 1 OR NOT err MATCHES
   "^forge: warning: the save file Save/SaveFile1.data cannot be read \\([^\n]*\\); loaded its backup and kept the damaged file as Save/SaveFile1.data.unreadable-[0-9]+\n$")
  message(FATAL_ERROR "a damaged save with a good backup must play on with one warning")
endif()
file(GLOB kept "${DIR}/Save/SaveFile1.data.unreadable-*")
list(LENGTH kept count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one kept file, found: ${kept}")
endif()
file(READ "${kept}" keptText)
if(NOT keptText STREQUAL "damaged")
  message(FATAL_ERROR "the kept file is not the damaged one")
endif()

file(WRITE "${save}" "damaged")
file(WRITE "${save}.bak" "damaged too")
# Nor is anything written beside them: not the preferences, which the kit sets on its way up.
file(REMOVE "${DIR}/prefs.json")
run_forge()
if(NOT rc EQUAL 2 OR NOT lines EQUAL 1 OR NOT err MATCHES
   "^forge: error: [^\n]*the save file Save/SaveFile1.data cannot be read \\([^\n]*\\), and its backup Save/SaveFile1.data.bak cannot be read either \\([^\n]*\\); both are left as they are\n$")
  message(FATAL_ERROR "with both files damaged the start-up must stop with one error line")
endif()
file(READ "${save}" mainText)
file(READ "${save}.bak" backupText)
if(NOT mainText STREQUAL "damaged" OR NOT backupText STREQUAL "damaged too")
  message(FATAL_ERROR "the damaged files were changed")
endif()
if(EXISTS "${DIR}/prefs.json")
  message(FATAL_ERROR "a start that stopped on the damaged files wrote the preferences")
endif()

# A damaged preferences file: the game plays on without it, with one warning that says where it was kept.
file(REMOVE "${save}" "${save}.bak")
file(WRITE "${DIR}/prefs.json" "{not json")
run_forge()
if(NOT rc EQUAL 0 OR NOT lines EQUAL 1 OR NOT err MATCHES
   "^forge: warning: the preferences file prefs.json cannot be read \\([^\n]*\\); started without it and kept it as prefs.json.unreadable-[0-9]+\n$")
  message(FATAL_ERROR "a damaged preferences file must play on with one warning")
endif()

# Preferences behind a link into a folder that is not there (a drive not mounted): the game plays, and what
# it says of the saves that fail, the last one at its exit included, reads as its every other line.
file(REMOVE "${DIR}/prefs.json")
file(CREATE_LINK "${DIR}/not-mounted/prefs.json" "${DIR}/prefs.json" SYMBOLIC)
run_forge()
string(REGEX REPLACE "\n$" "" errLines "${err}")
string(REPLACE "\n" ";" errLines "${errLines}")
foreach(line IN LISTS errLines)
  if(NOT line MATCHES "^forge: ")
    message(FATAL_ERROR "a line of standard error is not the game's: ${line}")
  endif()
endforeach()
if(NOT rc EQUAL 0 OR NOT err MATCHES "\nforge: error: the preferences could not be saved: [^\n]*not-mounted[^\n]*\n$")
  message(FATAL_ERROR "preferences that cannot be saved must play on and say so at the exit")
endif()
file(REMOVE "${DIR}/prefs.json")

# A store account that cannot be read (here: larger than any file the game reads): one error line, exit 2,
# no crash, and the account left as it was.
set(account "${DIR}/Store/SimulatedAccount.txt")
file(MAKE_DIRECTORY "${DIR}/Store")
file(WRITE "${account}" "")
execute_process(COMMAND truncate -s 65M "${account}")
run_forge()
file(SIZE "${account}" accountSize)
if(NOT rc EQUAL 2 OR NOT lines EQUAL 1 OR NOT accountSize EQUAL 68157440 OR NOT err MATCHES
   "^forge: the store's account cannot be read: [^\n]*SimulatedAccount.txt[^\n]*\n$")
  message(FATAL_ERROR "an unreadable store account must stop the start with one line")
endif()
# A save file the game may not read is no damaged file: the game does not start from the older backup (its
# next write would put that progress over the newer), keeps nothing aside and changes neither file. The file
# is kept from the game by a loop of links (which stops root too) and, where the game runs as an unprivileged
# user, by its permissions.
set(ways "loop")
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT uid STREQUAL "0")
  list(APPEND ways "permission")
else()
  find_program(setpriv setpriv)
  set(nobody "${setpriv}" --reuid=65534 --regid=65534 --clear-groups)
  file(REMOVE_RECURSE "${DIR}")
  file(MAKE_DIRECTORY "${DIR}")
  execute_process(COMMAND chown 65534:65534 "${DIR}")
  # A tree under a folder only root may enter (a checkout in /root) is out of the unprivileged user's reach.
  if(setpriv)
    execute_process(COMMAND ${nobody} sh -c "test -x \"$0\" && test -w \"$1\"" "${FORGE}" "${DIR}"
      RESULT_VARIABLE reach)
  endif()
  if(setpriv AND reach EQUAL 0)
    list(APPEND ways "permission")
  else()
    message("no unprivileged run: the user nobody cannot run ${FORGE} over ${DIR}")
  endif()
endif()
# An empty data folder for a case: a case of permissions, run by root, plays as nobody in a folder of its
# own, since root reads whatever it likes.
macro(fresh_folder_for way)
  file(REMOVE_RECURSE "${DIR}")
  set(as_player "")
  if("${way}" STREQUAL "permission" AND uid STREQUAL "0")
    file(MAKE_DIRECTORY "${DIR}")
    execute_process(COMMAND chown 65534:65534 "${DIR}")
    set(as_player ${nobody})
  endif()
endmacro()

foreach(way IN LISTS ways)
  fresh_folder_for("${way}")
  foreach(i 1 2)
    run_forge()
    if(NOT rc EQUAL 0 OR NOT lines EQUAL 0)
      message(FATAL_ERROR "clean run ${i} as the player failed (${way})")
    endif()
  endforeach()
  file(READ "${save}" mainBefore HEX)
  file(READ "${save}.bak" backupBefore HEX)
  if(way STREQUAL "loop")
    file(RENAME "${save}" "${DIR}/Save/real")
    file(CREATE_LINK "SaveFile1.data" "${save}" SYMBOLIC)
    set(why "Too many levels of symbolic links")
  else()
    execute_process(COMMAND chmod 000 "${save}")
    set(why "Permission denied")
  endif()
  run_forge()
  if(NOT rc EQUAL 2 OR NOT lines EQUAL 1 OR NOT err MATCHES
     "^forge: error: [^\n]*the save file Save/SaveFile1.data cannot be read \\([^\n]*${why}\\), though it may be whole; the game does not start from its backup, and both are left as they are\n$")
    message(FATAL_ERROR "a save the game may not read must stop the start with one error line (${way})")
  endif()
  if(way STREQUAL "loop")
    file(READ_SYMLINK "${save}" link)
    file(READ "${DIR}/Save/real" mainAfter HEX)
    if(NOT link STREQUAL "SaveFile1.data")
      message(FATAL_ERROR "the looping link was changed: ${link}")
    endif()
  else()
    execute_process(COMMAND chmod 644 "${save}")
    file(READ "${save}" mainAfter HEX)
  endif()
  file(READ "${save}.bak" backupAfter HEX)
  file(GLOB kept "${DIR}/Save/*.unreadable-*")
  if(NOT mainAfter STREQUAL mainBefore OR NOT backupAfter STREQUAL backupBefore OR kept)
    message(FATAL_ERROR "the save or its backup was changed, or something was kept aside (${way}): ${kept}")
  endif()
endforeach()

# A save folder the game cannot look into (a loop of links; no permission to search it) hides the save it holds:
# the start stops with one line that names the folder and why, and no new game is written over the save.
foreach(way IN LISTS ways)
  fresh_folder_for("${way}")
  run_forge()
  if(NOT rc EQUAL 0 OR NOT lines EQUAL 0)
    message(FATAL_ERROR "a clean run as the player failed (${way})")
  endif()
  file(READ "${save}" mainBefore HEX)
  if(way STREQUAL "loop")
    file(RENAME "${DIR}/Save" "${DIR}/Save.real")
    file(CREATE_LINK "Save" "${DIR}/Save" SYMBOLIC)
    set(why "Too many levels of symbolic links")
  else()
    execute_process(COMMAND chmod 600 "${DIR}/Save")
    set(why "Permission denied")
  endif()
  run_forge()
  if(NOT rc EQUAL 2 OR NOT lines EQUAL 1 OR NOT err MATCHES
     "^forge: error: [^\n]*the save folder Save cannot be looked into \\([^\n]*${why}\\), so a save in it cannot be seen; the game does not start a new one over it, and leaves the folder as it is\n$")
    message(FATAL_ERROR "a save folder the game cannot look into must stop the start with one error line (${way})")
  endif()
  if(way STREQUAL "loop")
    file(REMOVE "${DIR}/Save")
    file(RENAME "${DIR}/Save.real" "${DIR}/Save")
  else()
    execute_process(COMMAND chmod 755 "${DIR}/Save")
  endif()
  file(READ "${save}" mainAfter HEX)
  file(GLOB entries RELATIVE "${DIR}/Save" "${DIR}/Save/*")
  if(NOT mainAfter STREQUAL mainBefore OR NOT entries STREQUAL "SaveFile1.data;SaveFile1.data.bak")
    message(FATAL_ERROR "the save folder was changed (${way}): ${entries}")
  endif()
endforeach()

# A preferences file the game may not read (its permissions) or reach (a loop of links) may hold the player's
# settings whole: exit 2 and one line, and the file is neither kept aside nor replaced by defaults.
foreach(way IN LISTS ways)
  fresh_folder_for("${way}")
  run_forge()
  file(WRITE "${DIR}/prefs.real" "{\"music\": {\"int\": 0}}\n")
  if(way STREQUAL "loop")
    file(CREATE_LINK "prefs.json" "${DIR}/prefs.json" SYMBOLIC)
    set(why "Too many levels of symbolic links")
  else()
    file(RENAME "${DIR}/prefs.real" "${DIR}/prefs.json")
    execute_process(COMMAND chmod 000 "${DIR}/prefs.json")
    set(why "Permission denied")
  endif()
  run_forge()
  if(way STREQUAL "loop")
    file(READ_SYMLINK "${DIR}/prefs.json" link)
    file(REMOVE "${DIR}/prefs.json")
    file(RENAME "${DIR}/prefs.real" "${DIR}/prefs.json")
  else()
    set(link "prefs.json")
    execute_process(COMMAND chmod 644 "${DIR}/prefs.json")
  endif()
  file(READ "${DIR}/prefs.json" prefsAfter)
  file(GLOB kept "${DIR}/prefs.json.*")
  if(NOT rc EQUAL 2 OR NOT lines EQUAL 1 OR NOT err MATCHES
     "^forge: the preferences file prefs.json cannot be read \\([^\n]*${why}\\), though it may be whole; the game does not start, and leaves it as it is\n$"
     OR NOT link STREQUAL "prefs.json" OR NOT prefsAfter STREQUAL "{\"music\": {\"int\": 0}}\n" OR kept)
    message(FATAL_ERROR "a preferences file the game may not read must stop the start and stay as it is (${way}): ${kept}")
  endif()
endforeach()
set(as_player "")
file(REMOVE_RECURSE "${DIR}")
