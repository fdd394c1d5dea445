# Front door for the build. Every target runs CMake presets (CMakePresets.json).
JOBS ?= $(shell nproc)

.PHONY: all deps build debug asan run test test-release test-asan bench fuzz format tidy clean

all: build

deps:
	./scripts/install-deps.sh

build:
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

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
	cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS) --timeout 600

test: test-release test-asan
	./scripts/run-fuzzers.sh

bench: build
	@for b in build/bench/*; do [ -x "$$b" ] && echo "== $$b" && "$$b" --benchmark_min_time=0.2 || true; done

fuzz:
	./scripts/run-fuzzers.sh

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

tidy: build
	git ls-files 'src/*.cpp' | xargs clang-tidy -p build --quiet

clean:
	rm -rf build build-debug build-asan build-fuzz
