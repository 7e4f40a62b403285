#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
"$raiz/scripts/dependencias.sh"
"$raiz/scripts/compilar.sh"
# The tests of two stations through a real server need this machine's Firebird server.
if [ "$(id -u)" -eq 0 ]; then
  "$raiz/scripts/servidor-firebird.sh"
  export QUINTARA_SERVIDOR_TESTE=localhost
fi
cd "$raiz/build"
ctest --output-on-failure
