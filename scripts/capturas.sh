#!/usr/bin/env bash
# Takes the README's screenshots from the demo database: the program runs from a temporary folder
# (nothing of this machine's is touched) in a virtual screen and is driven by xdotool; the
# pictures go to docs/capturas.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
"$raiz/scripts/dependencias.sh"
"$raiz/scripts/compilar.sh"
for pacote in xdotool imagemagick; do
  dpkg-query -W -f='${Status}' "$pacote" 2>/dev/null | grep -q "install ok installed" \
    || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$pacote" > /dev/null
done

pasta=$(mktemp -d)
destino="$raiz/docs/capturas"
mkdir -p "$pasta/bin" "$destino"
cp "$raiz/build/bin/financeiro" "$raiz/build/bin/criabase" "$pasta/bin/"
export HOME="$pasta" XDG_DATA_HOME="$pasta/dados" XDG_CONFIG_HOME="$pasta/config" QT_QPA_PLATFORM=xcb
"$pasta/bin/criabase" --demo > /dev/null

tela=140
while [ -e "/tmp/.X11-unix/X$tela" ]; do tela=$((tela + 1)); done
export DISPLAY=":$tela"
Xvfb "$DISPLAY" -screen 0 1280x800x24 > /dev/null 2>&1 &
xvfb=$!
trap 'kill "$programa" "$xvfb" 2>/dev/null || true; rm -rf "$pasta"' EXIT
sleep 1
(cd "$pasta" && exec ./bin/financeiro) > "$pasta/financeiro.log" 2>&1 &
programa=$!

janela() { xdotool search --sync --onlyvisible --name "$1" | head -1; }
clicar() { xdotool mousemove --window "$1" "$2" "$3" click "${4:-1}"; sleep 0.6; }
capturar() { sleep 1; import -window "$(janela "$1")" "$destino/$2.png"; }
# The business windows' buttons at the right end of their top row, by their distance from it.
direita() { local id largura; id=$(janela "$1"); largura=$(xdotool getwindowgeometry "$id" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p'); clicar "$id" $((largura - $2)) 25; }
sair() { direita "$1" 40; }

principal=$(janela "ZUK Administrativo")
xdotool windowactivate --sync "$principal" || true
xdotool key ctrl+a type GERENTE
xdotool key Return type 1234
xdotool key Return
sleep 1
capturar "Financeiro  -  Usuário" principal

clicar "$principal" 95 58           # Plano de Contas
capturar "Plano de Contas" plano-de-contas
sair "Plano de Contas"

clicar "$principal" 276 58          # Contas a pagar
capturar "Contas a Pagar" contas-a-pagar
direita "Contas a Pagar" 185        # Imprimir, then the preview the output options offer first
janela "Output Options" > /dev/null
xdotool key Return
capturar "Report Preview" listagem
xdotool key Escape
sleep 0.5
sair "Contas a Pagar"

clicar "$principal" 459 58          # Contas a receber
capturar "Contas a Receber" contas-a-receber
sair "Contas a Receber"

clicar "$principal" 642 58          # Fluxo de Caixa
capturar "Fluxo de Caixa" fluxo-de-caixa
xdotool key alt+a                   # Antecipação: a rate, the overdraft's, and the cover of the negative days
sleep 0.3
xdotool key alt+t ctrl+a type "2,5"
xdotool key alt+h ctrl+a type "8"
xdotool key alt+b
capturar "Fluxo de Caixa" fluxo-de-caixa-antecipacao
sair "Fluxo de Caixa"

clicar "$principal" 810 58          # Conciliação de Cartões, with the demo's statement imported
conciliacao=$(janela "Concilia")
clicar "$conciliacao" 298 24        # Adquirente: the demo's
xdotool key Down Return
clicar "$conciliacao" 78 54         # Importar extrato
janela "Importar extrato" > /dev/null
xdotool type "$pasta/bin/extrato-demonstracao.csv"
xdotool key Return
sleep 1.5
xdotool key Return
capturar "Concilia" conciliacao-de-cartoes
sair "Concilia"
echo "Capturas em $destino"
