# Two entry points for a fresh Debian 12 machine:
#   make run   installs what is missing, builds and starts the desktop program
#   make test  installs what is missing, builds and runs every test
#   make deb   builds the Debian package build/release/quillomat_VERSION_amd64.deb
JOBS ?= $(shell nproc)

.PHONY: setup run test deb test-asan test-tsan format format-check translations bench fuzz clean

setup:
	bash scripts/setup.sh

run: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	./build/release/bin/quillomat

test: setup
	cmake --preset ci
	cmake --build --preset ci -j $(JOBS)
	ctest --preset ci -j $(JOBS)

deb: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target package

test-asan: setup
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

test-tsan: setup
	cmake --preset tsan
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan -j $(JOBS)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

format-check:
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

# Collects the texts users see (tr, translate, QT_TRANSLATE_NOOP) from src/
# into the translation source; no translation is shipped yet.
LUPDATE ?= /usr/lib/qt6/bin/lupdate
translations:
	$(LUPDATE) -silent -locations relative -no-obsolete src -ts resources/translations/quillomat.ts

bench: setup
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	bash bench/run.sh build/bench

# libFuzzer targets (clang: apt-get install clang), each run FUZZ_SECONDS at
# the lowest priority; see fuzz/README.md. Not part of `make test` or CI.
FUZZ_SECONDS ?= 60
fuzz:
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS) --target fuzzers
	bash scripts/fuzz.sh build/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build
