# Build and start the engine, or build and pass every test.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
CLANG_BUILD ?= build-clang
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

.PHONY: run build wasm web build-sanitize build-clang test test-sanitize test-clang deps-clang match-sanitize match-sanitize-960 \
	test-windows test-all deps install clean

configure = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null

# The engine and every test.
build:
	$(configure)
	cmake --build $(BUILD) -j $(JOBS)

# The engine alone, started at the console.
run:
	$(configure)
	cmake --build $(BUILD) -j $(JOBS) --target tavol
	$(BUILD)/tavol

deps:
	bash scripts/install-deps.sh

# The WebAssembly build with emscripten: node build-wasm/tavol.mjs is the engine.
wasm:
	JOBS=$(JOBS) bash wasm/build.sh build-wasm

# The page to play the engine: build-web/, served on 127.0.0.1 (the address is printed).
web: wasm
	bash web/build.sh build-web
	node web/server.mjs build-web $(or $(PORT),8026)

# Every test, then the wine suite; the last line says what ran and what was skipped.
test: deps build
	@bash scripts/run-tests.sh $(BUILD) $(JOBS) --cross

# The Windows build under wine, when the cross compiler and wine are installed
# (scripts/install-windows-deps.sh installs them).
test-windows: build
	@bash scripts/test-windows.sh $(BUILD)/tavol; status=$$?; [ $$status -eq 0 ] || [ $$status -eq 77 ]

# The address and undefined-behaviour sanitizers, with the position consistency checks.
build-sanitize:
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVOL_SANITIZE=ON -DTAVOL_BENCH=ON >/dev/null
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)

test-sanitize: deps build-sanitize
	@bash scripts/run-tests.sh $(SANITIZE_BUILD) $(JOBS) -LE slow

# Six fast games of the sanitizer build against fairymax; any fault of the engine fails.
match-sanitize: deps build-sanitize
	bash scripts/sanitize-match.sh $(SANITIZE_BUILD)/tavol

# Two Chess960 games of the sanitizer build against stockfish.
match-sanitize-960: deps build-sanitize
	bash scripts/sanitize-match.sh $(SANITIZE_BUILD)/tavol 2 5+0.05 $(SANITIZE_BUILD)/match960 chess960

# clang++ warns where g++ does not: the same warnings, as errors, and the fast tests.
build-clang:
	cmake -S . -B $(CLANG_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ \
		-DCMAKE_CXX_FLAGS=-Werror >/dev/null
	cmake --build $(CLANG_BUILD) -j $(JOBS)

deps-clang:
	bash scripts/install-deps.sh clang

test-clang: deps deps-clang build-clang
	@bash scripts/run-tests.sh $(CLANG_BUILD) $(JOBS) -LE slow

test-all: test test-sanitize test-clang

# The engine as PREFIX/bin/tavol and the README in PREFIX/share/doc/tavol, below DESTDIR if set.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(CLANG_BUILD) build-mingw
