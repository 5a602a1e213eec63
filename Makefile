# make run    builds build/jox and starts it in the current directory
# make test   builds everything with sanitizers and runs every test
# make bench  builds and runs the benchmarks (not part of make test)

JOBS ?= $(shell nproc)

.PHONY: run build test bench deps clean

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

bench: deps
	@cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DJOX_TESTS=OFF -DJOX_BENCH=ON >/dev/null
	@cmake --build build/bench -j $(JOBS)
	@bench/run build/bench

clean:
	rm -rf build
