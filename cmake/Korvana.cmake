# Helpers shared by every folder's CMakeLists.txt.

# Qt headers compiled once per target.
set(KORVANA_PCH_CORE <QtCore/QString> <QtCore/QStringList> <QtCore/QList> <QtCore/QHash>
    <QtCore/QMap> <QtCore/QVariant> <QtCore/QDateTime> <QtCore/QObject> <QtCore/QFile> <QtCore/QDir>)
set(KORVANA_PCH_WIDGETS ${KORVANA_PCH_CORE} <QtWidgets/QWidget> <QtWidgets/QDialog>
    <QtWidgets/QLabel> <QtWidgets/QPushButton> <QtWidgets/QLayout> <QtGui/QPainter>)

# korvana_library(<target> SOURCES ... [DEPS ...] [WIDGETS])
# A static library of one folder under src/; includes are rooted at src/.
function(korvana_library target)
  cmake_parse_arguments(A "WIDGETS" "" "SOURCES;DEPS" ${ARGN})
  add_library(${target} STATIC ${A_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/src)
  target_link_libraries(${target} PUBLIC ${A_DEPS})
  target_compile_definitions(${target} PUBLIC KORVANA_VERSION="${PROJECT_VERSION}")
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(A_WIDGETS)
    target_precompile_headers(${target} PRIVATE ${KORVANA_PCH_WIDGETS})
  else()
    target_precompile_headers(${target} PRIVATE ${KORVANA_PCH_CORE})
  endif()
endfunction()

# Seconds one test executable may run.
set(KORVANA_TEST_TIMEOUT 600)

# korvana_test(<target> SOURCES ... [DEPS ...])
# One GoogleTest executable per library, registered with CTest; runs offscreen.
function(korvana_test target)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${A_SOURCES})
  target_link_libraries(${target} PRIVATE test_support ${A_DEPS})
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  target_precompile_headers(${target} PRIVATE ${KORVANA_PCH_WIDGETS} <gtest/gtest.h>
    <support/QtPrinters.h>)
  add_test(NAME ${target} COMMAND ${target})
  set_tests_properties(${target} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KORVANA_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    TIMEOUT ${KORVANA_TEST_TIMEOUT})
endfunction()

# korvana_benchmark(<target> SOURCES ... [DEPS ...])
function(korvana_benchmark target)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${A_SOURCES})
  target_link_libraries(${target} PRIVATE benchmark::benchmark ${A_DEPS})
endfunction()
