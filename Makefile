# make run: install what is missing, build, start the program.
# make test: install what is missing, build, run every test offscreen.
# make bench: build, run every benchmark, then print their ratios and goals as one table.
# make clang: the same build and tests with clang++ (own build folder).
# make fuzz: build the fuzz targets with clang (own build folder), run each FUZZ_SECONDS.
# make asan: build everything under AddressSanitizer and UBSan (own build folder), run every test.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

CLANG_DIR ?= build-clang
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60

ASAN_DIR ?= build-asan
# Stop at the first report; leaks are checked at exit, with the suppressions of
# one-time allocations in the system's libraries. Allocation stacks are unwound
# fully: the system's libraries keep no frame pointers, and a suppression
# matches only a frame the stack reaches.
ASAN_ENV = ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:check_initialization_order=1 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp:print_suppressions=0:fast_unwind_on_malloc=0

.PHONY: all deps configure build run test bench clang fuzz asan clean

all: build

deps:
	@tools/install-deps

configure: deps
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then \
	  cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null; \
	fi

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@$(BUILD_DIR)/src/app/pardune

test: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest -j $(JOBS) --output-on-failure

# Only the benchmark programs (files), not CMake's folders of the same prefix;
# one that fails is named after the table, and fails the target.
bench: build
	@rm -f $(BUILD_DIR)/bench-ratios.tsv
	@failed=""; \
	for b in $(BUILD_DIR)/bench/bench_*; do \
	  [ -f $$b ] && [ -x $$b ] || continue; \
	  KORVANA_BENCH_RATIOS=$(abspath $(BUILD_DIR))/bench-ratios.tsv $$b || failed="$$failed $${b##*/}"; \
	done; \
	tools/bench-table $(BUILD_DIR)/bench-ratios.tsv; \
	if [ -n "$$failed" ]; then echo "failed:$$failed"; exit 1; fi

clang:
	@tools/install-deps --fuzz
	@if [ ! -f $(CLANG_DIR)/build.ninja ]; then \
	  CC=clang CXX=clang++ cmake -S . -B $(CLANG_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null; \
	fi
	@cmake --build $(CLANG_DIR) -j $(JOBS)
	@cd $(CLANG_DIR) && QT_QPA_PLATFORM=offscreen ctest -j $(JOBS) --output-on-failure

fuzz:
	@tools/install-deps --fuzz
	@if [ ! -f $(FUZZ_DIR)/build.ninja ]; then \
	  CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DKORVANA_FUZZ=ON >/dev/null; \
	fi
	@cmake --build $(FUZZ_DIR) -j $(JOBS)
	@tools/run-fuzzers $(FUZZ_DIR) $(FUZZ_SECONDS)

asan: deps
	@if [ ! -f $(ASAN_DIR)/build.ninja ]; then \
	  cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANA_SANITIZE=ON >/dev/null; \
	fi
	@cmake --build $(ASAN_DIR) -j $(JOBS)
	@cd $(ASAN_DIR) && $(ASAN_ENV) QT_QPA_PLATFORM=offscreen ctest -j $(JOBS) --output-on-failure

clean:
	@rm -rf $(BUILD_DIR) $(CLANG_DIR) $(FUZZ_DIR) $(ASAN_DIR)
