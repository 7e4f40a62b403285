#!/usr/bin/env bash
# The month as a user lives it, on the real program: a copy of the executable in a temporary
# folder (so no real QUINTARA.INI is touched) on a fresh demo database, in a virtual screen,
# driven by keys and clicks as a person would. Afterwards the database, the PDF listing and the
# spreadsheet are checked from outside.
# Usage: mes_completo.sh FINANCEIRO CRIABASE
set -euo pipefail
financeiro="$1"
criabase="$2"
for comando in Xvfb xdotool isql-fb pdftotext; do
  command -v "$comando" > /dev/null || { echo "falta $comando"; exit 1; }
done

pasta=$(mktemp -d)
mkdir -p "$pasta/bin" "$pasta/Documents"
cp "$financeiro" "$criabase" "$pasta/bin/"
export HOME="$pasta" XDG_DATA_HOME="$pasta/dados" XDG_CONFIG_HOME="$pasta/config" FIREBIRD_LOCK="$pasta/lock"
export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 TZ=America/Sao_Paulo
unset QUINTARA_C QUINTARA_UNC
"$pasta/bin/criabase" --demo > /dev/null
banco="$pasta/dados/quintara/C/quintara/dados/quintara.bd"

tela=160
while [ -e "/tmp/.X11-unix/X$tela" ] || [ -e "/tmp/.X$tela-lock" ]; do tela=$((tela + 1)); done
export DISPLAY=":$tela"
Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
programa=""
terminar() {
  [ -n "$programa" ] && kill "$programa" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$pasta"
}
trap terminar EXIT
for _ in $(seq 50); do xdotool getdisplaygeometry > /dev/null 2>&1 && break; sleep 0.1; done

falha() {
  echo "FALHOU: $*"
  [ -f "$pasta/financeiro.log" ] && cat "$pasta/financeiro.log"
  # What the screen showed, for whoever reads the failure.
  command -v import > /dev/null && import -window root "${TMPDIR:-/tmp}/mes_completo_falha.png" 2>/dev/null || true
  exit 1
}
janela() { timeout 20 xdotool search --sync --onlyvisible --name "$1" | head -1; }
esperar() { janela "$1" > /dev/null || falha "a janela \"$1\" não apareceu"; }
clicar() { xdotool mousemove --window "$1" "$2" "$3" click "${4:-1}"; sleep 0.7; }
largura() { xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p'; }
# The business windows' buttons at the right end of their top row, by their distance from it.
direita() { local id; id=$(janela "$1"); clicar "$id" $(($(largura "$id") - $2)) 25; }
sair() { direita "$1" 40; }
teclar() { xdotool key --delay 60 "$@"; sleep 0.3; }
digitar() { xdotool type --delay 30 "$1"; sleep 0.2; }
# One value from the database, trimmed.
consultar() { printf "%s;\n" "$1" | isql-fb -q -user sysdba -password chavebase "$banco" | sed '/^ *$/d' | tail -1 | tr -d ' \r'; }

(cd "$pasta" && exec ./bin/financeiro) > "$pasta/financeiro.log" 2>&1 &
programa=$!
esperar "ZUK Administrativo"
principal=$(janela "ZUK Administrativo")

# The login, typed.
teclar ctrl+a
digitar GERENTE
teclar Return
digitar 1234
teclar Return
esperar "Usuário: \"GERENTE\""

# The month before the demo's as competência, picked in the panel with the arrow and stored with OK.
competencia=$(date -d "$(date +%Y-%m-01) -1 month" +%m/%Y)
clicar "$principal" 108 8
teclar Up
clicar "$principal" 140 212
esperar "Competência $competencia"

# A new expense in the chart of accounts: Insert starts it in "Tipo de Despesa", Enter moves on.
clicar "$principal" 98 58
esperar "Plano de Contas"
teclar Insert
for campo in "Teste" "Despesa do teste" "123,45" "7"; do
  digitar "$campo"
  teclar Return
done
teclar Down
sair "Plano de Contas"
sleep 1

# The payables: generate the month, settle the first one, add one by hand, print to PDF, step.
clicar "$principal" 276 58
esperar "Contas a Pagar"
pagar=$(janela "Contas a Pagar")
clicar "$pagar" 363 25
clicar "$pagar" 243 102
clicar "$pagar" 243 102 3
teclar Down Return
clicar "$pagar" 567 25
digitar "Conserto da porta"
teclar Return
digitar "1.250,75"
teclar Return
digitar "$(date -d "$(date +%Y-%m-01) -1 month" +15%m%y)"
teclar Return Return
digitar "Atualizado (pagar)"
teclar Return
clicar "$pagar" 791 363
direita "Contas a Pagar" 185
esperar "Output Options"
teclar Down Down Return
for _ in $(seq 50); do [ -s "$pasta/report.pdf" ] && break; sleep 0.2; done
clicar "$pagar" 227 24
sair "Contas a Pagar"
sleep 1

# The receivables of the month stepped to: filter by the first row's payment form, export.
clicar "$principal" 459 58
esperar "Contas a Receber"
receber=$(janela "Contas a Receber")
clicar "$receber" 400 110
clicar "$receber" 400 110 3
teclar Down Down Down Down Down Return
direita "Contas a Receber" 110
esperar "Salvar"
teclar Return
sleep 1
teclar Return
sair "Contas a Receber"
sleep 1

# Everything closed: the program ends.
clicar "$principal" 1081 58
for _ in $(seq 50); do kill -0 "$programa" 2>/dev/null || break; sleep 0.2; done
kill -0 "$programa" 2>/dev/null && falha "o programa não terminou"
programa=""
[ -s "$pasta/dados/quintara/erros.log" ] && falha "erros registrados: $(cat "$pasta/dados/quintara/erros.log")"

# The database, from outside.
[ "$(consultar "select count(*) from PLANODECONTAS where DESPESA = 'Despesa do teste' and VALORMEDIO12MESES = 123.45 and DIAVENCIMENTO = 7")" = "1" ] \
  || falha "a despesa nova do plano não está no banco"
planos=$(consultar "select count(*) from PLANODECONTAS")
geradas=$(consultar "select count(*) from CTAPAGAR where COMPETENCIA = '$competencia' and CODPLANOCT <> 0")
[ "$geradas" = "$planos" ] || falha "geradas $geradas contas para $planos despesas do plano"
[ "$(consultar "select count(*) from CTAPAGAR where COMPETENCIA = '$competencia' and SITUACAO = 'Pago' and CODPLANOCT <> 0 and SITUACAOORIGINAL is not null")" -ge 1 ] \
  || falha "nenhuma conta quitada"
[ "$(consultar "select count(*) from CTAPAGAR where DESCRICAO = 'Conserto da porta' and VALOR = 1250.75 and CODPLANOCT = 0")" = "1" ] \
  || falha "a conta lançada à mão não está no banco"
passo=$(date +%m/%Y)
[ "$(consultar "select COMPETENCIA from DADOSCORR")" = "$passo" ] || falha "a competência não avançou para $passo"

# The listing, read back.
pdftotext -layout "$pasta/report.pdf" - | grep -q "Relação de Despesas - Competência: $competencia" || falha "a listagem em PDF não tem o título"
pdftotext -layout "$pasta/report.pdf" - | grep -q "Conserto da porta" || falha "a listagem em PDF não tem a conta lançada"

# The spreadsheet, read by an independent reader.
planilha=$(ls "$pasta"/Documents/*.xls 2>/dev/null | head -1)
[ -n "$planilha" ] || falha "a planilha não foi gravada"
/usr/bin/python3 - "$planilha" <<'PY' || falha "a planilha não se lê"
import sys, xlrd
folha = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)
titulos = [folha.cell_value(0, c) for c in range(folha.ncols)]
assert titulos[0].strip() == "Data Venc.", titulos
assert folha.nrows >= 2, folha.nrows
PY
echo "mês completo: ok"
