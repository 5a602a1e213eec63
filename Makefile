# make run    builds build/jox and starts it in the current directory
# make test   builds everything with sanitizers and runs every test
# make bench  builds and runs the benchmarks (not part of make test)
# make install [PREFIX=/usr/local] [DESTDIR=]  installs jox and jox-config,
#              their manual pages, the licence and the changelog, the shell
#              functions and the sample jox15.cfg; make uninstall
#              removes them again
# make deb     builds the Debian package build/jox_VERSION_ARCH.deb
# make screenshot  renders docs/jox.svg from jox's screen in a demo folder

JOBS ?= $(shell nproc)
# The builds that cmake runs are make's too: no "Entering directory" lines.
MAKEFLAGS += --no-print-directory
PREFIX ?= /usr/local

# What make install puts under $(DESTDIR)$(PREFIX), for make uninstall: the
# same files as the install rules in CMakeLists.txt.
INSTALLED = bin/jox bin/jox-config share/man/man1/jox.1.gz share/man/man1/jox-config.1.gz \
	share/doc/jox/copyright share/doc/jox/changelog.gz share/jox/jox.bash share/jox/jox.zsh \
	share/jox/jox.fish share/jox/jox15.cfg

.PHONY: run build test bench deps clean release install uninstall deb screenshot

deps:
	@tools/ensure-deps

build: deps
	@cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DJOX_TESTS=OFF >/dev/null
	@cmake --build build --target jox -j $(JOBS)

run: build
	@./build/jox $(ARGS)

test: deps
	@cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DJOX_SANITIZE=ON >/dev/null
	@cmake --build build/sanitize -j $(JOBS)
	@cd build/sanitize && ctest --output-on-failure -j $(JOBS) --timeout 300

bench:
	@tools/ensure-deps bench
	@cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DJOX_TESTS=OFF -DJOX_BENCH=ON >/dev/null
	@cmake --build build/bench -j $(JOBS)
	@bench/run build/bench

# The program and what ships with it, built as it ships.
release: build
	@cmake --build build -j $(JOBS)

# cmake --install stages under DESTDIR when it is set in its environment.
install: release
	@DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)"

uninstall:
	rm -f $(addprefix "$(DESTDIR)$(PREFIX)"/,$(INSTALLED))
	@rmdir "$(DESTDIR)$(PREFIX)/share/jox" "$(DESTDIR)$(PREFIX)/share/doc/jox" 2>/dev/null || true

deb: release
	@cd build && cpack -G DEB

screenshot: release
	@./build/screenshot docs/jox.svg

clean:
	rm -rf build
