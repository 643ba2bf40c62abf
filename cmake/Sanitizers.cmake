# SPDX-License-Identifier: GPL-3.0-or-later
# Compiler flags of the two robustness builds.
#
# VANTREL_SANITIZE: AddressSanitizer and UndefinedBehaviorSanitizer on every
# target; a report ends the process (no recovery), so a test that trips one
# fails. scripts/test.sh --sanitize runs the whole suite this way.
#
# VANTREL_FUZZ: libFuzzer instrumentation (plus the same sanitizers) on every
# library; the targets in fuzz/ link the libFuzzer driver.
set(VANTREL_SANITIZER_FLAGS
  -fsanitize=address,undefined
  -fno-sanitize-recover=all
  -fno-omit-frame-pointer)

if(VANTREL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VANTREL_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  list(APPEND VANTREL_SANITIZER_FLAGS -fsanitize=fuzzer-no-link)
endif()

if(VANTREL_SANITIZE OR VANTREL_FUZZ)
  add_compile_options(${VANTREL_SANITIZER_FLAGS})
  add_link_options(-fsanitize=address,undefined)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND NOT VANTREL_FUZZ)
    # One sanitizer runtime for the executables and libinkseal.so alike.
    add_link_options(-shared-libasan)
  endif()
endif()
