#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the browser version of Heads-Tails (installing what is missing) into build-web/site/ and
# serves it on http://127.0.0.1:8080/ (PORT to change). The site is static files: any web server
# can host that folder.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh web
web/build.sh build-web
port=${PORT:-8080}
echo "Heads-Tails is served on http://127.0.0.1:$port/ (Ctrl+C stops it)"
exec /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/site
