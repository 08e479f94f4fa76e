#!/usr/bin/env bash
# Builds Cellwright and starts it, runs every test, or runs the benchmarks.
#
#   scripts/cellwright.sh run    install what is missing, build, start the program
#   scripts/cellwright.sh test   install what is missing (the locales de_DE.UTF-8
#                                and en_US.UTF-8 included), build, run all
#                                tests, once normally and once under
#                                AddressSanitizer and UndefinedBehaviorSanitizer
#   scripts/cellwright.sh package
#                                install what is missing, build a release
#                                without tests, make the Debian package
#                                build/package/cellwright_VERSION_ARCH.deb
#                                and check it with lintian
#   scripts/cellwright.sh bench [options]
#                                install what is missing, build, run the benchmarks
#                                (options go to Google Benchmark, e.g.
#                                --benchmark_filter=step), then the runs and the
#                                results window of a large series on a virtual
#                                X display (Xvfb); the last line sums up all
#
# Installing needs root (or sudo) on Debian 12; when everything is installed
# already, nothing is installed and the builds are incremental.
set -euo pipefail

cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/install-missing.sh
source scripts/lib/install-missing.sh

mode="${1:-}"
case "$mode" in
    run | test | bench | package) ;;
    *)
        echo "usage: $0 run|test|bench|package" >&2
        exit 2
        ;;
esac

packages=(g++ cmake ninja-build qt6-base-dev qt6-qpa-plugins qt6-translations-l10n zlib1g-dev
          libbenchmark-dev libxtst-dev fonts-dejavu-core fonts-liberation2)
case "$mode" in
    # The checks of the installed files: desktop entry, AppStream file, MIME
    # types (as Qt, xdg-utils without a known desktop and GIO see them),
    # manual pages; the locales the tests run in.
    test) packages+=(desktop-file-utils appstream shared-mime-info man-db
                     xdg-utils libfile-mimeinfo-perl libglib2.0-bin locales) ;;
    # CPack's Debian generator finds the libraries through file and
    # dpkg-shlibdeps.
    package) packages+=(dpkg-dev file lintian) ;;
    # The runs on a virtual X display.
    bench) packages+=(xvfb xauth) ;;
esac

install_missing "${packages[@]}"
# The suites run in the real German locale, and the number tests in the
# English one too; C.UTF-8 is always there.
if [ "$mode" = test ]; then
    generate_missing_locales de_DE.UTF-8 en_US.UTF-8
fi

configure() {
    local dir="$1"
    shift
    # Where ccache is installed, a fresh clone builds from its cache.
    local launcher=()
    if command -v ccache >/dev/null; then
        launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    fi
    if [ ! -f "$dir/CMakeCache.txt" ]; then
        cmake -S . -B "$dir" -G Ninja "${launcher[@]}" "$@"
    fi
}

if [ "$mode" = package ]; then
    # Debian's hardening flags, all of them.
    export DEB_BUILD_MAINT_OPTIONS=hardening=+all
    CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
        LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
        configure build/package-tree -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCELLWRIGHT_BENCHMARKS=OFF
    cmake --build build/package-tree
    (cd build/package-tree && cpack)
    deb=$(ls -t build/package/cellwright_*.deb | head -n 1)
    echo "Package: $deb"
    # Lintian names every finding; only errors fail the build.
    lintian --info --display-info --fail-on error "$deb"
    exit
fi

configure build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo

if [ "$mode" = run ]; then
    cmake --build build/release --target cellwright
    exec build/release/app/cellwright
fi

if [ "$mode" = bench ]; then
    cmake --build build/release --target cellwright_bench cellwright_display_bench cellwright_results_bench
    build/release/bench/cellwright_bench "${@:2}" | tee build/release/bench/summary.txt
    xvfb-run -a -s "-screen 0 1280x800x24" env QT_QPA_PLATFORM=xcb LANG=de_DE.UTF-8 LC_ALL= \
        build/release/bench/cellwright_display_bench | tee -a build/release/bench/summary.txt
    xvfb-run -a -s "-screen 0 1280x800x24" env QT_QPA_PLATFORM=xcb LANG=de_DE.UTF-8 LC_ALL= \
        build/release/bench/cellwright_results_bench | tee -a build/release/bench/summary.txt
    # One line with the figures of all.
    grep -E '^(step_ns|display_gen_per_s|results_show_ms)=' build/release/bench/summary.txt | paste -sd ' '
    exit 0
fi

configure build/sanitize -DCMAKE_BUILD_TYPE=Debug -DCELLWRIGHT_SANITIZE=ON
cmake --build build/release
ctest --test-dir build/release --output-on-failure
cmake --build build/sanitize
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build/sanitize --output-on-failure
