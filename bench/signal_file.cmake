# Reading and saving speed of the signal library's file part.  The internal
# reader interface is hidden in the shared library, so this links the static
# archive of the same objects.
find_package(benchmark REQUIRED)
add_executable(bench_signal_file ${CMAKE_CURRENT_LIST_DIR}/signal_file_read.cpp)
target_link_libraries(bench_signal_file PRIVATE velmsignal_internal benchmark::benchmark)
