# Checked builds. KAP_SANITIZE instruments the whole project (not Qt, MariaDB or
# libarchive, which come prebuilt) with AddressSanitizer and UndefinedBehaviorSanitizer;
# scripts/test --sanitize uses it in a folder of its own. KAP_FUZZ builds the fuzz
# targets of fuzz/ (libFuzzer: clang only), with the project's code instrumented for
# coverage as well.
option(KAP_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(KAP_FUZZ "Build the libFuzzer targets of fuzz/ (clang only)" OFF)

set(KAP_SANITIZE_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer
                       -fno-sanitize-recover=undefined)
if(KAP_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(WARNING "KAP_FUZZ needs clang (CXX=clang++): libFuzzer is part of clang; no fuzz targets")
  set(KAP_FUZZ OFF)
endif()
if(KAP_FUZZ)
  add_compile_options(${KAP_SANITIZE_FLAGS} -fsanitize=fuzzer-no-link)
  add_link_options(${KAP_SANITIZE_FLAGS})
elseif(KAP_SANITIZE)
  # -O1: instrumented code at -O2 takes GCC several times as long to build, for little
  # speed in tests that wait on servers and disks.
  add_compile_options(${KAP_SANITIZE_FLAGS} -O1)
  add_link_options(${KAP_SANITIZE_FLAGS})
endif()
