# Front door for the build. Every target runs CMake presets (CMakePresets.json).
#
# `make test` is exactly what CI runs (.ci/run): the two programs in the
# release build (gcc, the build `make run` uses), then the whole suite, unit
# tests and end-to-end scripts, in the sanitizer build (clang, ASan + UBSan),
# then every fuzz target of that same build for FUZZ_SECONDS each.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 30
export FUZZ_SECONDS

.PHONY: all deps build programs debug asan run test test-release test-asan bench fuzz fuzz-corpus \
        format tidy clean

all: build

deps:
	./scripts/install-deps.sh

build:
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

# Only planix and vorda (and the data files beside them) in build/.
programs:
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS) --target planix vorda

debug:
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS)

asan:
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)

run: deps build
	./build/planix

test-release: build
	cd build && ctest --output-on-failure -j $(JOBS) --timeout 300

test-asan: asan
	cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS) --timeout 600

test: programs test-asan
	./scripts/run-fuzzers.sh build-asan

bench: build
	@for b in build/bench/*; do [ -x "$$b" ] && echo "== $$b" && "$$b" --benchmark_min_time=0.2 || true; done

fuzz: asan
	./scripts/run-fuzzers.sh build-asan

# Fuzzes each target for 3 minutes and adds what reaches new code to
# fuzz/corpus/<target>/ (commit the result).
fuzz-corpus: asan
	FUZZ_SECONDS=$${FUZZ_CORPUS_SECONDS:-180} ./scripts/run-fuzzers.sh --merge build-asan

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

tidy: build
	git ls-files 'src/*.cpp' | xargs clang-tidy -p build --quiet

clean:
	rm -rf build build-debug build-asan build-fuzz
