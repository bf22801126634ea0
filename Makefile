# The two commands a newcomer needs: `make run` and `make test`. Both install what is missing first.
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
EXAMPLE ?= examples/utf8-lexmora.tbl
PREFIX ?= /usr/local

.PHONY: deps configure build run test test-sanitized bench install package clean

deps:
	@bash scripts/install-deps

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD)

run: build
	bash scripts/run-editor $(BUILD) $(EXAMPLE)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure

# Every test again, built with AddressSanitizer and UndefinedBehaviorSanitizer (leaks included):
# a read past a buffer or a dangling view that the plain build survives by luck fails here.
SANITIZED_BUILD ?= build-sanitized
test-sanitized: deps
	cmake -S . -B $(SANITIZED_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTABRIX_SANITIZE=ON -DTABRIX_BENCH=OFF
	cmake --build $(SANITIZED_BUILD)
	cd $(SANITIZED_BUILD) && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan-suppressions \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure --timeout 900

bench: build
	bash bench/run-all $(BUILD)

# `make install PREFIX=~/.local` for one user; the default needs root.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package in $(BUILD), its dependencies found from the libraries the programs link.
package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD)
