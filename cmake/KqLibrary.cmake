# Headers nearly every file includes, parsed once into a precompiled header that every target
# of a kind (engines, windows, tests) shares: header parsing was most of a clean build's time.
set(KQ_PCH_ENGINE <QString> <QStringList> <QVariant> <QHash> <QDate> <QFile> <QSqlDatabase> <QSqlQuery>
    <QSqlError> <algorithm> <functional> <map> <memory> <optional> <vector>)
set(KQ_PCH_WINDOWS <QApplication> <QComboBox> <QDialog> <QHBoxLayout> <QLabel> <QLineEdit> <QPushButton>
    <QTimer> <QToolButton> <QVBoxLayout>)
add_compile_options(-Winvalid-pch)

function(kq_pch_owner name)
  cmake_parse_arguments(ARG "" "" "LIBS;HEADERS" ${ARGN})
  add_library(${name} STATIC ${PROJECT_SOURCE_DIR}/cmake/pch_owner.cpp)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
endfunction()
kq_pch_owner(kq_pch_engine LIBS Qt6::Core Qt6::Gui Qt6::Sql HEADERS ${KQ_PCH_ENGINE})
kq_pch_owner(kq_pch_windows LIBS Qt6::Widgets Qt6::PrintSupport Qt6::Sql HEADERS ${KQ_PCH_ENGINE} ${KQ_PCH_WINDOWS})

# kq_engine_library(NAME <subsystem> DEPENDS <libs...>)
# An engine library: every .cpp in the calling directory (sub-folders "ui" excluded),
# linking QtCore, QtGui and QtSql only. Headers are included as "subsystem/file.h"; those in
# an "internal" sub-folder are the library's own, included by its .cpp files only.
function(kq_engine_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/internal/*.h)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Sql ${ARG_DEPENDS})
  target_precompile_headers(${name} REUSE_FROM kq_pch_engine)
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 12)
  set_property(GLOBAL APPEND PROPERTY KQ_ENGINE_LIBS ${name})
endfunction()

# kq_ui_library(NAME DEPENDS <libs...>): the windows of one subsystem, from its "ui" folder.
function(kq_ui_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.h)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC Qt6::Widgets Qt6::PrintSupport ${ARG_DEPENDS})
  # Windows wait on the user and call the engines for the work: -O1 serves them as well as -O2
  # and compiles in two thirds of the time.
  target_compile_options(${name} PRIVATE -O1)
  target_precompile_headers(${name} REUSE_FROM kq_pch_windows)
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 12)
  set_property(GLOBAL APPEND PROPERTY KQ_UI_LIBS ${name})
endfunction()

# kq_test_directory(LIBS ... [WINDOWS]): one GoogleTest program of every *_test.cpp in the
# calling directory, named after it, registered with ctest case by case. WINDOWS: the tests
# open windows (offscreen) and may write screenshots.
function(kq_test_directory)
  cmake_parse_arguments(ARG "WINDOWS" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  get_filename_component(dir ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(name ${dir}_tests)
  add_executable(${name} ${tests})
  # Every test program links the same Qt modules, so that all share one precompiled header.
  # The tests' own code is not optimised: it runs once, and optimising it costs build time.
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main ${ARG_LIBS} kq_testsupport
                                        Qt6::Widgets Qt6::PrintSupport Qt6::Sql Qt6::Test)
  target_compile_options(${name} PRIVATE -O0)
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  target_precompile_headers(${name} REUSE_FROM kq_pch_tests)
  if(ARG_WINDOWS)
    target_compile_definitions(${name} PRIVATE KQ_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
  endif()
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  set(KQ_TEST_TARGET ${name} PARENT_SCOPE)
endfunction()

# kq_test_runs_host(): the calling directory's tests run the built host program (which loads
# the built module) as a child process.
function(kq_test_runs_host target)
  target_compile_definitions(${target} PRIVATE KQ_KQTYBB_PATH="$<TARGET_FILE:kqtybb>"
                                               KQ_MODULE_PATH="$<TARGET_FILE:KqHbbb>")
  add_dependencies(${target} kqtybb KqHbbb)
endfunction()
