#!/usr/bin/env bash
# Runs one browser test file (web_test.mjs, engines_test.mjs) against
# a built site; status 77 (skipped) when the site or the test tools are
# not there (make web makes both).
# Usage: run_web_test.sh SITE_DIR VESKA2_HEADLESS TEST_FILE
set -euo pipefail
site=$1
here=$(dirname "$0")
if [ ! -f "$site/index.html" ] || [ ! -d "$here/node_modules/playwright-core" ] ||
   [ ! -d "$here/node_modules/puppeteer-core" ]; then
  echo "the browser build is not there (make web): skipped"
  exit 77
fi
exec node "$here/$3" "$site" "$2"
