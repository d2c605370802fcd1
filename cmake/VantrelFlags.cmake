# Warnings and hardening shared by every target of the project.
add_library(vantrel_flags INTERFACE)
target_compile_options(vantrel_flags INTERFACE -Wall -Wextra -Wpedantic)

if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  target_compile_definitions(vantrel_flags INTERFACE _FORTIFY_SOURCE=2)
endif()
target_compile_options(vantrel_flags INTERFACE -fstack-protector-strong)
if(NOT WIN32)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  target_link_options(vantrel_flags INTERFACE -Wl,-z,relro -Wl,-z,now)
endif()

# vantrel_library(NAME SOURCES... [DEPS ...]) makes one static library per folder.
function(vantrel_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE vantrel_flags)
endfunction()
