# Redo of a cut on documents of six minutes and of one hour.
find_package(benchmark REQUIRED)
add_executable(bench_edit_redo ${CMAKE_CURRENT_LIST_DIR}/edit_redo.cpp)
target_include_directories(bench_edit_redo PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(bench_edit_redo PRIVATE velm benchmark::benchmark PkgConfig::SNDFILE)
