#!/usr/bin/env bash
# Runs the browser tests against a built site; status 77 (skipped) when the
# site or the test tools are not there (make web makes both).
set -euo pipefail
site=$1
here=$(dirname "$0")
if [ ! -f "$site/index.html" ] || [ ! -d "$here/node_modules/playwright-core" ]; then
  echo "the browser build is not there (make web): skipped"
  exit 77
fi
exec node "$here/web_test.mjs" "$site" "$2"
