# Build settings of the Pdf exporter: cairo's PDF surface, pango and cached glyphs for the text,
# and the plain content written alongside with its fonts subset by harfbuzz.
find_package(PkgConfig REQUIRED)
pkg_check_modules(VANTREL_PANGOCAIRO REQUIRED IMPORTED_TARGET pangocairo cairo-pdf harfbuzz-subset
                  libdeflate)
target_sources(vantrel_engine_local PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PdfGlyphRun.cpp
                                            ${CMAKE_CURRENT_LIST_DIR}/PdfOverlay.cpp
                                            ${CMAKE_CURRENT_LIST_DIR}/PdfCairoFile.cpp)
find_package(Threads REQUIRED)
target_link_libraries(vantrel_engine_local PRIVATE PkgConfig::VANTREL_PANGOCAIRO Threads::Threads)
