# The newcomer's two commands:
#   make demo   set up, build, and run wordview on the bundled demo package
#   make test   set up, build, and pass every test
# Set-up installs the missing Debian packages with apt-get when run as root, and otherwise
# prints the exact apt-get line to run.

BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
FUZZ_DIR ?= build-fuzz
# One fuzz target for each directory of seeds; each runs FUZZ_SECONDS in fuzz-smoke.
FUZZ_TARGETS := $(notdir $(wildcard fuzz/corpus/*))
FUZZ_SECONDS ?= 10
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
LOAD_SESSIONS ?= 200
BENCH_RUNS ?= 100

DEBIAN_PACKAGES := cmake ninja-build g++ clang pkg-config libgtest-dev libgmock-dev \
  libbenchmark-dev libvterm-dev libcairo2-dev libpaper-dev libcups2-dev cups-daemon cups-client \
  enscript ghostscript poppler-utils fonts-dejavu-core \
  libncurses-dev ncurses-base ncurses-term screen locales \
  dpkg-dev file lintian groff-base man-db asciinema nlohmann-json3-dev chromium \
  openssh-server openssh-client shellinabox bash-completion

.PHONY: all deps configure build demo demo-build run-demo demo-850 run-demo-850 test package sanitize-test \
  fuzz-smoke bench bench-exchange bench-startup bench-painter bench-print bench-pdf bench-load \
  bench-loader bench-flood bench-script bench-record screenshots clean

all: build

deps:
	@missing=""; \
	for package in $(DEBIAN_PACKAGES); do \
	  dpkg-query -W -f='$${Status}\n' "$$package" 2>/dev/null | grep -q 'install ok installed' \
	    || missing="$$missing $$package"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing the Debian packages wordview needs:$$missing"; \
	    apt-get -o DPkg::Lock::Timeout=600 update -q \
	      && DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -q $$missing; \
	  else \
	    echo "wordview needs these Debian packages; install them with:"; \
	    echo "  sudo apt-get install -y$$missing"; \
	    exit 1; \
	  fi; \
	fi

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The demo runs on a copy of the demo packages under the build folder, so that what a run leaves
# (its hand-off block, its printed listings) never reaches the tracked packages, nor what the
# tests copy of them. Each run brings the package files of the copy up to date (only those
# that changed are copied again) and keeps what earlier runs printed there.
DEMO_DIR ?= $(BUILD_DIR)/demo-run
# What the demo needs built: wordview and the hand-off tool, which the sibling uses too.
DEMO_TARGETS := wordview wordview-handoff
# Copies the files of examples/ named by $(1) into DEMO_DIR where the copy is missing or older.
demo_copy = mkdir -p $(DEMO_DIR) && cd examples && find $(1) -type f ! -name HANDOFF.BIN \
  ! -name PRINTER.PRN ! -name '*.pdf' -exec cp -p -u --parents -t $(abspath $(DEMO_DIR)) {} +

# The demo starts as the program before wordview would leave it: request 0 (the glossary menu),
# display kind 0 (the colour schemes) and delay factor 5, so that each pause is seen (the
# mark of a chosen item stays half a second). `make test` builds everything else.
demo: demo-build
	@$(MAKE) --no-print-directory run-demo

demo-build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target $(DEMO_TARGETS)

# The demo on what is built already, without the set-up (the end-to-end tests use this).
run-demo:
	@$(call demo_copy,demo)
	$(BUILD_DIR)/tools/wordview-handoff $(DEMO_DIR)/demo/HANDOFF.BIN \
	  --request 0 --display-kind 0 --delay-factor 5 >/dev/null
	cd $(DEMO_DIR)/demo && WORDVIEW_BUILD_DIR=$(abspath $(BUILD_DIR)) $(abspath $(BUILD_DIR))/wordview

# The second demo package, a French glossary written in code page 850, started the same way;
# its sibling is the first package's.
demo-850: demo-build
	@$(MAKE) --no-print-directory run-demo-850

run-demo-850:
	@$(call demo_copy,demo-850 demo/RORAZUZU)
	$(BUILD_DIR)/tools/wordview-handoff $(DEMO_DIR)/demo-850/HANDOFF.BIN \
	  --request 0 --display-kind 0 --delay-factor 5 >/dev/null
	cd $(DEMO_DIR)/demo-850 && WORDVIEW_BUILD_DIR=$(abspath $(BUILD_DIR)) \
	  $(abspath $(BUILD_DIR))/wordview --code-page 850

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# The Debian package, $(BUILD_DIR)/wordview_VERSION_ARCH.deb; install it with
# apt install ./$(BUILD_DIR)/wordview_*.deb
package: build
	cmake --build $(BUILD_DIR) --target package

# The same tests in a build with the address and undefined-behaviour sanitizers.
sanitize-test: deps
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DWORDVIEW_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j $(JOBS)

# Builds the libFuzzer targets with clang and runs each for a short while on a copy of its
# seeds (new inputs go into the copy, never into fuzz/corpus), with its kept crash inputs.
# A crash leaves its input as $(FUZZ_DIR)/crash-<target>-*; keep it in fuzz/regressions/<target>/.
fuzz-smoke: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWORDVIEW_FUZZ=ON
	cmake --build $(FUZZ_DIR) --target fuzzers -j $(JOBS)
	@set -e; for target in $(FUZZ_TARGETS); do \
	  work=$(FUZZ_DIR)/corpus/$$target; \
	  rm -rf $$work; mkdir -p $$work; cp fuzz/corpus/$$target/* $$work/; \
	  echo "fuzzing $$target for $(FUZZ_SECONDS) seconds"; \
	  $(FUZZ_DIR)/fuzz/fuzz_$$target -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
	    -artifact_prefix=$(FUZZ_DIR)/crash-$$target- $$work fuzz/regressions/$$target; \
	done

bench: build
	cmake --build $(BUILD_DIR) --target benchmarks -j $(JOBS)

# Start-up to the first full frame against a minimal C program writing the same frame.
bench-startup: bench
	$(BUILD_DIR)/bench/startup_bench $(BENCH_RUNS)

# The painter against an ncurses program drawing the same screens, and its waits against a
# bare sleep loop.
bench-painter: bench
	$(BUILD_DIR)/bench/painter_bench

# Printing 30,000 entries to a file against a bare buffered writer of the same bytes.
bench-print: bench
	$(BUILD_DIR)/bench/print_bench

# The PDF of a 32,767-entry listing: wordview-print beside enscript + ps2pdf on the same text.
bench-pdf: bench
	$(BUILD_DIR)/bench/pdf_bench

# Loading 30,000 entries against a bare split of the word file.
bench-loader: bench
	$(BUILD_DIR)/bench/loader_bench

# 8 MB of keys at a menu against an ncurses program that flushes type-ahead.
bench-flood: bench
	$(BUILD_DIR)/bench/flood_bench

# 200 sessions at once on one read-only package: memory, CPU at rest, key to screen, and
# every session's block and listing (as root: the sessions run as an ordinary user).
bench-load: bench
	$(BUILD_DIR)/bench/load_bench $(LOAD_SESSIONS)

# wordview-data's export, import and find against dump, build and grep -i -F.
bench-exchange: bench
	$(BUILD_DIR)/bench/exchange_bench 10

# The CPU time of wordview-script over the demo's example suite, every road through it.
bench-script: bench
	$(BUILD_DIR)/bench/script_suite_bench

# A scripted session with --record against the same session without it, and the recorder
# alone on what that session sent and read.
bench-record: bench
	$(BUILD_DIR)/bench/record_bench

# The README's pictures, drawn from real runs on the two demo packages.
screenshots: build
	$(BUILD_DIR)/tools/screenshots/wordview-screenshots examples/demo docs/screenshots
	$(BUILD_DIR)/tools/screenshots/wordview-screenshots --code-page 850 examples/demo-850 \
	  $(BUILD_DIR)/screenshots-850
	cp $(BUILD_DIR)/screenshots-850/collection-d-menu.png docs/screenshots/demo-850-menu.png
	cp $(BUILD_DIR)/screenshots-850/view-range-page.png docs/screenshots/demo-850-page.png

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) build-fuzz
