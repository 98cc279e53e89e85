# The fuzz build: clang, every library under AddressSanitizer, UBSan and the
# fuzzer's coverage; only the platform folders whose parsers are fuzzed.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "KORVANA_FUZZ needs clang: configure with CXX=clang++")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                    -fno-omit-frame-pointer -g)
add_link_options(-fsanitize=address,undefined)
set(KORVANA_SOURCE_DIRS platform/stop platform/dynload platform/text platform/ini platform/ui platform/db
    platform/archive platform/xlsx platform/grid platform/report platform/net platform/soap)
