# The sanitizer build (make asan): everything under AddressSanitizer and UBSan,
# stopping at the first report. Loadable modules stay plain: they load into
# other programs that carry no sanitizer runtime.
set(KORVANA_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer -g1)
set(not_a_module $<NOT:$<STREQUAL:$<TARGET_PROPERTY:TYPE>,MODULE_LIBRARY>>)
add_compile_options("$<${not_a_module}:${KORVANA_SANITIZER_FLAGS}>")
add_link_options("$<${not_a_module}:-fsanitize=address,undefined>")
# Instrumented tests run several times slower.
set(KORVANA_TEST_TIMEOUT 3600)
