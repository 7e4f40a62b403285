#!/usr/bin/env bash
# A Firebird 3 server of the test run's own, as the stations reach the central server: its own
# configuration, port, lock, temporary and data folders under PASTA, so a server the machine
# already runs is never touched. It maps the system's path of the main database to a file in
# PASTA/dados and gives SYSDBA the system's password. The tests stop, freeze and restart it
# through this script.
#
#   servidor-teste.sh start|stop|freeze|thaw|restart PASTA
#
# PASTA/porta holds the port, PASTA/pid the server's process id.
set -euo pipefail

comando=${1:-}
pasta=${2:-}
[ -n "$comando" ] && [ -n "$pasta" ] || { echo "uso: $0 start|stop|freeze|thaw|restart PASTA" >&2; exit 2; }

# The package's root (under the machine's multiarch folder, e.g. /usr/lib/x86_64-linux-gnu).
RAIZ_FIREBIRD=$(dirname "$(ls -d /usr/lib/*/firebird/3.0/firebird.msg | head -n 1)")
SERVIDOR=/usr/sbin/firebird
SENHA=chavebase

mkdir -p "$pasta"
pasta=$(cd "$pasta" && pwd)
raiz=$pasta/raiz
dados=$pasta/dados

# The server's own root: configuration files read from $FIREBIRD; plugins and messages are the
# package's, linked in; the character sets' library is copied (through a linked folder the engine
# reports WIN1252 as not installed).
export FIREBIRD=$raiz FIREBIRD_LOCK=$pasta/lock FIREBIRD_TMP=$pasta/tmp

responde() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
# A process left as a zombie (nobody reaped it) has ended.
vivo() { [ -r "/proc/$1/stat" ] && [ "$(cut -d' ' -f3 "/proc/$1/stat")" != Z ]; }
pid_atual() { [ -s "$pasta/pid" ] && vivo "$(cat "$pasta/pid")" && cat "$pasta/pid"; }

preparar() {
  mkdir -p "$raiz" "$FIREBIRD_LOCK" "$FIREBIRD_TMP" "$dados"
  cp "$RAIZ_FIREBIRD/plugins.conf" "$raiz/plugins.conf"
  for parte in plugins UDF firebird.msg; do ln -sfn "$RAIZ_FIREBIRD/$parte" "$raiz/$parte"; done
  mkdir -p "$raiz/intl"
  cp "$RAIZ_FIREBIRD/intl/libfbintl.so" "$raiz/intl/"
  cat > "$raiz/firebird.conf" <<EOF
RemoteServicePort = $1
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $dados/security3.fdb
UdfAccess = None
EOF
  # The stations open the system's Windows path of the main database; the alias leads it to a file here.
  cat > "$raiz/databases.conf" <<EOF
security.db = $dados/security3.fdb
C:\\quintara\\dados\\quintara.bd = $dados/quintara.fdb
EOF
  if [ ! -s "$dados/security3.fdb" ]; then
    # The embedded engine needs no password: it creates the user database and SYSDBA.
    printf "create database '%s' user SYSDBA;\ncreate user SYSDBA password '%s';\ncommit;\n" \
      "$dados/security3.fdb" "$SENHA" | isql-fb -q -bail > "$pasta/seguranca.log" 2>&1 ||
      { echo "Não foi possível criar o banco de usuários do servidor de teste (ver $pasta/seguranca.log)." >&2; exit 1; }
  fi
}

# A port no one answers on, kept for restarts.
escolher_porta() {
  if [ -s "$pasta/porta" ]; then cat "$pasta/porta"; return; fi
  local porta
  for _ in $(seq 50); do
    porta=$((20000 + RANDOM % 12000))  # below the ports the system hands out for connections
    responde "$porta" || { echo "$porta" > "$pasta/porta"; echo "$porta"; return; }
  done
  echo "Nenhuma porta livre para o servidor de teste." >&2
  exit 1
}

iniciar() {
  if pid_atual > /dev/null; then return; fi
  local porta
  porta=$(escolher_porta)
  preparar "$porta"
  setsid "$SERVIDOR" < /dev/null >> "$pasta/servidor.log" 2>&1 &
  echo $! > "$pasta/pid"
  for _ in $(seq 100); do
    responde "$porta" && return
    pid_atual > /dev/null || break
    sleep 0.1
  done
  echo "O servidor Firebird de teste não respondeu na porta $porta (ver $pasta/servidor.log)." >&2
  exit 1
}

parar() {
  local pid
  pid=$(pid_atual) || { rm -f "$pasta/pid"; return; }
  kill -CONT "$pid" 2>/dev/null || true
  kill -TERM "$pid" 2>/dev/null || true
  for _ in $(seq 100); do
    vivo "$pid" || break
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
  while vivo "$pid"; do sleep 0.05; done
  rm -f "$pasta/pid"
}

sinal() {
  local pid
  pid=$(pid_atual) || { echo "O servidor de teste não está rodando." >&2; exit 1; }
  kill "-$1" "$pid"
}

case "$comando" in
  start) iniciar ;;
  stop) parar ;;
  freeze) sinal STOP ;;
  thaw) sinal CONT ;;
  restart) parar; iniciar ;;
  *) echo "comando desconhecido: $comando" >&2; exit 2 ;;
esac
