# Skytally — the two commands a newcomer needs: `make run` and `make test`.
# Every build folder is one configuration of CMakePresets.json (`cmake --list-presets`).
BUILD ?= build
BENCH_BUILD ?= build-bench
FUZZ_BUILD ?= build-fuzz
FUZZ_CORPUS ?= build-fuzz-corpus
FUZZ_PARALLEL ?= 2
SECONDS ?= 1200
PREFIX ?= /usr/local
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure build run test test-fast fuzz-long bench bench-rest bench-taps bench-web clean install package web serve-web windows screenshots \
	release release-check format-js pot

all: build

deps:
	@sh scripts/deps.sh

$(BUILD)/CMakeCache.txt:
	cmake --preset default -B $(BUILD) $(CMAKE_FLAGS)

configure: deps $(BUILD)/CMakeCache.txt

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/app/skytally

# Everything CI runs: the normal build with warnings as errors, the sanitizer builds and the fuzzers.
test: deps
	sh scripts/test.sh

# Every fuzzer for SECONDS each (default 1200), FUZZ_PARALLEL at a time, at the lowest priority,
# on a corpus kept in FUZZ_CORPUS between runs. Not part of make test, which fuzzes briefly.
fuzz-long: deps
	SKY_FUZZ_SECONDS=$(SECONDS) SKY_FUZZ_CORPUS=$(FUZZ_CORPUS) SKY_FUZZ_PARALLEL=$(FUZZ_PARALLEL) \
		SKY_FUZZ_BUILD=$(FUZZ_BUILD) nice -n 19 sh scripts/test.d/fuzz.sh

# The normal build's tests only.
test-fast: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The benchmarks, built in Release in their own folder (the everyday build stays as it is).
bench: deps
	cmake --preset bench -B $(BENCH_BUILD) $(CMAKE_FLAGS)
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	sh scripts/bench.sh $(BENCH_BUILD)

# What the game costs at rest, desktop (under Xvfb) and browser side by side; also the quit time.
bench-rest: build
	sh bench/rest/run.sh $(BUILD) build-web/site

# How long a tap or a key waits for the picture that answers it: on the desktop under Xvfb, from
# the SDL event to the presented picture; in the browser, Interaction to Next Paint in headless
# Chromium over a few levels played by taps and by keys (p50, p98, where the time goes).
bench-taps: build web
	sh bench/desktop/taps.sh $(BUILD)
	cd tests/web && { [ -d node_modules/playwright-core ] && [ ! package-lock.json -nt node_modules/.package-lock.json ] || \
		npm ci --no-audit --no-fund --loglevel=error; }
	node bench/web/taps.js build-web/site

# The desktop game with its menu entry, AppStream metadata, icons, manual page and player's manual
# under $(PREFIX) (DESTDIR is honoured).
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package of the same (the game in /usr/games), in $(BUILD)/package; make test runs
# lintian on it (scripts/test.d/package.sh).
package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(BENCH_BUILD) $(FUZZ_BUILD) build-asan build-tsan

# po/skytally.pot from the texts marked in the sources, merged into every po/CODE.po (a new
# text comes in untranslated; make test fails until the template is current).
pot:
	sh scripts/pot.sh

# Every JavaScript file (platform/web, tests/web, bench) rewritten as Prettier lays it out, and
# what ESLint can mend mended; make test checks both (scripts/test.d/jslint.sh).
format-js:
	sh scripts/test.d/jslint.sh --fix

# The browser game: builds the page into build-web/site/, or serves it on 127.0.0.1:8080.
web:
	sh scripts/web.sh

# Serves the page as a host would: precompressed files, the cache and security headers of the
# site's _headers file.
serve-web: web
	sh scripts/web.sh serve

# Lighthouse (tests/web's pinned npm package) on the served page as a phone, three runs: the median
# of each category and of FCP, TBT, CLS and Speed Index. Not part of make test.
bench-web: web
	sh -c '. scripts/common.sh && webPackages'
	node bench/web/lighthouse.js build-web/site 3

# The Windows game, cross-built with mingw-w64: build-windows/app/skytally.exe and
# build-windows/skytally-windows.zip (the .exe, a player's README and the licence).
windows:
	sh scripts/windows.sh

# A release: the source archive, the Debian package, the Windows and web zips and SHA256SUMS in
# dist/, built from the committed tree (scripts/release.sh; refuses uncommitted changes).
release:
	sh scripts/release.sh

# The release built twice side by side, here and in another folder with another home, user, host
# name, time zone, locale and umask; every file must be the same bytes (diffoscope shows where
# they are not).
release-check:
	sh scripts/release-check.sh

# The README's pictures: the headless runner plays docs/shots/*.sky and docs/ gets each shot at 2x.
screenshots: configure
	cmake --build $(BUILD) --target skytally-headless -j $(JOBS)
	sh scripts/screenshots.sh $(BUILD)/app/skytally-headless
