#!/usr/bin/env bash
# A throw-away PostgreSQL server reached over TCP, as the plant's server on
# the network is, for the tests of encrypted connections.
#   scripts/pg-tls.sh start DIR ADDRESS PORT   listening on ADDRESS:PORT only, without TLS;
#                                              makes DIR/root.crt (the office's root), the
#                                              server's certificate for ADDRESS signed by it,
#                                              and DIR/other-root.crt (a root that signed nothing)
#   scripts/pg-tls.sh tls DIR on|off           restarted with TLS on or off
#   scripts/pg-tls.sh stop DIR                 stopped, DIR removed
# Every role is trusted (no password).  The certificates are made as the
# README's connection section tells an office to.  Runs the server as the
# postgres user when started by root.  Exits 77 when the PostgreSQL programs
# or openssl are not installed.
set -euo pipefail
cmd="$1"
dir="$2"
bin=/usr/lib/postgresql/15/bin
[ -x "$bin/initdb" ] || { echo "no PostgreSQL programs in $bin" >&2; exit 77; }
command -v openssl >/dev/null || { echo "no openssl" >&2; exit 77; }
as_pg() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}
# A key and a certificate request on the P-256 curve (quick to make).
request() {  # key, subject, out
  openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj "$2" -keyout "$1" -out "$3" 2>/dev/null
}

case "$cmd" in
  start)
    address="$3"
    port="$4"
    mkdir -p "$dir"
    [ "$(id -u)" -eq 0 ] && chown postgres "$dir"
    as_pg "$bin/initdb" -D "$dir/data" -A trust -U rc -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1
    as_pg sh -c "echo 'host all all $address/32 trust' >>'$dir/data/pg_hba.conf'"
    echo "-k $dir -p $port -c listen_addresses=$address -c fsync=off -c full_page_writes=off" >"$dir/options"
    (
      cd "$dir"
      openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 3650 \
        -subj "/CN=office root" -keyout root.key -out root.crt 2>/dev/null
      request server.key "/CN=$address" server.csr
      echo "subjectAltName=IP:$address" >server.ext
      openssl x509 -req -in server.csr -CA root.crt -CAkey root.key -CAcreateserial -days 825 \
        -extfile server.ext -out server.crt 2>/dev/null
      openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 3650 \
        -subj "/CN=another root" -keyout other-root.key -out other-root.crt 2>/dev/null
      chmod 600 server.key
      [ "$(id -u)" -eq 0 ] && chown postgres server.key server.crt
      chmod 644 root.crt other-root.crt
    )
    as_pg "$bin/pg_ctl" -D "$dir/data" -w -l "$dir/log" -o "$(cat "$dir/options")" start >/dev/null
    ;;
  tls)
    options="$(cat "$dir/options")"
    [ "$3" = on ] && options="$options -c ssl=on -c ssl_cert_file=$dir/server.crt -c ssl_key_file=$dir/server.key"
    as_pg "$bin/pg_ctl" -D "$dir/data" -w -m fast stop >/dev/null
    as_pg "$bin/pg_ctl" -D "$dir/data" -w -l "$dir/log" -o "$options" start >/dev/null
    ;;
  stop)
    [ -d "$dir/data" ] && as_pg "$bin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
    rm -rf "$dir"
    ;;
esac
