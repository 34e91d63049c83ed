# The commands a newcomer needs: make play, make demo, make check.
BUILD     ?= build
SANBUILD  ?= build-sanitize
JOBS      ?= $(shell nproc 2>/dev/null || echo 2)
WERROR    := $(if $(CI),-DVESKA_WERROR=ON,)

.PHONY: deps build play demo check test sanitize bench clean

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(WERROR) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

play: build
	./$(BUILD)/VESKA2

demo: build
	./$(BUILD)/TIRMOL

test: build
	ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure

sanitize: deps
	cmake -S . -B $(SANBUILD) -DCMAKE_BUILD_TYPE=Debug -DVESKA_SANITIZE=ON $(WERROR) >/dev/null
	cmake --build $(SANBUILD) -j $(JOBS)
	ctest --test-dir $(SANBUILD) -j $(JOBS) --output-on-failure -LE window

check: test sanitize

bench:
	@scripts/install-deps libbenchmark-dev python3
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(WERROR) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)
	python3 bench/run.py $(BUILD)

clean:
	rm -rf $(BUILD) $(SANBUILD)
