# The two commands of the README, and the named slow checks.
#   make play   build everything (content included) and start the game
#   make test   build everything and run every test, then the unit tests again under ASan+UBSan
#   make install [PREFIX=…]  install the game, its tools, archives, desktop entry, icons and manual page
#   make package             a Debian package in build/package/
#   make tsan   the threaded tests under ThreadSanitizer
#   make bench  every benchmark, Release
#   make record-allocations  record the menus session's allocations again for the allocator benchmark
#   make fuzz   every fuzz target for FUZZ_SECONDS each
#   make fuzz-NAME  the one fuzz target NAME for FUZZ_SECONDS (e.g. make fuzz-archive-fuzzer FUZZ_SECONDS=600)

BUILD       ?= build
ASAN_BUILD  ?= build-asan
TSAN_BUILD  ?= build-tsan
FUZZ_BUILD  ?= build-fuzz
JOBS        ?= $(shell nproc)
FUZZ_SECONDS ?= 60
CMAKE_FLAGS ?=

PREFIX      ?= /usr/local

.PHONY: all deps build play test test-release test-asan tsan bench record-allocations fuzz clean format install package

all: build

deps:
	@tools/deps/ensure-packages.sh

$(BUILD)/build.ninja: CMakeLists.txt
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

play: build
	cd $(BUILD)/bin && ./velmora

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

package: build
	cd $(BUILD) && cpack -G DEB

test: test-release test-asan

# The benchmarks are built too (not run), so that a change to what they call cannot leave them broken.
test-release: build
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -LE 'slow|sanitizer-only'

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVZ_SANITIZE=address -DVZ_CONTENT=OFF $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target unit-tests
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -L unit

tsan: deps
	cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVZ_SANITIZE=thread -DVZ_CONTENT=OFF $(CMAKE_FLAGS)
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target unit-tests
	ctest --test-dir $(TSAN_BUILD) --output-on-failure -j $(JOBS) -L threads

bench: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	tools/bench/run-all.sh $(BUILD)

record-allocations: build
	tools/bench/record-allocations.sh $(BUILD)

FUZZ_CONFIGURE = CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVZ_FUZZ=ON -DVZ_CONTENT=OFF $(CMAKE_FLAGS)

fuzz: deps
	$(FUZZ_CONFIGURE)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	tools/fuzz/run-all.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

fuzz-%: deps
	$(FUZZ_CONFIGURE)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $*
	FUZZ_TARGETS=$* tools/fuzz/run-all.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD)
