# The two commands: `make run` builds and starts the trainer, `make test` builds and passes
# every test (then the whole test binary once more as one process in random order, then again
# under AddressSanitizer and UndefinedBehaviorSanitizer, then the fuzzers and the web version).
# Both install the missing Debian packages first when run as root: `make run` only what
# building and running the trainer needs (`make deps`), `make test` the test and web tools too
# (`make deps-test`, which CI calls as well).

# Building and running the trainer: the compiler and CMake, the window (and Xlib beneath it), the
# session files' cipher, the screenshots, the word-list tool's XML and HTML readers (it makes the
# shipped noun data) and the speech synthesiser with its voices.
PACKAGES := cmake make g++ pkg-config libsdl2-dev libx11-dev libsodium-dev libpng-dev libpugixml-dev libxml2-dev \
            libespeak-ng-dev espeak-ng-data
# The tests on top: GoogleTest and Google Benchmark, Xvfb and the tools that drive and capture a
# real window, clang for the fuzzers, clang-format for the formatting check, the dictionary the
# noun list is checked against, the manual pages and the Debian package with its checkers, and
# the other trainer's kvtml library the import and export are compared with.
TESTPACKAGES := libgtest-dev libbenchmark-dev xvfb xauth xdotool imagemagick \
                clang libclang-rt-14-dev clang-format trans-de-en \
                scdoc dpkg-dev lintian appstream desktop-file-utils man-db \
                libkeduvocdocument-dev kwordquiz
# The web version's tools: Debian's emscripten (its emcc needs node-acorn from Debian's node
# modules folder), autotools to build libsodium from Debian's source package, chromium for
# the browser tests, and apache2 (mod_dav, mod_dav_fs) as the school's WebDAV server in them.
WEBPACKAGES := emscripten node-acorn autoconf automake libtool dpkg-dev chromium python3 apache2
JOBS ?= $(shell nproc)
FUZZTIME ?= 60
WERROR := $(if $(filter true,$(CI)),ON,OFF)

.PHONY: run test deps deps-test format-check build build-asan fuzz bench deb clean web web-deps web-run \
        web-test web-bench fsrs-reference

run: build
	mkdir -p run
	cd run && ../build/zendrill

test: deps-test
	$(MAKE) format-check build build-asan fsrs-reference
	cd build && ctest --output-on-failure -j $(JOBS)
	# Once more as one process in random order: state one test leaves behind fails here.
	cd build && ZENDRILL_FAIL_DIR=$(CURDIR)/build/failed-screens ./zendrill_tests --gtest_shuffle --gtest_brief=1
	cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)
	$(MAKE) deb
	sh tests/package/package_deb_test.sh build-deb/zendrill_*.deb build/screenquery
	$(MAKE) fuzz
	$(MAKE) web-test

# Installs the missing packages of $(PACKAGES) (as root; otherwise prints the one sudo line).
# A fresh machine has no package lists yet: the first failed install fetches them and tries
# once more.
deps:
	@missing=$$(for p in $(PACKAGES); do dpkg -s $$p >/dev/null 2>&1 || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    apt-get install -y --no-install-recommends $$missing || \
	      { apt-get update && apt-get install -y --no-install-recommends $$missing; }; \
	  else \
	    echo "Missing packages; install them with:"; \
	    echo "sudo apt-get install $$(echo $$missing)"; exit 1; \
	  fi; \
	fi

deps-test:
	@$(MAKE) --no-print-directory deps PACKAGES="$(PACKAGES) $(TESTPACKAGES) $(WEBPACKAGES)"

# Every C and C++ source is kept in the checked-in .clang-format's layout (clang-format -i FILE
# puts one back).
format-check:
	find src tests bench fuzz -name '*.c' -o -name '*.cpp' -o -name '*.h' | sort | \
	  xargs clang-format --dry-run -Werror

build: deps
	cmake -S . -B build -DZENDRILL_WERROR=$(WERROR) >/dev/null
	cmake --build build -j $(JOBS)

# The reference scheduler the memory model's test compares with, pinned by its lock file and
# installed into the build folder only (the trainer never runs it). Where npm cannot reach its
# registry the test says so and is skipped.
fsrs-reference:
	@command -v npm >/dev/null 2>&1 || $(MAKE) --no-print-directory deps PACKAGES="nodejs npm" || true
	mkdir -p build/fsrs-reference
	cp tests/model/fsrs/package.json tests/model/fsrs/package-lock.json build/fsrs-reference/
	cd build/fsrs-reference && npm ci --no-audit --no-fund || \
	  echo "npm could not install ts-fsrs: the reference test of the memory model is skipped"

build-asan: deps-test
	cmake -S . -B build-asan -DZENDRILL_WERROR=$(WERROR) -DZENDRILL_SANITIZE=ON \
	  -DCMAKE_BUILD_TYPE=Debug >/dev/null
	cmake --build build-asan -j $(JOBS)

# Each fuzz/<name>.cpp runs for $(FUZZTIME) seconds on its seed corpus fuzz/corpus/<name>/.
fuzz: deps-test
	@if ls fuzz/*.cpp >/dev/null 2>&1; then \
	  CC=clang CXX=clang++ cmake -S . -B build-fuzz -DZENDRILL_FUZZ=ON -DZENDRILL_SANITIZE=ON \
	    -DZENDRILL_WERROR=$(WERROR) >/dev/null && \
	  cmake --build build-fuzz -j $(JOBS) --target fuzzers && \
	  for src in fuzz/*.cpp; do \
	    name=$$(basename $$src .cpp); mkdir -p build-fuzz/corpus/$$name; \
	    echo "fuzzing $$name for $(FUZZTIME) s"; \
	    build-fuzz/fuzz_$$name -max_total_time=$(FUZZTIME) -print_final_stats=0 \
	      build-fuzz/corpus/$$name fuzz/corpus/$$name >build-fuzz/$$name.log 2>&1; \
	    rc=$$?; tail -n 3 build-fuzz/$$name.log; \
	    if [ $$rc != 0 ]; then echo "fuzz_$$name failed; its log is build-fuzz/$$name.log"; exit 1; fi; \
	  done; \
	fi

bench: deps-test
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build build-bench -j $(JOBS)
	build-bench/zendrill_bench

# The Debian package, built with Debian's own hardening flags (all of them) for the prefix /usr.
# CMake reads no CPPFLAGS, so the preprocessor flags (_FORTIFY_SOURCE) go with the compiler's.
deb: deps-test
	rm -f build-deb/zendrill_*.deb
	export DEB_BUILD_MAINT_OPTIONS=hardening=+all; \
	CFLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CFLAGS)" \
	CXXFLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
	LDFLAGS="$$(dpkg-buildflags --get LDFLAGS)" \
	  cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
	cmake --build build-deb -j $(JOBS)
	cd build-deb && cpack -G DEB >/dev/null
	@ls build-deb/zendrill_*.deb

# ---- The web version: build-web/ holds the page's files (index.html, zendrill.js,
# zendrill.wasm, noun.ge, noun.key) and nothing else; build/web/ the build itself and libsodium
# built for wasm (once, cached there).
export NODE_PATH := /usr/share/nodejs
WEBCACHE := build/web

web-deps:
	@$(MAKE) --no-print-directory deps PACKAGES="$(PACKAGES) $(WEBPACKAGES)"

web: web-deps
	cmake -S . -B build -DZENDRILL_WERROR=$(WERROR) >/dev/null
	cmake --build build -j $(JOBS) --target mkimages noundata
	JOBS=$(JOBS) src/platform/web/sodium.sh $(WEBCACHE)/sodium
	emcmake cmake -S src/platform/web -B $(WEBCACHE)/cmake -DZENDRILL_WERROR=$(WERROR) \
	  -DZENDRILL_HOSTTOOLS=$(CURDIR)/build -DZENDRILL_SODIUM=$(CURDIR)/$(WEBCACHE)/sodium \
	  -DZENDRILL_SITE=$(CURDIR)/build-web >/dev/null
	cmake --build $(WEBCACHE)/cmake -j $(JOBS)

web-run: web
	@echo "Open http://127.0.0.1:8080/ (Ctrl+C stops the server)"
	python3 -m http.server 8080 --bind 127.0.0.1 --directory build-web

web-test: web build
	python3 tests/web/run.py build-web build
	python3 tests/web/dav.py build-web build

web-bench: web build
	bench/web.sh

clean:
	rm -rf build build-asan build-fuzz build-bench build-deb build-web
