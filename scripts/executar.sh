#!/usr/bin/env bash
# Installs what is missing, builds, creates the demo database on first use and starts the program.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
"$raiz/scripts/dependencias.sh"
"$raiz/scripts/compilar.sh"

# QUINTARA.INI beside the program (this machine, embedded) and the demo database, once.
"$raiz/build/bin/criabase" --demo --manter-existente

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Sem tela gráfica: o programa roda numa tela virtual (xvfb-run)."
  exec xvfb-run -a "$raiz/build/bin/financeiro" "$@"
fi
exec "$raiz/build/bin/financeiro" "$@"
