# Shared build settings and helpers for the forge targets.

set(FORGE_WARNINGS -Wall -Wextra)
# In a batch every source but the first is an included file to the compiler, and GCC warns about a type of a
# header that holds one from an anonymous namespace; in a source file that is what anonymous namespaces are for.
if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND FORGE_WARNINGS -Wno-subobject-linkage)
endif()
# Float results must be the same on every build: no fused multiply-add contraction, no fast-math.
set(FORGE_FLOAT_FLAGS -ffp-contract=off)

# forge_folder_rank(<out> <source dir>): the place in FORGE_FOLDERS of the folder that holds `dir` (the
# longest listed folder that is `dir` or a parent of it), or -1 outside every listed folder (tests, bench).
function(forge_folder_rank out dir)
  file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${dir}")
  set(best -1)
  set(best_length -1)
  set(index 0)
  foreach(folder IN LISTS FORGE_FOLDERS)
    string(LENGTH "${folder}" length)
    if((rel STREQUAL folder OR rel MATCHES "^${folder}/") AND length GREATER best_length)
      set(best ${index})
      set(best_length ${length})
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
  set(${out} ${best} PARENT_SCOPE)
endfunction()

# forge_library(NAME <target> [DEPS <targets...>] [PUBLIC_DEPS <libs...>] [EXCLUDE <regexes...>])
# Builds every .cpp below the calling folder into one static library, leaving out the folders below it that
# are libraries of their own (shops/model under shops). Classes register themselves from static
# initialisers, so forge libraries are always linked whole (see forge_link).
function(forge_library)
  cmake_parse_arguments(ARG "" "NAME" "DEPS;PUBLIC_DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  file(RELATIVE_PATH here "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  foreach(folder IN LISTS FORGE_FOLDERS)
    if(folder MATCHES "^${here}/")
      list(FILTER sources EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/${folder}/")
    endif()
  endforeach()
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  add_library(${ARG_NAME} STATIC ${sources})
  target_include_directories(${ARG_NAME} PUBLIC "${PROJECT_SOURCE_DIR}")
  forge_target_options(${ARG_NAME})
  set_property(GLOBAL APPEND PROPERTY FORGE_LIBRARIES ${ARG_NAME})
  if(ARG_DEPS)
    forge_link(${ARG_NAME} PUBLIC ${ARG_DEPS})
  endif()
  if(ARG_PUBLIC_DEPS)
    target_link_libraries(${ARG_NAME} PUBLIC ${ARG_PUBLIC_DEPS})
  endif()
endfunction()

function(forge_target_options target)
  target_compile_options(${target} PRIVATE ${FORGE_WARNINGS} ${FORGE_FLOAT_FLAGS})
endfunction()

# forge_link(<target> <PUBLIC|PRIVATE> <forge libraries...>)
# Links forge libraries whole so that no self-registering object file is dropped by the linker.
# Every link of a forge library must go through here: CMake refuses one library linked both whole and not.
# A library may only use its own folder and those before it: a link to a later folder (or to a library not made
# yet) stops the configuration. Tests, benchmarks and fuzz targets stand outside the folders and may link
# anything.
function(forge_link target scope)
  get_target_property(target_dir ${target} SOURCE_DIR)
  forge_folder_rank(target_rank "${target_dir}")
  foreach(lib IN LISTS ARGN)
    if(NOT TARGET ${lib})
      message(FATAL_ERROR "${target} links ${lib}, which is no library yet: a library may only use the folders before its own")
    endif()
    get_target_property(lib_dir ${lib} SOURCE_DIR)
    forge_folder_rank(lib_rank "${lib_dir}")
    if(target_rank GREATER_EQUAL 0 AND lib_rank GREATER target_rank)
      file(RELATIVE_PATH target_rel "${PROJECT_SOURCE_DIR}" "${target_dir}")
      file(RELATIVE_PATH lib_rel "${PROJECT_SOURCE_DIR}" "${lib_dir}")
      message(FATAL_ERROR "${target} (${target_rel}/) links ${lib} (${lib_rel}/), a later folder: a library may only use its own folder and those before it")
    endif()
    target_link_libraries(${target} ${scope} "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
  endforeach()
endfunction()

# forge_test(NAME <name> DEPS <forge libraries...> [LIBS <other libs>] [SHARDS <n>])
# One GoogleTest executable per tested folder, registered with CTest under the folder's name. With SHARDS, its
# tests are split among n CTest entries <name>_1 .. <name>_n (GoogleTest's sharding: every n-th test), which
# CTest runs side by side: for a folder of long whole-game runs, which would otherwise hold the whole run up.
function(forge_test)
  cmake_parse_arguments(ARG "" "NAME;SHARDS" "DEPS;LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_executable(${ARG_NAME} ${sources})
  forge_target_options(${ARG_NAME})
  target_include_directories(${ARG_NAME} PRIVATE "${PROJECT_SOURCE_DIR}")
  forge_link(${ARG_NAME} PRIVATE ${ARG_DEPS})
  target_link_libraries(${ARG_NAME} PRIVATE forge_test_common GTest::gtest GTest::gmock ${ARG_LIBS})
  set(environment "FORGE_SOURCE_DIR=${PROJECT_SOURCE_DIR};FORGE_BINARY_DIR=${PROJECT_BINARY_DIR}")
  if(NOT ARG_SHARDS OR ARG_SHARDS LESS 2)
    add_test(NAME ${ARG_NAME} COMMAND ${ARG_NAME} --gtest_brief=1)
    set_tests_properties(${ARG_NAME} PROPERTIES
      WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
      ENVIRONMENT "${environment}")
    return()
  endif()
  foreach(shard RANGE 1 ${ARG_SHARDS})
    math(EXPR index "${shard} - 1")
    add_test(NAME ${ARG_NAME}_${shard} COMMAND ${ARG_NAME} --gtest_brief=1)
    set_tests_properties(${ARG_NAME}_${shard} PROPERTIES
      WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
      ENVIRONMENT "${environment};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}")
  endforeach()
endfunction()

# forge_uses_tables(<program>): the program reads this build's table files when it runs, so they are built
# before it is linked. Not before its sources compile: a target-level dependency on forge_tables would hold
# every compile of the program (and of whatever links it) back until tablegen has been built and has run.
function(forge_uses_tables target)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${PROJECT_BINARY_DIR}/tools/tablegen/tables.stamp")
endfunction()

