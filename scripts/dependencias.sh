#!/usr/bin/env bash
# Installs the Debian packages the program, its build and its tests need, when any is missing.
set -euo pipefail

PACOTES=(
  g++ cmake make
  qt6-base-dev qt6-base-dev-tools libgl-dev
  firebird3.0-server-core firebird3.0-server firebird3.0-utils libfbclient2 firebird-dev
  libxlsxwriter-dev libminizip-dev qt6-charts-dev libqt6opengl6-dev qt6-translations-l10n
  python3-xlrd python3-openpyxl python3-ofxparse
  xvfb xauth xdotool poppler-utils fonts-dejavu-core fonts-liberation
)

faltando=()
for pacote in "${PACOTES[@]}"; do
  dpkg-query -W -f='${Status}' "$pacote" 2>/dev/null | grep -q "install ok installed" || faltando+=("$pacote")
done

if [ ${#faltando[@]} -gt 0 ]; then
  echo "Instalando: ${faltando[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${faltando[@]}"
fi
