# Build settings of the Xls exporter: libgsf writes the OLE2 container, the BIFF8
# records are our own.
find_package(PkgConfig REQUIRED)
pkg_check_modules(GSF REQUIRED IMPORTED_TARGET libgsf-1)
target_sources(vantrel_engine_local PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BiffBuffer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OleWorkbookStream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpillFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/XlsColumnWidths.cpp
  ${CMAKE_CURRENT_LIST_DIR}/XlsSheetCells.cpp
  ${CMAKE_CURRENT_LIST_DIR}/XlsSheetNames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/XlsStringTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/XlsText.cpp)
target_link_libraries(vantrel_engine_local PRIVATE PkgConfig::GSF)
