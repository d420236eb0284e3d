# SPDX-License-Identifier: GPL-3.0-or-later
# The two commands: `make run` and `make test`. Each installs what is
# missing, configures and builds first: `make run` only what building and
# running need, `make test` the test tools as well. `make lint` checks the
# layout and runs clang-tidy; `make test-orca` hears the window through the
# Orca screen reader; `make check-calc` has LibreOffice Calc read what the
# window copies. Under CI=true, compiler warnings are errors.

BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
GENERATOR = $$(command -v ninja >/dev/null 2>&1 && echo -G Ninja)
WERROR = $(if $(filter true,$(CI)),-DSTUNDENWANDLER_WERROR=ON)

.PHONY: all deps test-deps configure build run test test-orca check-calc lint test-sanitize fuzz bench install package clean

all: build

# What configuring, building and running need.
deps:
	@sh tools/install-deps.sh build

# What the tests need on top. After deps, so that two installs never run at
# once under make -j.
test-deps: deps
	@sh tools/install-deps.sh test

$(BUILD_DIR)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD_DIR) $(GENERATOR) $(WERROR)

configure: deps $(BUILD_DIR)/CMakeCache.txt

build: configure
	cmake --build $(BUILD_DIR) --parallel $(JOBS)

run: build
	$(BUILD_DIR)/app/stundenwandler

test: test-deps build
	cd $(BUILD_DIR) && ctest --output-on-failure --timeout 600 --parallel $(JOBS)

# The window as the Orca screen reader speaks it; apart from `make test`,
# which needs no screen reader. Without recommends, Orca gets no speech
# module and logs what it would say.
test-orca: configure
	@sh tools/install-deps.sh test orca
	cmake --build $(BUILD_DIR) --parallel $(JOBS) --target stundenwandler
	/usr/bin/python3 -B tests/e2e/test_orca.py $(BUILD_DIR)/app/stundenwandler

# The window's copied texts (rows, both totals) read by headless LibreOffice
# Calc in German and in English: times and numbers, never text, with the
# values the window shows. Apart from `make test`, which needs no office suite.
check-calc: configure
	@sh tools/install-deps.sh test libreoffice-calc-nogui
	cmake --build $(BUILD_DIR) --parallel $(JOBS) --target stundenwandler
	/usr/bin/python3 -B tests/e2e/check_calc.py $(BUILD_DIR)/app/stundenwandler

# The sources laid out by .clang-format and clean under .clang-tidy; the
# build provides the compile commands and the generated headers.
lint: build
	@sh tools/install-deps.sh build clang-format clang-tidy
	sh tools/check-format.sh
	sh tools/check-tidy.sh $(BUILD_DIR)

# The whole suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: test-deps
	cmake -S . -B $(SANITIZE_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DSTUNDENWANDLER_SANITIZE=ON
	cmake --build $(SANITIZE_DIR) --parallel $(JOBS)
	cd $(SANITIZE_DIR) && ctest --output-on-failure --timeout 900 --parallel $(JOBS)

fuzz:
	@sh tools/install-deps.sh build clang libclang-rt-dev
	sh tools/run-fuzzers.sh

# Start-up, keystroke, key to paint and memory against plain Qt floors,
# measured on the test desktop; asserts nothing.
bench:
	@sh tools/install-deps.sh test libxcb-damage0-dev libxcb-xtest0-dev valgrind
	cmake -S . -B build-bench $(GENERATOR) -DSTUNDENWANDLER_BENCH=ON -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
	cmake --build build-bench --parallel $(JOBS)
	sh tools/bench.sh build-bench

install: build
	cmake --install $(BUILD_DIR)

# CPack reads the program's type with file(1) and its library dependencies
# with dpkg-shlibdeps (dpkg-dev, in the build set).
package: build
	@sh tools/install-deps.sh build file
	cd $(BUILD_DIR) && cpack -G DEB

# Every folder that a target above makes: the builds of `make bench` and of
# tools/run-fuzzers.sh (`make fuzz`) too.
clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) build-bench build-fuzz
