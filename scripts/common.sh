# Shared by scripts/run and scripts/test: install what is missing, then build.
set -euo pipefail

top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# What building and running the program needs; scripts/test adds what its tests need.
packages=(cmake g++ make qt6-base-dev qt6-multimedia-dev fonts-liberation2)
test_packages=(locales libgtest-dev libbenchmark-dev xvfb openbox xdotool wmctrl x11-utils
    x11-apps xclip desktop-file-utils appstream dbus dbus-bin at-spi2-core python3-pyatspi orca
    clang-format pulseaudio pulseaudio-utils)
# What scripts/cross_test needs to build and run the core on ARM64 and WebAssembly.
cross_packages=(libgtest-dev g++-aarch64-linux-gnu qemu-user emscripten nodejs)
# What scripts/build_web needs to build the browser edition.
web_packages=(emscripten nodejs)
# What scripts/web_test needs to test it: the browsers to drive, Chromium, Firefox ESR and
# WebKitGTK with its WebDriver (npm comes with nodejs), and a display for WebKit.
web_test_packages=(chromium firefox-esr webkit2gtk-driver xvfb xauth nodejs)
# What scripts/package needs to make the Debian package (dpkg-shlibdeps; file and strip for
# CPack), besides what scripts/build_web needs for the page and the site.
package_packages=(dpkg-dev file binutils "${web_packages[@]}")
# What scripts/package_test needs to check the package and the site.
package_test_packages=(lintian man-db xvfb openbox xdotool x11-utils desktop-file-utils
    appstream chromium nodejs)

# The option that makes compiler warnings errors: on in CI (CI set), off elsewhere.
werror=-DBEWEGUNGEN_WERROR=OFF
[ -z "${CI:-}" ] || werror=-DBEWEGUNGEN_WERROR=ON

# use_emscripten: what building with emscripten needs, for a tree configured with the
# options in the array `emscripten`.
use_emscripten() {
    # emscripten's JavaScript optimiser finds its modules here.
    export NODE_PATH=/usr/share/nodejs
    emscripten=(
        -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
}

# install_page_driver: the drivers of the browsers that load the page (playwright-core,
# puppeteer-core) at the versions tests/web/package-lock.json pins, for the browser's tests
# and benchmarks, into build-web/page-driver (never the sources); installed again only when
# the lock changes. Sets `page_driver` to its node_modules folder.
install_page_driver() {
    # Debian's nodejs comes without npm; other builds of it bring their own.
    command -v npm >/dev/null || install_missing_packages npm
    local folder="$top/build-web/page-driver"
    if ! cmp -s "$top/tests/web/package-lock.json" "$folder/package-lock.json" ||
        [ ! -d "$folder/node_modules/playwright-core" ] ||
        [ ! -d "$folder/node_modules/puppeteer-core" ]; then
        mkdir -p "$folder"
        cp "$top/tests/web/package.json" "$top/tests/web/package-lock.json" "$folder/"
        # The browsers are Debian's: neither driver may fetch one of its own.
        PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefix "$folder" \
            --no-audit --no-fund --ignore-scripts --loglevel=error
    fi
    page_driver="$folder/node_modules"
}

# install_missing_packages [more packages...]
install_missing_packages() {
    local missing=()
    for package in "${packages[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" ||
            missing+=("$package")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        local sudo=""
        [ "$(id -u)" -eq 0 ] || sudo="sudo"
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
            "${missing[@]}" >/dev/null
    fi
    # The readouts must not follow the C library's locale: the tests check that under a
    # German one, so it has to exist.
    if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
        localedef -i de_DE -f UTF-8 de_DE.UTF-8 2>/dev/null || true
    fi
}

# configure DIR [cmake options...]: configures once; again only when an option given here
# differs from the one in the cache (scripts/run leaves the tests out, scripts/test needs them).
configure() {
    local dir="$1"
    shift
    local stale=0
    if [ -f "$dir/CMakeCache.txt" ]; then
        local option
        for option in "$@"; do
            [[ "$option" == -D*=* ]] || continue
            local name="${option#-D}" value="${option#*=}"
            name="${name%%=*}"
            grep -q "^$name:[A-Z]*=$value\$" "$dir/CMakeCache.txt" || stale=1
        done
    else
        stale=1
    fi
    if [ "$stale" -eq 1 ]; then
        cmake -S "$top" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    fi
}

# build DIR [cmake options...]: configures if needed, then builds everything incrementally.
build() {
    configure "$@"
    cmake --build "$1" --parallel "$(nproc)"
}
