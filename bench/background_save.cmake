# Saving a one-hour stereo document in the background under a Qt event loop.
add_executable(bench_background_save ${CMAKE_CURRENT_LIST_DIR}/background_save.cpp)
target_include_directories(bench_background_save PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(bench_background_save PRIVATE velm Qt6::Core PkgConfig::SNDFILE)
