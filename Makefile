# Marbelo: the few commands a player, a level designer and CI need.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60

.PHONY: deps build game run test check package asan clang fuzz bench clean

deps:
	./scripts/install-deps

# The presets of CMakePresets.json; BUILD_DIR moves the release tree elsewhere.
$(BUILD_DIR)/CMakeCache.txt:
	cmake --preset release -B $(BUILD_DIR)

build: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The game alone (with its loopback module), without the tests and the benchmarks: what a
# player's first `make run` waits for.
game: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS) --target marbelo

run: game
	$(BUILD_DIR)/marbelo

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

check: game
	$(BUILD_DIR)/marbelo check

# The Debian package (CPack, cmake/install.cmake): $(BUILD_DIR)/marbelo_VERSION_ARCH.deb.
package: build
	cd $(BUILD_DIR) && cpack -G DEB

# The game and its tests under AddressSanitizer and UndefinedBehaviorSanitizer (no benchmarks).
asan: deps
	cmake --preset asan
	cmake --build build-asan -j $(JOBS) --target marbelo marbelo_tests
	cd build-asan && ctest --output-on-failure -j $(JOBS)

# The same build and tests with clang: the game compiles with both compilers.
clang: deps
	cmake --preset clang
	cmake --build build-clang -j $(JOBS)
	cd build-clang && ctest --output-on-failure -j $(JOBS)

# Every fuzz target of fuzz/ for FUZZ_SECONDS each; a finding fails the run.
fuzz: deps
	cmake --preset fuzz
	cmake --build build-fuzz --target marbelo_fuzz -j $(JOBS)
	./fuzz/run build-fuzz $(FUZZ_SECONDS)

bench: build
	$(BUILD_DIR)/marbelo_bench

clean:
	rm -rf $(BUILD_DIR) build-asan build-clang build-fuzz
