# The two commands: `make run` and `make test`. Each installs what is
# missing, configures and builds first.

BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure build run test clean

all: build

deps:
	@sh tools/install-deps.sh

$(BUILD_DIR)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD_DIR) $$(command -v ninja >/dev/null 2>&1 && echo -G Ninja)

configure: deps $(BUILD_DIR)/CMakeCache.txt

build: configure
	cmake --build $(BUILD_DIR) --parallel $(JOBS)

run: build
	$(BUILD_DIR)/app/stundenwandler

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure --timeout 600 --parallel $(JOBS)

clean:
	rm -rf $(BUILD_DIR)
