#!/bin/sh
# Renders a man page the way lintian does and fails on any warning groff or man prints.
# Usage: check-man-page.sh <page>
set -eu
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$1" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
  echo "$warnings"
  exit 1
fi
