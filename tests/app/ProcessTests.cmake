# The runs above that name no data folder: one game holds a folder at a time, so each gets a default folder
# of its own rather than queueing for one under the tester's home.
foreach(run forge_headless_five_seconds forge_start_up forge_start_up_missing_table forge_autoplay_report)
  if(TEST ${run})
    set_property(TEST ${run} APPEND PROPERTY ENVIRONMENT_MODIFICATION
      "XDG_DATA_HOME=set:${CMAKE_CURRENT_BINARY_DIR}/data-homes/${run}")
  endif()
endforeach()
