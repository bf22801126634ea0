# The two commands a newcomer needs: `make run` and `make test`. Both install what is missing first.
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
EXAMPLE ?= examples/utf8-lexmora.tbl
PREFIX ?= /usr/local

.PHONY: deps configure build run test bench install package clean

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
