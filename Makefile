# The commands of the README. Each one installs what is missing first.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
BENCH_DIR ?= build-bench
FUZZ_DIR ?= build-fuzz
SCALAR_DIR ?= build-scalar
WINDOWS_DIR ?= build-windows
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60

.PHONY: all deps build test test-scalar run package test-windows bench fuzz test-sanitize format clean

all: build

deps:
	@bash scripts/install-deps

$(BUILD_DIR)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release

build: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The library's tests and fuzz replays on the portable scanning code, built
# by Clang with warnings as errors (the other builds use GCC).
test-scalar: deps
	CC=clang CXX=clang++ cmake -S . -B $(SCALAR_DIR) -DCMAKE_BUILD_TYPE=Release -DVANTORY_SIMD=OFF -DVANTORY_BUILD_VIEWER=OFF -DVANTORY_WERROR=ON
	cmake --build $(SCALAR_DIR) -j $(JOBS)
	cd $(SCALAR_DIR) && ctest --output-on-failure -j $(JOBS)

run: build
	./$(BUILD_DIR)/src/viewer/vantory

# The Debian package vantory_VERSION_amd64.deb, in the build folder.
package: build
	cd $(BUILD_DIR) && cpack -G DEB

# The library, the platform layer and their tests, cross-compiled with
# MinGW-w64 and run under Wine.
test-windows:
	@bash scripts/install-deps windows
	cmake -S . -B $(WINDOWS_DIR) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release -DVANTORY_BUILD_VIEWER=OFF
	cmake --build $(WINDOWS_DIR) -j $(JOBS)
	bash scripts/run-windows-tests $(WINDOWS_DIR)

test-sanitize: deps
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTORY_SANITIZE=ON -DVANTORY_BUILD_BENCH=OFF
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && QT_QPA_PLATFORM=offscreen \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:check_initialization_order=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
	  ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DVANTORY_BUILD_BENCH=ON -DVANTORY_BUILD_TESTS=OFF -DVANTORY_BUILD_VIEWER=ON
	cmake --build $(BENCH_DIR) -j $(JOBS)
	bash scripts/run-bench $(BENCH_DIR)

fuzz: deps
	CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTORY_BUILD_FUZZ=ON -DVANTORY_BUILD_TESTS=OFF -DVANTORY_BUILD_VIEWER=OFF -DVANTORY_BUILD_BENCH=OFF
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_all
	bash scripts/run-fuzz $(FUZZ_DIR) $(FUZZ_SECONDS)

format:
	find src tests bench fuzz tools -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(BENCH_DIR) $(FUZZ_DIR) $(SCALAR_DIR) $(WINDOWS_DIR)
