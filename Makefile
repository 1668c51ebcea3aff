# VORLIX - five entry points:
#   make play         installs what the build needs, builds and starts the game
#   make test         the same set-up, a sanitizer build and the whole test suite
#   make device-test  the game cross-built for the reader's 32-bit ARM CPU, its
#                     tests run under qemu-arm, and the ARM and native headless
#                     hosts checked to agree on the same scripts
#   make device-bench the ARM instructions of the benchmarks and of the longest
#                     stretches between two refreshes, counted under qemu-arm
#   make soak         the long soak test: random whole games under the sanitizers
#   make freeze       rewrites the frozen replays (tests/device/frozen.txt) and
#                     the screenshots of docs/ from the build of make test,
#                     after a change meant to alter what the game shows,
#                     writes or prints
# Options for the game go in ARGS, e.g. make play ARGS="--scale 2 --eink".

# imagemagick and apngasm make the animated screenshot (tools/screenshots.sh);
# xvfb is a virtual X display, on which a test checks that the window loads no GL.
PACKAGES := cmake ninja-build g++ pkg-config libsdl2-dev libfreetype-dev \
            libfontconfig-dev libpng-dev fonts-liberation2 libgtest-dev libbenchmark-dev \
            imagemagick apngasm xvfb
JOBS     := $(shell nproc 2>/dev/null || echo 2)
SUDO     := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# Installs the Debian packages of the list $(1) that are missing.
define install_packages
	@missing=""; \
	for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing the packages the build needs:$$missing"; \
	  $(SUDO) apt-get update && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y --no-install-recommends $$missing; \
	fi
endef

.PHONY: play test device-test freeze

play:
	$(call install_packages,$(PACKAGES))
	cmake -S . -B build/play -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORLIX_TESTS=OFF
	cmake --build build/play -j $(JOBS)
	./build/play/vorlix $(ARGS)

test:
	$(call install_packages,$(PACKAGES))
	cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORLIX_SANITIZE=ON
	cmake --build build/test -j $(JOBS)
	cd build/test && ctest --output-on-failure -j $(JOBS)

# The frozen replays are the digests of every output of the scripts of
# tests/device/ and of where the short soak ends; make test compares them,
# and the screenshots of docs/ with what tools/screenshots.sh makes.  A
# commit that rewrites them says why the output changed.
freeze:
	$(call install_packages,$(PACKAGES))
	cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORLIX_SANITIZE=ON
	cmake --build build/test -j $(JOBS) --target vorlix-headless test_app
	tests/device/frozen.sh update build/test/vorlix-headless build/test/test_app
	tools/screenshots.sh build/test/vorlix-headless docs

# --- The device build ------------------------------------------------------
# The reader runs 32-bit ARM Linux (Debian's armhf).  The cross build needs
# the cross compilers, qemu-arm to run what they make, and the :armhf
# libraries; the native build beside it makes the reference output and the
# build-time tools.  The desktop host is not built for ARM (no SDL2 there).
DEVICE_PACKAGES := cmake ninja-build g++ pkg-config fonts-liberation2 \
                   libfreetype-dev libfontconfig-dev libpng-dev \
                   crossbuild-essential-armhf qemu-user \
                   libfreetype-dev:armhf libfontconfig-dev:armhf libpng-dev:armhf \
                   libgtest-dev libgtest-dev:armhf libbenchmark-dev:armhf
DEVICE_NATIVE := build/device-native
DEVICE_BUILD  := build/device

# The armhf architecture, the packages and both builds configured.
define device_setup
	@if ! dpkg --print-foreign-architectures | grep -qx armhf; then \
	  echo "Adding the armhf architecture to dpkg"; \
	  $(SUDO) dpkg --add-architecture armhf && $(SUDO) apt-get update; \
	fi
	$(call install_packages,$(DEVICE_PACKAGES))
	cmake -S . -B $(DEVICE_NATIVE) -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake -S . -B $(DEVICE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	      -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-armhf.cmake
endef

device-test:
	$(device_setup)
	cmake --build $(DEVICE_NATIVE) -j $(JOBS) --target vorlix-headless vorlix-glyph-census vorlix-maths-census test_app
	cmake --build $(DEVICE_BUILD) -j $(JOBS)
	cmake --build $(DEVICE_BUILD) -j $(JOBS) --target vorlix-glyph-census vorlix-maths-census
	cd $(DEVICE_BUILD) && ctest --output-on-failure -j $(JOBS)
	@echo "The desktop-host tests need SDL2, which the ARM build has not: they were skipped."
	@echo "Comparing the native and the ARM headless hosts on the scripts of tests/device:"
	tests/device/compare_hosts.sh \
	      --census $(DEVICE_NATIVE)/vorlix-glyph-census $(DEVICE_BUILD)/vorlix-glyph-census-on-device \
	      $(DEVICE_NATIVE)/vorlix-headless $(DEVICE_BUILD)/vorlix-headless-on-device
	@echo "Comparing where the short soak's random games end on both:"
	$(DEVICE_NATIVE)/test_app --gtest_filter='Soak/SoakShort.*' | grep '^soak seed .* digest' \
	      > $(DEVICE_BUILD)/soak-native.txt
	$(DEVICE_BUILD)/on-device/test_app --gtest_filter='Soak/SoakShort.*' | grep '^soak seed .* digest' \
	      > $(DEVICE_BUILD)/soak-arm.txt
	@test -s $(DEVICE_BUILD)/soak-native.txt
	@if diff -u $(DEVICE_BUILD)/soak-native.txt $(DEVICE_BUILD)/soak-arm.txt; then \
	  echo "agree   the short soak: $$(wc -l < $(DEVICE_BUILD)/soak-native.txt) seeds end alike"; \
	else echo "DIFFER  the short soak ends otherwise on ARM"; exit 1; fi
	@echo "Comparing every sine, cosine and tangent of the game's arguments (the maths census) on both:"
	$(DEVICE_NATIVE)/vorlix-maths-census > $(DEVICE_BUILD)/maths-native.txt
	$(DEVICE_BUILD)/vorlix-maths-census-on-device > $(DEVICE_BUILD)/maths-arm.txt
	@test -s $(DEVICE_BUILD)/maths-native.txt
	@if diff -u $(DEVICE_BUILD)/maths-native.txt $(DEVICE_BUILD)/maths-arm.txt; then \
	  echo "agree   the maths census: $$(wc -l < $(DEVICE_BUILD)/maths-native.txt) uses alike"; \
	else echo "DIFFER  the maths census on ARM"; exit 1; fi

# --- make device-bench: ARM instructions counted -----------------------------
# The benchmark cases' routines and the longest stretch between two refreshes
# of every script in tests/device, counted exactly under qemu-arm from its
# log of executed blocks (tools/device_bench.sh, tools/arm_count.cpp).  It
# takes a few minutes on many cores.
.PHONY: device-bench
device-bench:
	$(device_setup)
	cmake --build $(DEVICE_NATIVE) -j $(JOBS) --target vorlix-arm-count qemu_log_buffer
	cmake --build $(DEVICE_BUILD) -j $(JOBS) --target vorlix-headless vorlix_bench
	tools/device_bench.sh $(DEVICE_NATIVE) $(DEVICE_BUILD) $(JOBS)

# --- make soak: the long soak test ------------------------------------------
# 100,000 random events for each of 20 seeds, one process a seed, in an
# optimised build with AddressSanitizer and UBSan (build/soak).  Prints each
# seed's figures and the totals; a seed's whole output is in
# build/soak/soak-SEED.log.  SOAK_SEEDS and SOAK_EVENTS change the run.
SOAK_SEEDS  := 20
SOAK_EVENTS := 100000

.PHONY: soak
soak:
	$(call install_packages,$(PACKAGES))
	cmake -S . -B build/soak -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLIX_SANITIZE=ON
	cmake --build build/soak -j $(JOBS) --target test_app
	@rm -f build/soak/soak-*.log build/soak/soak-*.failed
	@start=$$(date +%s); \
	seq 1 $(SOAK_SEEDS) | xargs -P $(JOBS) -I{} sh -c \
	  'VORLIX_SOAK_SEEDS={}, VORLIX_SOAK_EVENTS=$(SOAK_EVENTS) build/soak/test_app \
	     --gtest_filter=SoakLong.* >build/soak/soak-{}.log 2>&1 || touch build/soak/soak-{}.failed'; \
	end=$$(date +%s); \
	for s in $$(seq 1 $(SOAK_SEEDS)); do grep -h -A2 '^soak seed [0-9]*:' build/soak/soak-$$s.log; done; \
	grep -h '^soak seed [0-9]*:' build/soak/soak-*.log | awk -v wall=$$((end - start)) \
	  '{ events += $$4; seconds += $$7; rounds += $$11 } \
	   END { printf "soak: %d seeds, %d events, %d rounds, %.0f s of work in %d s (%.0f events/s a process)\n", \
	         NR, events, rounds, seconds, wall, (seconds > 0 ? events / seconds : 0) }'; \
	if ls build/soak/soak-*.failed >/dev/null 2>&1; then \
	  for f in build/soak/soak-*.failed; do log=$${f%.failed}.log; echo "== $$log"; \
	    grep -v '^[1-6]$$' $$log | tail -40; done; \
	  echo "soak: FAILED"; exit 1; \
	fi

# --- The browser build --------------------------------------------------------
# make web builds the page into build/web/ (serve that folder with any static
# file server); make web-test plays the scripts of tests/device in headless
# Chromium and compares everything with the native headless host.  Debian's
# Emscripten needs node-acorn for its optimiser, found through NODE_PATH.
WEB_PACKAGES := cmake ninja-build g++ pkg-config libfreetype-dev libfontconfig-dev libpng-dev \
                fonts-liberation2 emscripten node-acorn nodejs
WEB_CMAKE    := build/web-cmake
WEB_DIR      := $(CURDIR)/build/web
WEB_NATIVE   := build/web-native
WEB_ENV      := NODE_PATH=/usr/share/nodejs

.PHONY: web web-test
web:
	$(call install_packages,$(WEB_PACKAGES))
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_CMAKE) -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORLIX_WEB_DIR=$(WEB_DIR)
	$(WEB_ENV) cmake --build $(WEB_CMAKE) -j $(JOBS)
	@echo "The page is in build/web/: serve it, e.g. cd build/web && python3 -m http.server 8000"

# The browser test needs Chromium besides, and a native Release build of the
# headless host, the glyph census and the maths census to compare with.
WEB_TEST_PACKAGES := $(WEB_PACKAGES) chromium
web-test: web
	$(call install_packages,$(WEB_TEST_PACKAGES))
	cmake -S . -B $(WEB_NATIVE) -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORLIX_TESTS=OFF
	cmake --build $(WEB_NATIVE) -j $(JOBS) --target vorlix-headless vorlix-glyph-census vorlix-maths-census
	node tests/web/web_test.mjs --chromium $$(command -v chromium) --page $(WEB_DIR) \
	      --headless $(WEB_NATIVE)/vorlix-headless \
	      --census $(WEB_NATIVE)/vorlix-glyph-census $(WEB_CMAKE)/vorlix-glyph-census-web.js \
	      --maths $(WEB_NATIVE)/vorlix-maths-census $(WEB_CMAKE)/vorlix-maths-census-web.js
