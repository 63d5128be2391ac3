# Marbelo: the few commands a player, a level designer and CI need.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: deps build run test check asan bench clean

deps:
	./scripts/install-deps

# The presets of CMakePresets.json; BUILD_DIR moves the release tree elsewhere.
$(BUILD_DIR)/CMakeCache.txt:
	cmake --preset release -B $(BUILD_DIR)

build: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/marbelo

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

check: build
	$(BUILD_DIR)/marbelo check

# The game and its tests under AddressSanitizer and UndefinedBehaviorSanitizer (no benchmarks).
asan: deps
	cmake --preset asan
	cmake --build build-asan -j $(JOBS) --target marbelo marbelo_tests
	cd build-asan && ctest --output-on-failure -j $(JOBS)

bench: build
	for b in $(BUILD_DIR)/bench_*; do $$b; done

clean:
	rm -rf $(BUILD_DIR) build-asan
