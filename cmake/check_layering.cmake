# The layering the build relies on, checked over the sources (ctest "layering"):
# - an engine file (src/... outside "ui" folders and the module's entry) includes no window header;
# - a library's internal headers (src/<lib>/internal/) are included by that library's own files only.
# Usage: cmake -DROOT=<source dir> -P check_layering.cmake
file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/src/*.cpp ${ROOT}/src/*.h ${ROOT}/tests/*.cpp ${ROOT}/tests/*.h
     ${ROOT}/app/*.cpp ${ROOT}/app/*.h ${ROOT}/bench/*.cpp ${ROOT}/bench/*.h)
set(faults "")
foreach(file IN LISTS files)
  file(STRINGS ${ROOT}/${file} lines REGEX "^#include \"")
  set(engine FALSE)
  if(file MATCHES "^src/[^/]+/" AND NOT file MATCHES "/ui/" AND NOT file MATCHES "^src/entry/")
    set(engine TRUE)
  endif()
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
    if(engine AND header MATCHES "(^|/)ui/")
      string(APPEND faults "\n  ${file}: an engine includes the window header ${header}")
    endif()
    if(header MATCHES "^(.+)/internal/[^/]+$")
      set(owner ${CMAKE_MATCH_1})
      if(NOT file MATCHES "^src/${owner}/(internal/)?[^/]+$")
        string(APPEND faults "\n  ${file}: includes ${header}, internal to src/${owner}")
      endif()
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "Layering broken:${faults}")
endif()
