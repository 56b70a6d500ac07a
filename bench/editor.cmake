# The editor's window on a one-hour stereo file: opening, frame times, stalls.
if(TARGET velm_editor_parts)
  find_package(Qt6 COMPONENTS Test)
  if(Qt6Test_FOUND)
    add_executable(bench_editor ${CMAKE_CURRENT_LIST_DIR}/editor_frames.cpp)
    target_include_directories(bench_editor PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(bench_editor PRIVATE velm_editor_parts Qt6::Test PkgConfig::SNDFILE)
  endif()
endif()
