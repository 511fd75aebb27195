# plakora_add_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2)
# One GoogleTest executable; every test in it is a CTest test, run headless.
enable_testing()
find_package(GTest REQUIRED)
include(GoogleTest)

function(plakora_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    PLAKORA_TESTDATA="${PROJECT_SOURCE_DIR}/../shared/testdata"
    PLAKORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    PLAKORA_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
