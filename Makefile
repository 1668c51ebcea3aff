# VORLIX - two entry points:
#   make play   installs what the build needs, builds and starts the game
#   make test   the same set-up, a sanitizer build and the whole test suite
# Options for the game go in ARGS, e.g. make play ARGS="--scale 2 --eink".

PACKAGES := cmake ninja-build g++ pkg-config libsdl2-dev libfreetype-dev \
            libfontconfig-dev libpng-dev fonts-liberation2 libgtest-dev libbenchmark-dev
JOBS     := $(shell nproc 2>/dev/null || echo 2)
SUDO     := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# Installs the Debian packages of PACKAGES that are missing.
define install_packages
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing the packages the build needs:$$missing"; \
	  $(SUDO) apt-get update && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y --no-install-recommends $$missing; \
	fi
endef

.PHONY: play test

play:
	$(install_packages)
	cmake -S . -B build/play -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORLIX_TESTS=OFF
	cmake --build build/play -j $(JOBS)
	./build/play/vorlix $(ARGS)

test:
	$(install_packages)
	cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORLIX_SANITIZE=ON
	cmake --build build/test -j $(JOBS)
	cd build/test && ctest --output-on-failure -j $(JOBS)
