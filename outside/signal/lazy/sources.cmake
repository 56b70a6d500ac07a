# Forwarders to the libraries only some features need, opened on first use.
set(VELMSIGNAL_LAZY_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/lazy_avcodec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lazy_fftw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lazy_lilv.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lazy_rubberband.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lazy_soxr.cpp)
list(APPEND VELMSIGNAL_SOURCES ${VELMSIGNAL_LAZY_SOURCES})
