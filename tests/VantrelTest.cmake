# SPDX-License-Identifier: GPL-3.0-or-later
# vantrel_add_test(NAME <name> SOURCES <files...> LIBS <targets...> [APP_CONTEXT])
# Builds one GoogleTest executable and registers its cases with CTest. Every
# test runs on the offscreen platform with HOME and the XDG folders pointed at
# a private temporary folder and a session bus that is not there, so no test
# touches the real user's files or keyring.
# APP_CONTEXT gives the run one application context (documents need it).
# FULL_LEAK_STACKS: in the sanitizer build, leaks are traced through every
# frame, also those of system libraries built without frame pointers, so
# that tests/lsan.supp can name the library function that lost the memory.
# It makes every allocation slow, so only tests that need it ask for it.
function(vantrel_add_test)
  cmake_parse_arguments(T "APP_CONTEXT;FULL_LEAK_STACKS" "NAME" "SOURCES;LIBS" ${ARGN})
  set(sanitizer_environment)
  if(VANTREL_SANITIZE AND T_FULL_LEAK_STACKS)
    set(sanitizer_environment ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::fast_unwind_on_malloc=0")
  endif()
  if(T_APP_CONTEXT)
    list(APPEND T_SOURCES ${CMAKE_SOURCE_DIR}/tests/support/appcontext.cpp)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE vantrel_test_support ${T_LIBS} GTest::gtest GTest::gmock)
  # Test binaries live in tests/; libinkseal.so lies in bin/.
  set_target_properties(${T_NAME} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    INSTALL_RPATH "$ORIGIN/../bin")
  target_compile_definitions(${T_NAME} PRIVATE
    VANTREL_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    VANTREL_BIN_DIR="${VANTREL_BIN_DIR}"
    VANTREL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  set(home ${CMAKE_BINARY_DIR}/test-home/${T_NAME})
  gtest_discover_tests(${T_NAME}
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      ENVIRONMENT_MODIFICATION "QT_QPA_PLATFORM=set:offscreen"
      ENVIRONMENT_MODIFICATION "HOME=set:${home}"
      ENVIRONMENT_MODIFICATION "XDG_CONFIG_HOME=set:${home}/.config"
      ENVIRONMENT_MODIFICATION "XDG_DOCUMENTS_DIR=set:${home}/Documents"
      ENVIRONMENT_MODIFICATION "XDG_DATA_HOME=set:${home}/.local/share"
      ENVIRONMENT_MODIFICATION "XDG_CACHE_HOME=set:${home}/.cache"
      ENVIRONMENT_MODIFICATION "XDG_RUNTIME_DIR=set:${home}/run"
      # No test reaches the user's session bus, and so the user's keyring.
      ENVIRONMENT_MODIFICATION "DBUS_SESSION_BUS_ADDRESS=set:unix:path=${home}/no-session-bus"
      ${sanitizer_environment})
endfunction()
