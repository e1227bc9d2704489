#!/usr/bin/env bash
# Sets up, builds and starts Vaultrix.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
if [ -x build/bin/vaultrix ]; then
    exec build/bin/vaultrix "$@"
fi
exec build/bin/vaultrix-cli --help
