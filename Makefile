# The commands a newcomer needs: make play, make demo, make check.
BUILD     ?= build
SANBUILD  ?= build-sanitize
JOBS      ?= $(shell nproc 2>/dev/null || echo 2)
WERROR    := $(if $(CI),-DVESKA_WERROR=ON,)

.PHONY: deps build play demo check test sanitize fuzz fuzz-brief monkey bench clean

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
	ctest --test-dir $(SANBUILD) -j $(JOBS) --output-on-failure

# The fuzzers (settings file, script runner), when clang is there: briefly in
# check, long in fuzz.
FUZZ_SECONDS ?= 600
fuzz:
	@scripts/install-deps clang-14 libclang-rt-14-dev
	scripts/fuzz $(FUZZ_SECONDS)

fuzz-brief:
	@if command -v clang++-14 >/dev/null 2>&1 || command -v clang++ >/dev/null 2>&1; then \
	  scripts/fuzz 20; else echo "fuzz: no clang++, skipped (make fuzz installs it)"; fi

# A million random events against the whole game under the sanitizers.
MONKEY_EVENTS ?= 1000000
monkey: sanitize
	./$(SANBUILD)/tests/veska2-monkey --seed 1 --events $(MONKEY_EVENTS)

check: test sanitize fuzz-brief

bench:
	@scripts/install-deps libbenchmark-dev python3
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(WERROR) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)
	python3 bench/run.py $(BUILD)

clean:
	rm -rf $(BUILD) $(SANBUILD) build-fuzz
