#!/usr/bin/env bash
# A throw-away Firebird 3 server on 127.0.0.1 for the database tests.
#   scripts/fb-server.sh start DIR                 makes and starts it in DIR
#   scripts/fb-server.sh create DIR NAME [CHARSET] an empty database DIR/NAME.fdb
#                                                  (default character set UTF8,
#                                                  writes not forced to disk)
#   scripts/fb-server.sh stop DIR                  stops it and removes DIR
# Port VELDARO_TEST_FB_PORT (3051), user SYSDBA, password
# VELDARO_TEST_FB_PASSWORD (masterkey). DIR holds the server's own root
# (firebird.conf, security database, lock files), so neither the Debian
# service nor /etc/firebird is used and two servers on two ports run side by
# side. As root the server runs as the firebird user, which owns DIR.
set -euo pipefail
cmd="$1"
dir="$(realpath -m "$2")"
port="${VELDARO_TEST_FB_PORT:-3051}"
password="${VELDARO_TEST_FB_PASSWORD:-masterkey}"
lib=/usr/lib/x86_64-linux-gnu/firebird/3.0
as_fb() {
  if [ "$(id -u)" -eq 0 ]; then setpriv --reuid firebird --regid firebird --init-groups -- "$@"; else "$@"; fi
}
fb_env() {
  as_fb env FIREBIRD="$dir/root" FIREBIRD_LOCK="$dir/lock" FIREBIRD_TMP="$dir/tmp" "$@"
}

case "$cmd" in
  start)
    mkdir -p "$dir/root" "$dir/lock" "$dir/tmp"
    for f in plugins UDF lib firebird.msg fbtrace.conf; do ln -s "$lib/$f" "$dir/root/$f"; done
    # The character sets (KSC_5601 among them) are not found through a
    # linked module: a copy.
    mkdir "$dir/root/intl"
    cp "$lib/intl/libfbintl.so" "$dir/root/intl/"
    cp /etc/firebird/3.0/plugins.conf "$dir/root/"
    cp /var/lib/firebird/3.0/system/security3.fdb "$dir/root/security3.fdb"
    cat >"$dir/root/firebird.conf" <<EOF
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $dir/root/security3.fdb
ServerMode = Super
UdfAccess = None
DatabaseAccess = Restrict $dir
EOF
    cat >"$dir/root/databases.conf" <<EOF
security.db = $dir/root/security3.fdb
{
	RemoteAccess = false
}
EOF
    [ "$(id -u)" -eq 0 ] && chown -R firebird:firebird "$dir"
    # SYSDBA's password, through the embedded engine (no server, no check).
    echo "create or alter user SYSDBA password '$password' using plugin Srp; commit;" |
      fb_env isql-fb -q -user SYSDBA "$dir/root/security3.fdb" >"$dir/setup.log" 2>&1
    # Each step execs the next, so the pid written is the server's.
    fb_env sh -c 'echo $$ >"$1/pid"; exec /usr/sbin/firebird' sh "$dir" </dev/null >"$dir/log" 2>&1 &
    for _ in $(seq 100); do
      if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then exit 0; fi
      sleep 0.1
    done
    echo "fb-server.sh: the server on port $port did not answer (log: $dir/log)" >&2
    exit 1
    ;;
  create)
    name="$3"
    charset="${4:-UTF8}"
    echo "create database 'localhost/$port:$dir/$name.fdb' user 'SYSDBA' password '$password'
          page_size 8192 default character set $charset; quit;" |
      isql-fb -q -ch UTF8 >/dev/null
    # A throw-away database need not reach the disk at each commit (the test
    # cluster of PostgreSQL runs with fsync=off likewise).
    gfix -user SYSDBA -password "$password" -write async "localhost/$port:$dir/$name.fdb"
    ;;
  stop)
    if [ -f "$dir/pid" ]; then
      pid="$(cat "$dir/pid")"
      kill "$pid" 2>/dev/null || true
      # It may ignore the first TERM while a client was connected.
      for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      kill -9 "$pid" 2>/dev/null || true
    fi
    rm -rf "$dir"
    ;;
  *)
    echo "usage: $0 start|create|stop DIR [NAME [CHARSET]]" >&2
    exit 2
    ;;
esac
