# The forge program under what a player's machine does to it: quit signals, a second game on the same data
# folder, an environment without a home folder, a closed standard error. Each run has a data folder of its own.
set(forge_process "${CMAKE_CURRENT_SOURCE_DIR}/ForgeProcess.sh")
foreach(signal TERM INT HUP)
  add_test(NAME forge_quit_on_sig${signal} COMMAND sh ${forge_process} $<TARGET_FILE:forge> signal ${signal})
endforeach()
add_test(NAME forge_quit_on_two_hangups_at_once COMMAND sh ${forge_process} $<TARGET_FILE:forge> hangups)
add_test(NAME forge_quit_with_output_unread COMMAND sh ${forge_process} $<TARGET_FILE:forge> closedpipe)
add_test(NAME forge_second_game_refused COMMAND sh ${forge_process} $<TARGET_FILE:forge> second)
add_test(NAME forge_no_home_refused COMMAND sh ${forge_process} $<TARGET_FILE:forge> nohome)
add_test(NAME forge_stderr_closed COMMAND sh ${forge_process} $<TARGET_FILE:forge> closedstderr)
add_test(NAME forge_help_onto_a_full_disk COMMAND sh ${forge_process} $<TARGET_FILE:forge> helpfull)
add_test(NAME forge_hangup_ignored_under_nohup COMMAND sh ${forge_process} $<TARGET_FILE:forge> nohup)
set_tests_properties(forge_quit_on_sigTERM forge_quit_on_sigINT forge_quit_on_sigHUP forge_quit_on_two_hangups_at_once
  forge_quit_with_output_unread
  forge_second_game_refused forge_no_home_refused forge_stderr_closed forge_help_onto_a_full_disk
  forge_hangup_ignored_under_nohup
  PROPERTIES TIMEOUT 180 PASS_REGULAR_EXPRESSION "^ok: " FAIL_REGULAR_EXPRESSION "FAIL: ")
# The script itself: a quit that fails is reported as such, with its reason.
add_test(NAME forge_process_script_names_a_failed_quit
  COMMAND sh ${forge_process} ${CMAKE_CURRENT_SOURCE_DIR}/QuitFailingForge.sh signal TERM)
set_tests_properties(forge_process_script_names_a_failed_quit
  PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION "^FAIL: the game exited with 1 after SIGTERM\n")
