#!/usr/bin/env bash
# Starts the Firebird server of this machine, for the tests that go through a real server as the
# stations do with the central server, and gives its SYSDBA the system's password. Needs root.
set -euo pipefail

# The server listens on "localhost", which is ::1 or 127.0.0.1 depending on /etc/hosts.
escutando() { (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null || (exec 3<>/dev/tcp/::1/3050) 2>/dev/null; }
# A guard left as a zombie by an ended session does not count.
guarda_viva() { ps -C fbguard -o stat= 2>/dev/null | grep -qv '^Z'; }

if ! escutando; then
  install -d -o firebird -g firebird -m 0770 /tmp/firebird /run/firebird3.0
  guarda_viva || runuser -u firebird -- env FIREBIRD_LOCK=/tmp/firebird /usr/sbin/fbguard -daemon -forever
  for _ in $(seq 100); do escutando && break; sleep 0.2; done
  escutando || { echo "O servidor Firebird não respondeu na porta 3050." >&2; exit 1; }
fi

# The package gives SYSDBA a random password (kept in SYSDBA.password); the system uses its own.
senha_do_pacote=$( (. /etc/firebird/3.0/SYSDBA.password 2>/dev/null && echo "${ISC_PASSWORD:-}") || true)
pasta=$(mktemp -d)
chmod 0777 "$pasta"
trap 'rm -rf "$pasta"' EXIT
for senha in chavebase "$senha_do_pacote"; do
  if printf "create database 'localhost:%s/acerto.fdb' user 'SYSDBA' password '%s';\nalter user SYSDBA password 'chavebase';\ncommit;\ndrop database;\n" \
       "$pasta" "$senha" | isql-fb -q -bail > /dev/null 2>&1; then
    exit 0
  fi
done
echo "Não foi possível usar o SYSDBA do servidor Firebird com a senha do sistema." >&2
exit 1
