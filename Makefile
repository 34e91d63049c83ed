# The commands a newcomer needs: make play, make demo, make check.
BUILD     ?= build
SANBUILD  ?= build-sanitize
JOBS      ?= $(shell nproc 2>/dev/null || echo 2)
WERROR    := $(if $(CI),-DVESKA_WERROR=ON,)

.PHONY: deps build configure play demo check test sanitize fuzz fuzz-brief monkey bench install deb web web-play clean
PREFIX    ?= /usr/local

deps:
	@scripts/install-deps

build: configure
	cmake --build $(BUILD) -j $(JOBS)

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DVESKA_BENCH_LOG=OFF $(WERROR) >/dev/null

# play and demo build only the program they start.
play: configure
	cmake --build $(BUILD) -j $(JOBS) --target VESKA2
	./$(BUILD)/VESKA2

demo: configure
	cmake --build $(BUILD) -j $(JOBS) --target TIRMOL
	./$(BUILD)/TIRMOL

# Installs both programs, their menu entries, icons, man pages and metainfo
# under PREFIX (default /usr/local; DESTDIR is honoured).
install: configure
	cmake --build $(BUILD) -j $(JOBS) --target VESKA2 TIRMOL icons
	cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package of the same tree, in build-deb/.
deb: deps
	@scripts/install-deps dpkg-dev
	cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX=/usr \
	  -DCMAKE_INSTALL_BINDIR=games >/dev/null
	cmake --build build-deb -j $(JOBS)
	cd build-deb && cpack -G DEB
	@ls build-deb/*.deb

test: build web
	ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure

sanitize: deps
	cmake -S . -B $(SANBUILD) -DCMAKE_BUILD_TYPE=Debug -DVESKA_SANITIZE=ON $(WERROR) >/dev/null
	cmake --build $(SANBUILD) -j $(JOBS)
	ctest --test-dir $(SANBUILD) -j $(JOBS) --output-on-failure -LE 'packaging|web'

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

bench: web
	@scripts/install-deps libbenchmark-dev python3
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DVESKA_BENCHMARKS=ON -DVESKA_BENCH_LOG=ON $(WERROR) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)
	python3 bench/run.py $(BUILD)

# Both programs for the browser, in build-web/site/: index.html (VESKA2),
# tirmol.html, their .js and .wasm. Any static web server can serve it.
WEBPORT ?= 8000
web:
	@scripts/install-web-deps
	NODE_PATH=/usr/share/nodejs:/usr/lib/nodejs emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release \
	  $(WERROR) >/dev/null
	NODE_PATH=/usr/share/nodejs:/usr/lib/nodejs cmake --build build-web -j $(JOBS)

web-play: web
	@echo "VESKA2: http://127.0.0.1:$(WEBPORT)/   TIRMOL: http://127.0.0.1:$(WEBPORT)/tirmol.html"
	python3 -m http.server $(WEBPORT) --bind 127.0.0.1 --directory build-web/site

clean:
	rm -rf $(BUILD) $(SANBUILD) build-fuzz build-deb build-web
