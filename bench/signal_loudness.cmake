add_executable(bench_signal_loudness ${CMAKE_CURRENT_LIST_DIR}/signal_loudness.cpp)
target_link_libraries(bench_signal_loudness PRIVATE velmsignal benchmark::benchmark PkgConfig::SNDFILE
  PkgConfig::EBUR128)
