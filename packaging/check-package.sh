#!/bin/sh
# Builds the Debian package from the optimised build of the program alone (the package preset)
# and runs lintian over it with every tag shown; any error or warning fails.
# Usage: packaging/check-package.sh   (make package-check)
set -eu
cd "$(dirname "$0")/.."
cmake --preset package >/dev/null
cmake --build --preset package
rm -f build/package/vandrell_*.deb
(cd build/package && cpack -G DEB >/dev/null)
deb=$(ls build/package/vandrell_*.deb)
echo "lintian -EvIL +pedantic $deb"
lintian -EvIL +pedantic --fail-on error,warning "$deb"
echo "lintian: no error and no warning"
