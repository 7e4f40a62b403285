#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
"$raiz/scripts/dependencias.sh"
"$raiz/scripts/compilar.sh"

# The tests of stations through a central server get a Firebird server of this run's own,
# stopped at the end whatever the result.
servidor="$raiz/scripts/servidor-teste.sh"
pasta="$raiz/build/servidor-teste"
trap '"$servidor" stop "$pasta"' EXIT
"$servidor" start "$pasta"
export QUINTARA_SERVIDOR_TESTE="127.0.0.1/$(cat "$pasta/porta")"
export QUINTARA_SERVIDOR_TESTE_PASTA="$pasta"

cd "$raiz/build"
ctest --output-on-failure
