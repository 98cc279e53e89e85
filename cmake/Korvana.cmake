# Helpers shared by every folder's CMakeLists.txt.

# Our own code builds without warnings; -Werror keeps it so (system headers are -isystem).
option(KORVANA_WERROR "Treat compiler warnings in the project's own code as errors" ON)

# korvana_warnings(<target>): the warning flags of every target built from our sources.
function(korvana_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(KORVANA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Qt headers compiled once per library with enough units.
set(KORVANA_PCH_CORE <QtCore/QString> <QtCore/QStringList> <QtCore/QList> <QtCore/QHash>
    <QtCore/QMap> <QtCore/QVariant> <QtCore/QDateTime> <QtCore/QObject> <QtCore/QFile> <QtCore/QDir>)
set(KORVANA_PCH_WIDGETS ${KORVANA_PCH_CORE} <QtWidgets/QWidget> <QtWidgets/QDialog>
    <QtWidgets/QLabel> <QtWidgets/QPushButton> <QtWidgets/QLayout> <QtGui/QPainter>)
# The test programs share one, built with test_support (tests/support/CMakeLists.txt).
set(KORVANA_PCH_TESTS ${KORVANA_PCH_WIDGETS} <gtest/gtest.h> <support/QtPrinters.h>)

# korvana_library(<target> SOURCES ... [DEPS ...] [WIDGETS])
# A static library of one folder under src/; includes are rooted at src/.
function(korvana_library target)
  cmake_parse_arguments(A "WIDGETS" "" "SOURCES;DEPS" ${ARGN})
  add_library(${target} STATIC ${A_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/src)
  target_link_libraries(${target} PUBLIC ${A_DEPS})
  korvana_warnings(${target})
  # A precompiled header costs about as much as parsing its headers in eight units.
  list(LENGTH A_SOURCES unit_count)
  if(unit_count GREATER_EQUAL 8)
    if(A_WIDGETS)
      target_precompile_headers(${target} PRIVATE ${KORVANA_PCH_WIDGETS})
    else()
      target_precompile_headers(${target} PRIVATE ${KORVANA_PCH_CORE})
    endif()
  endif()
endfunction()

# korvana_program_module(<target> SOURCES ... DEPS ...)
# A module the program opens from its own folder on first use. It needs
# nothing of the program (every symbol resolved at link time) and shows only
# its entry; it is instrumented with the program under the sanitizers.
function(korvana_program_module target)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${target} MODULE ${A_SOURCES})
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    KORVANA_PROGRAM_MODULE ON)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PRIVATE ${A_DEPS})
  target_link_options(${target} PRIVATE -Wl,--no-undefined)
  korvana_warnings(${target})
endfunction()

# The program's loadable modules; the program opens them from its own folder.
set(KORVANA_PROGRAM_MODULES korvana_sqlite korvana_charts korvana_odbc korvana_print)

# korvana_modules_beside(<executable>): a copy of each program module beside
# the executable, renewed whenever the module is rebuilt.
function(korvana_modules_beside target)
  get_target_property(folder ${target} RUNTIME_OUTPUT_DIRECTORY)
  if(NOT folder)
    get_target_property(folder ${target} BINARY_DIR)
  endif()
  set(copies)
  foreach(module IN LISTS KORVANA_PROGRAM_MODULES)
    set(copy ${folder}/${module}${CMAKE_SHARED_MODULE_SUFFIX})
    add_custom_command(OUTPUT ${copy}
      COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${module}> ${copy}
      DEPENDS ${module}
      COMMENT "Placing ${module} beside ${target}")
    list(APPEND copies ${copy})
  endforeach()
  add_custom_target(${target}_modules DEPENDS ${copies})
  add_dependencies(${target} ${target}_modules)
endfunction()

# Seconds one test executable may run.
set(KORVANA_TEST_TIMEOUT 600)

# korvana_zone_tests(<target> <name suffix> <environment> <timeout>)
# Date-times are wall-clock values: the same program runs under a zone with
# daylight saving (a spring-forward gap at 02:00) and under one without.
function(korvana_zone_tests target suffix environment timeout)
  foreach(zone IN ITEMS "America/New_York" "Europe/Istanbul")
    string(REGEX REPLACE "[^A-Za-z]" "_" zone_suffix "${zone}")
    add_test(NAME ${target}${suffix}_${zone_suffix} COMMAND ${target})
    set_tests_properties(${target}${suffix}_${zone_suffix} PROPERTIES
      ENVIRONMENT "${environment};TZ=${zone}" TIMEOUT ${timeout})
  endforeach()
endfunction()

# korvana_test(<target> SOURCES ... [DEPS ...])
# One GoogleTest executable per library, registered with CTest; runs offscreen.
# A program on the data module (DEPS test_data_module) defines its own
# testsupport::prepareTestState(); the others start their tests without a reset.
function(korvana_test target)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${A_SOURCES})
  # The tests make their own printers (PDF output); the program's printers come from its module.
  target_link_libraries(${target} PRIVATE test_support ${A_DEPS} Qt6::PrintSupport)
  if(NOT test_data_module IN_LIST A_DEPS)
    target_link_libraries(${target} PRIVATE test_no_program_state)
  endif()
  korvana_warnings(${target})
  target_precompile_headers(${target} REUSE_FROM test_support)
  korvana_zone_tests(${target} "" "QT_QPA_PLATFORM=offscreen;KORVANA_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    ${KORVANA_TEST_TIMEOUT})
endfunction()

# Seconds one benchmark's smoke run may take.
set(KORVANA_BENCH_SMOKE_TIMEOUT 60)

# korvana_benchmark(<target> SOURCES ... [DEPS ...])
# One Google Benchmark executable; CTest runs it as a smoke run under both
# zones (small fixtures, one iteration each, every ratio printed, no timing
# judged) so that none breaks unseen.
function(korvana_benchmark target)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${A_SOURCES})
  target_link_libraries(${target} PRIVATE bench_support ${A_DEPS})
  korvana_warnings(${target})
  korvana_zone_tests(${target} "_smoke" "QT_QPA_PLATFORM=offscreen;KORVANA_BENCH_SMOKE=1"
    ${KORVANA_BENCH_SMOKE_TIMEOUT})
endfunction()
