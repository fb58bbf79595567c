# The two everyday commands. Both install missing Debian packages first (see tools/install-deps.sh).
#   make run    build the program (optimised) and start it
#   make test   build everything (debug) and run the whole test suite, end-to-end tests included
# Further targets: test-asan (the suite under AddressSanitizer and UndefinedBehaviorSanitizer),
# format-check (the sources follow .clang-format), package (the Debian package, build/package/vandrell_*.deb),
# package-check (that package, checked by lintian: no error, no warning), package-install-check (installs
# it, starts it from its menu entry on Xvfb, closes it and removes it again; changes the system),
# bench (the benchmarks), screenshots (the README's pictures, rendered by the program), lint (clang-format
# and clang-tidy over our sources, see tools/lint.sh), clean.

.PHONY: run test test-asan format-check bench screenshots lint package package-check package-install-check clean

# The program alone (the package preset), so it needs only the run list: the release preset also
# configures the tests and benchmarks, which need GoogleTest and Google Benchmark.
run:
	@tools/install-deps.sh run
	@cmake --preset package >/dev/null
	@cmake --build --preset package --target vandrell
	./build/package/src/vandrell

test:
	@tools/install-deps.sh test
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug
	@ctest --preset debug

test-asan:
	@tools/install-deps.sh test
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan
	@ctest --preset asan

bench:
	@tools/install-deps.sh bench
	@cmake --preset bench >/dev/null
	@cmake --build --preset bench --target benchmarks
	@bench/run.sh build/bench

screenshots:
	@tools/install-deps.sh run
	@cmake --preset release >/dev/null
	@cmake --build --preset release --target screenshots
	@mkdir -p docs/images
	./build/release/tools/screenshots/screenshots docs/images

format-check:
	@tools/install-deps.sh lint
	@tools/lint.sh --format-only

lint:
	@tools/install-deps.sh lint
	@cmake --preset debug >/dev/null
	@tools/lint.sh build/debug

package:
	@tools/install-deps.sh package
	@cmake --preset package >/dev/null
	@cmake --build --preset package
	@cd build/package && cpack -G DEB

package-check:
	@tools/install-deps.sh package
	@packaging/check-package.sh

package-install-check: package
	@packaging/check-install.sh

clean:
	rm -rf build
