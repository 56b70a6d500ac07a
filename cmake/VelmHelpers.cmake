# Adds a folder when it holds a CMakeLists.txt, so subsystems can land one at a time.
macro(velm_optional_subdirectory dir)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endmacro()

# velm_add_gtest(NAME SOURCES a.cpp b.cpp LIBS x y [QT])
# One GoogleTest executable registered with CTest; tests that draw run with the
# offscreen Qt platform and see only the fonts the set-up script installs.
function(velm_add_gtest name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/tests/support)
  target_compile_definitions(${name} PRIVATE
    VELM_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    VELM_TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set(env "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
  if(ARG_QT)
    list(APPEND env "QT_QPA_PLATFORM=offscreen" "FONTCONFIG_FILE=${PROJECT_SOURCE_DIR}/tests/fonts.conf")
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
endfunction()
