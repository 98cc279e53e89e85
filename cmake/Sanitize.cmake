# The sanitizer build (make asan): everything under AddressSanitizer and UBSan,
# stopping at the first report. Loadable modules stay plain: they load into
# other programs that carry no sanitizer runtime; a module only our programs
# load (target property KORVANA_PROGRAM_MODULE) is instrumented like them.
set(KORVANA_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer -g1)
set(a_module $<STREQUAL:$<TARGET_PROPERTY:TYPE>,MODULE_LIBRARY>)
set(instrumented $<OR:$<NOT:${a_module}>,$<BOOL:$<TARGET_PROPERTY:KORVANA_PROGRAM_MODULE>>>)
add_compile_options("$<${instrumented}:${KORVANA_SANITIZER_FLAGS}>")
add_link_options("$<${instrumented}:-fsanitize=address,undefined>")
# Instrumented tests run several times slower.
set(KORVANA_TEST_TIMEOUT 3600)
