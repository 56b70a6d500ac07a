list(APPEND VELMSIGNAL_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/audiofx.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gainfade.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fx_path.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fx_script.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fx_stage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fx_fmtconv.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lane_resampler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fx_gain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fx_fade.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fx_quantizer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fx_loudness.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fx_lv2.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fx_stretch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lv2_catalog.cpp)
