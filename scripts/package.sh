#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package the way a Debian package build does (build type None, the compiler and
# linker flags of dpkg-buildflags, no tests, warnings not turned into errors), then checks it with
# lintian. The package is left as $build/marvend_<version>_<arch>.deb.
#   MARVEND_PACKAGE_DIR  build directory (build-deb)
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
build=${MARVEND_PACKAGE_DIR:-build-deb}

# All hardening, as a packager would ask for it; the flags map the source directory to ".".
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
    -DBUILD_TESTING=OFF -DMARVEND_BENCH=OFF -DMARVEND_WERROR=OFF
cmake --build "$build" -j "$(nproc)"
rm -f "$build"/marvend_*.deb
(cd "$build" && cpack -G DEB)
package=$(ls "$build"/marvend_*.deb)
dpkg-deb --info "$package"
dpkg-deb --contents "$package"
lintian --fail-on error --info "$package"
echo "Built $package"
