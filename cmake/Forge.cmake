# Shared build settings and helpers for the forge targets.

set(FORGE_WARNINGS -Wall -Wextra)
# Float results must be the same on every build: no fused multiply-add contraction, no fast-math.
set(FORGE_FLOAT_FLAGS -ffp-contract=off)

# forge_library(NAME <target> [DEPS <targets...>] [PUBLIC_DEPS <libs...>])
# Builds every .cpp below the calling folder into one static library. Classes register themselves from
# static initialisers, so forge libraries are always linked whole (see forge_link).
function(forge_library)
  cmake_parse_arguments(ARG "" "NAME" "DEPS;PUBLIC_DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  add_library(${ARG_NAME} STATIC ${sources})
  target_include_directories(${ARG_NAME} PUBLIC "${PROJECT_SOURCE_DIR}")
  forge_target_options(${ARG_NAME})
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
function(forge_link target scope)
  foreach(lib IN LISTS ARGN)
    target_link_libraries(${target} ${scope} "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
  endforeach()
endfunction()

# forge_test(NAME <name> SOURCES_DIR <dir> DEPS <forge libraries...> [LIBS <other libs>])
# One GoogleTest executable per tested folder, registered with CTest under the folder's name.
function(forge_test)
  cmake_parse_arguments(ARG "" "NAME" "DEPS;LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_executable(${ARG_NAME} ${sources})
  forge_target_options(${ARG_NAME})
  target_include_directories(${ARG_NAME} PRIVATE "${PROJECT_SOURCE_DIR}")
  forge_link(${ARG_NAME} PRIVATE ${ARG_DEPS})
  target_link_libraries(${ARG_NAME} PRIVATE forge_test_common GTest::gtest GTest::gmock ${ARG_LIBS})
  add_test(NAME ${ARG_NAME} COMMAND ${ARG_NAME} --gtest_brief=1)
  set_tests_properties(${ARG_NAME} PROPERTIES
    WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
    ENVIRONMENT "FORGE_SOURCE_DIR=${PROJECT_SOURCE_DIR};FORGE_BINARY_DIR=${PROJECT_BINARY_DIR}")
endfunction()
