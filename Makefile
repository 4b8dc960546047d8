# Build and start the engine, or build and pass every test.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
JOBS ?= $(shell nproc)

.PHONY: run build test test-sanitize test-windows test-all deps clean

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/tavol

deps:
	bash scripts/install-deps.sh

test: deps build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) test-windows

# The Windows build under wine, when the cross compiler and wine are installed
# (scripts/install-windows-deps.sh installs them).
test-windows: build
	@if command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1 && [ -x /usr/lib/wine/wine64 ]; then \
		bash scripts/build-windows.sh >/dev/null && \
		python3 tests/windows/run_wine_tests.py build-mingw/tavol.exe $(BUILD)/tavol; \
	else \
		echo "test-windows: skipped (mingw-w64 or wine64 not installed)"; \
	fi

test-sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVOL_SANITIZE=ON -DTAVOL_BENCH=OFF >/dev/null
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && ctest --output-on-failure -j $(JOBS) -LE slow

test-all: test test-sanitize

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) build-mingw
