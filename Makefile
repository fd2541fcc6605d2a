# Quorvel: the two commands a fresh machine needs are `make test` and `make play`.

JOBS    ?= $(shell nproc)
TESTDIR ?= build/test
BENCHDIR ?= build/bench
TSANDIR ?= build/tsan
RELDIR ?= build/relwithdebinfo
PLAYDIR ?= build/play
ONLINEDIR ?= build/play-online
# Where quorvel-loopback-server listens for `make play-online`.
LOOPBACK_PORT ?= 18480
LOOPBACK_TLS_PORT ?= 18443

FUZZDIR ?= build/fuzz
# libFuzzer time per target in seconds, its processes per target, and the targets (all when empty);
# FUZZ_FLAGS adds libFuzzer options (scripts/run-fuzz).
FUZZ_SECONDS ?= 300
FUZZ_JOBS ?= 1
FUZZ_TARGETS ?=

.PHONY: all deps test test-relwithdebinfo test-threads bench play play-online fuzz clean

all: test

deps:
	./scripts/install-deps

# Sanitized debug build of everything, then every test through CTest.
test: deps
	cmake -S . -B $(TESTDIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
	      -DQUORVEL_SANITIZE=ON -DQUORVEL_WERROR=ON -DQUORVEL_TESTS=ON -DQUORVEL_BENCH=OFF
	cmake --build $(TESTDIR) -j $(JOBS)
	cd $(TESTDIR) && ctest --output-on-failure --timeout 300 -j $(JOBS)

# Optimised with debug information and without sanitizers, every warning an error (the
# optimiser finds warnings the sanitized build does not), then every test through CTest:
# what a packager's first build makes of the tree.
test-relwithdebinfo: deps
	cmake -S . -B $(RELDIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	      -DQUORVEL_SANITIZE=OFF -DQUORVEL_WERROR=ON -DQUORVEL_TESTS=ON -DQUORVEL_BENCH=OFF
	cmake --build $(RELDIR) -j $(JOBS)
	cd $(RELDIR) && ctest --output-on-failure --timeout 300 -j $(JOBS)

# The layers that run work off the main thread (the platform's threads and locks, the post
# queue and its worker), built with ThreadSanitizer and tested.
test-threads: deps
	cmake -S . -B $(TSANDIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
	      -DQUORVEL_TSAN=ON -DQUORVEL_SANITIZE=OFF -DQUORVEL_TESTS=ON -DQUORVEL_BENCH=OFF
	cmake --build $(TSANDIR) -j $(JOBS) --target platform_tests online_tests
	cd $(TSANDIR) && TSAN_OPTIONS=halt_on_error=1 \
	      GTEST_FILTER='CriticalRegion*:WorkerThread*:CoopThread*:WinThreads*:ClockTest*:ServerPost*:ServerNameRotator*:NetURLMgr*' \
	      ctest --output-on-failure --timeout 300 -j $(JOBS) -L '^(platform_tests|online_tests)$$'

# Optimised build of the benchmarks under bench/, each one run in turn.
bench: deps
	cmake -S . -B $(BENCHDIR) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	      -DQUORVEL_SANITIZE=OFF -DQUORVEL_TESTS=OFF -DQUORVEL_BENCH=ON
	cmake --build $(BENCHDIR) -j $(JOBS)
	@set -e; for b in $(BENCHDIR)/bench/bench_*; do \
	  [ -x "$$b" ] || continue; echo "== $$b"; "$$b"; done

# The game, optimised and without sanitizers, with its resources beside it; it keeps the
# player's data and preferences in the player's own folders, so they outlive a rebuild.
play: deps
	cmake -S . -B $(PLAYDIR) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	      -DQUORVEL_SANITIZE=OFF -DQUORVEL_TESTS=OFF -DQUORVEL_BENCH=OFF
	cmake --build $(PLAYDIR) -j $(JOBS) --target quorvel
	$(PLAYDIR)/quorvel

# The game against the loopback test server: a build whose services are the server's test
# domain over http, their hosts routed to 127.0.0.1, with the server running beside it for
# as long as the game runs. It keeps its settings and data under its own build folder, so
# that scores made against the test server never reach the player's own boards (whose
# scores wait there to go to the real services).
ONLINEHOME = $(abspath $(ONLINEDIR))/home
play-online: deps
	cmake -S . -B $(ONLINEDIR) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	      -DQUORVEL_SANITIZE=OFF -DQUORVEL_TESTS=OFF -DQUORVEL_BENCH=OFF \
	      -DQUORVEL_LEADERBOARD_ADDRESS=http://quorvel.test -DQUORVEL_PUZZLE_ADDRESS=http://quorvel.test \
	      -DQUORVEL_CONTENT_ADDRESS=http://quorvel.test \
	      "-DQUORVEL_TEST_CONNECT_TO=:80:127.0.0.1:$(LOOPBACK_PORT);:443:127.0.0.1:$(LOOPBACK_TLS_PORT)"
	cmake --build $(ONLINEDIR) -j $(JOBS) --target quorvel quorvel-loopback-server
	$(ONLINEDIR)/tools/quorvel-loopback-server --port $(LOOPBACK_PORT) --tls-port $(LOOPBACK_TLS_PORT) & \
	  server=$$!; trap 'kill $$server 2>/dev/null' EXIT INT TERM; \
	  XDG_CONFIG_HOME=$(ONLINEHOME)/config XDG_DATA_HOME=$(ONLINEHOME)/data $(ONLINEDIR)/quorvel; \
	  status=$$?; kill $$server; wait $$server; exit $$status

# Every fuzz target under libFuzzer (clang, ASan + UBSan) for FUZZ_SECONDS each, growing a
# working corpus under $(FUZZDIR)/work from the checked-in one; a fault lands in
# $(FUZZDIR)/crashes/<target>/ and belongs in tests/fuzz/corpus/<target>/ once mended.
fuzz:
	./scripts/install-deps fuzz
	CC=clang CXX=clang++ cmake -S . -B $(FUZZDIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	      -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DCMAKE_C_FLAGS_DEBUG="-O1 -g" \
	      -DQUORVEL_FUZZ=ON -DQUORVEL_TESTS=OFF -DQUORVEL_BENCH=OFF
	cmake --build $(FUZZDIR) -j $(JOBS) --target fuzz_targets
	./scripts/run-fuzz $(FUZZDIR) $(FUZZ_SECONDS) $(FUZZ_JOBS) $(FUZZ_TARGETS)

clean:
	rm -rf build
