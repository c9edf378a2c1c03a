# The commands of this project; CMake does the work. Each first installs the Debian packages that it lacks.

JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 30
SOURCES = $(wildcard $(shell git ls-files --cached --others --exclude-standard '*.cpp' '*.h'))

.PHONY: all run test sanitize thread bench fuzz format check-format clean

# $(call build,PRESET,PACKAGE GROUPS)
define build
	@scripts/install-packages build $(2)
	cmake --preset $(1) --log-level=WARNING
	cmake --build --preset $(1) --parallel $(JOBS)
endef

all:
	$(call build,release)

run: all
	@scripts/run-sample build/bin

test:
	$(call build,release,test)
	ctest --preset release --parallel $(JOBS)

sanitize:
	$(call build,sanitize,test)
	ctest --preset sanitize --parallel $(JOBS)

# ThreadSanitizer is clang's: the runtime of g++ 12 now and then loses a signal that comes just as a thread begins to
# wait, and the tests that signal a running program would fail for it.
thread:
	$(call build,thread,test thread)
	ctest --preset thread --parallel $(JOBS)

bench:
	$(call build,release,bench)
	@scripts/run-benchmarks build/bench

fuzz:
	$(call build,fuzz,fuzz)
	@scripts/run-fuzzers build/fuzz/tests/fuzz $(FUZZ_SECONDS) $(JOBS)

format:
	@scripts/install-packages format
	@clang-format-14 -i $(SOURCES)

check-format:
	@scripts/install-packages format
	@clang-format-14 --dry-run --Werror $(SOURCES)

clean:
	rm -rf build
