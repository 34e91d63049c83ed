# The commands a newcomer needs: make play, make demo, make check.
BUILD     ?= build
SANBUILD  ?= build-sanitize
DEBBUILD  ?= build-deb
JOBS      ?= $(shell nproc 2>/dev/null || echo 2)
WERROR    := $(if $(CI),-DVESKA_WERROR=ON,)

.PHONY: deps test-deps build configure test-configure play demo check format-check test sanitize fuzz fuzz-brief monkey bench \
        install uninstall deb web web-play clean
PREFIX    ?= /usr/local
# The programs alone are built without the tests, unless the build folder
# already has them (make check was run there).
KEEP_TESTS = $(shell grep -qs '^BUILD_TESTING:BOOL=ON' $(BUILD)/CMakeCache.txt || echo -DBUILD_TESTING=OFF)

# What building the programs needs; test-deps adds the test tools.
deps:
	@scripts/install-deps --build

test-deps:
	@scripts/install-deps --check

build: test-configure
	cmake --build $(BUILD) -j $(JOBS)

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DVESKA_BENCH_LOG=OFF $(WERROR) $(KEEP_TESTS) >/dev/null

test-configure: test-deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DVESKA_BENCH_LOG=OFF -DBUILD_TESTING=ON $(WERROR) >/dev/null

# play and demo build only the program they start.
play: configure
	cmake --build $(BUILD) -j $(JOBS) --target VESKA2
	./$(BUILD)/VESKA2

demo: configure
	cmake --build $(BUILD) -j $(JOBS) --target TIRMOL
	./$(BUILD)/TIRMOL

# Installs both programs and their headless runners, the menu entries,
# icons, man pages and metainfo under PREFIX (default /usr/local; DESTDIR
# is honoured).
install: configure
	cmake --build $(BUILD) -j $(JOBS) --target VESKA2 TIRMOL veska2-headless tirmol-headless veska2-message icons
	cmake --install $(BUILD) --prefix "$$VESKA_PREFIX"

# Removes what the last make install from this build folder installed
# (its install_manifest.txt), and the folders that leaves empty under PREFIX.
uninstall:
	scripts/uninstall "$(BUILD)/install_manifest.txt" "$$VESKA_PREFIX" "$${DESTDIR-}"

# The prefix reaches the commands as it was given, whatever it holds.
install uninstall: export VESKA_PREFIX = $(value PREFIX)

# A Debian package of the same tree, in build-deb/, built with Debian's
# hardening flags; its bytes depend only on the sources (the time in it is
# the last commit's). dpkg-buildpackage -us -uc -b builds the same package
# from debian/.
deb: deps
	@scripts/install-deps --build dpkg-dev
	export DEB_BUILD_MAINT_OPTIONS=hardening=+all SOURCE_DATE_EPOCH=$$(scripts/source-date); \
	cmake -S . -B $(DEBBUILD) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX=/usr \
	  -DCMAKE_INSTALL_BINDIR=games -DCMAKE_INSTALL_LIBEXECDIR=libexec \
	  -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)" >/dev/null && \
	cmake --build $(DEBBUILD) -j $(JOBS) && \
	cd $(DEBBUILD) && cpack -G DEB >/dev/null
	@ls $(DEBBUILD)/*.deb

test: build web
	ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure

sanitize: test-deps
	cmake -S . -B $(SANBUILD) -DCMAKE_BUILD_TYPE=Debug -DVESKA_SANITIZE=ON -DBUILD_TESTING=ON $(WERROR) >/dev/null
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

check: format-check test sanitize fuzz-brief

# The sources as scripts/format leaves them.
format-check:
	@scripts/install-deps clang-format
	scripts/format --check

# BENCH_ARGS go to bench/run.py: --runs N, --only startup,tirmol (see there).
bench: web
	@scripts/install-deps libbenchmark-dev python3
	@[ -d bench/lighthouse/node_modules/lighthouse ] || \
	  (cd bench/lighthouse && npm ci --no-audit --no-fund --loglevel=error)
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DVESKA_BENCHMARKS=ON -DVESKA_BENCH_LOG=ON $(WERROR) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)
	python3 bench/run.py $(BUILD) $(BENCH_ARGS)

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
	rm -rf $(BUILD) $(SANBUILD) build-fuzz $(DEBBUILD) build-web
