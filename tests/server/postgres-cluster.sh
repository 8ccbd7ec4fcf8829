#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the server's tests, the fleet and the load benchmark. Source this file,
# then `jj_pg_start` (sets JJ_PG_DIR and JJ_PG_URI) and `jj_pg_stop` (stops it and removes every file).
# The cluster lives in a temporary folder, runs as an unprivileged user (postgres when started by root),
# listens on a socket in that folder only (no TCP port) and trusts only that socket.
# JJ_PG_OPTIONS adds server settings ("-c name=value ..."); JJ_PG_MAX_CONNECTIONS defaults to 300.

jj_pg_bindir() {
  local dir
  dir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  [ -n "$dir" ] && [ -x "$dir/initdb" ] || return 1
  echo "$dir"
}

jj_pg_run() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

jj_pg_start() {
  local bindir
  bindir=$(jj_pg_bindir) || { echo "PostgreSQL's server programs are missing (apt-get install postgresql)" >&2; return 1; }
  JJ_PG_DIR=$(mktemp -d /tmp/jj-pg.XXXXXX)
  if [ "$(id -u)" -eq 0 ]; then chown postgres: "$JJ_PG_DIR"; fi
  if ! jj_pg_run "$bindir/initdb" -D "$JJ_PG_DIR/data" -U jj -A trust -E UTF8 --no-locale >"$JJ_PG_DIR/initdb.log" 2>&1; then
    cat "$JJ_PG_DIR/initdb.log" >&2
    return 1
  fi
  if ! jj_pg_run "$bindir/pg_ctl" -D "$JJ_PG_DIR/data" -l "$JJ_PG_DIR/server.log" -w -t 60 \
      -o "-k $JJ_PG_DIR -c listen_addresses='' -c max_connections=${JJ_PG_MAX_CONNECTIONS:-300} ${JJ_PG_OPTIONS:-}" \
      start >/dev/null; then
    cat "$JJ_PG_DIR/server.log" >&2
    return 1
  fi
  jj_pg_run "$bindir/createdb" -h "$JJ_PG_DIR" -U jj jj || return 1
  JJ_PG_URI="postgresql:///jj?host=$JJ_PG_DIR&user=jj"
  export JJ_PG_DIR JJ_PG_URI
}

jj_pg_stop() {
  [ -n "${JJ_PG_DIR:-}" ] && [ -d "$JJ_PG_DIR" ] || return 0
  local bindir
  if bindir=$(jj_pg_bindir) && [ -f "$JJ_PG_DIR/data/postmaster.pid" ]; then
    jj_pg_run "$bindir/pg_ctl" -D "$JJ_PG_DIR/data" -m fast -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$JJ_PG_DIR"
  unset JJ_PG_DIR JJ_PG_URI
}
