# kq_engine_library(NAME <subsystem> DEPENDS <libs...>)
# An engine library: every .cpp in the calling directory (sub-folders "ui" excluded),
# linking QtCore, QtGui and QtSql only. Headers are included as "subsystem/file.h".
function(kq_engine_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Sql ${ARG_DEPENDS})
  set_property(GLOBAL APPEND PROPERTY KQ_ENGINE_LIBS ${name})
endfunction()

# kq_ui_library(NAME DEPENDS <libs...>): the windows of one subsystem, from its "ui" folder.
function(kq_ui_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.h)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC Qt6::Widgets Qt6::PrintSupport ${ARG_DEPENDS})
  set_property(GLOBAL APPEND PROPERTY KQ_UI_LIBS ${name})
endfunction()

# kq_test(NAME SOURCES... LIBS ...): one GoogleTest executable, registered with ctest.
function(kq_test name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main ${ARG_LIBS} kq_testsupport)
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# kq_test_directory(LIBS ...): one test executable per *_test.cpp in the calling directory.
function(kq_test_directory)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  get_filename_component(dir ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  foreach(file ${tests})
    get_filename_component(stem ${file} NAME_WE)
    kq_test(${dir}_${stem} ${file} LIBS ${ARG_LIBS})
  endforeach()
endfunction()
