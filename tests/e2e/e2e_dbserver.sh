# Shared by the end-to-end scripts that need a database server (sourced
# after e2e_common.sh): a PostgreSQL 15 cluster with PostGIS of our own in
# /tmp on a free port, run as "nobody" when we are root (initdb refuses
# root), with the user "surveyor" who logs in with $PG_PASSWORD, and the
# database "gis" holding three buildings in UTM 33N. It stops when the
# script ends.

PG_BIN=/usr/lib/postgresql/15/bin
PG_PASSWORD="Qx7'pw;e2e"

# As the server's user.
e2e_pg_run() {
  if [ -n "$PG_RUN_AS" ]; then runuser -u "$PG_RUN_AS" -- "$@"; else "$@"; fi
}

e2e_pg_stop() {
  [ -n "${PG_DATA:-}" ] && e2e_pg_run "$PG_BIN/pg_ctl" -D "$PG_DATA" -m immediate -w stop >/dev/null 2>&1
  [ -n "${PG_DIR:-}" ] && rm -rf "$PG_DIR"
}

# Sets PG_PORT; calls the script's fail when the server cannot start.
e2e_pg_start() {
  [ -x "$PG_BIN/initdb" ] || fail "PostgreSQL 15 is not installed (scripts/setup installs postgresql-15)"
  [ -f /usr/share/postgresql/15/extension/postgis.control ] \
    || fail "PostGIS is not installed (scripts/setup installs postgresql-15-postgis-3)"
  PG_DIR=$(mktemp -d /tmp/oriv-pg-e2e-XXXXXX) || fail "no folder for the server"
  PG_RUN_AS=
  if [ "$(id -u)" = 0 ]; then
    PG_RUN_AS=nobody
    chown nobody "$PG_DIR" || fail "cannot give the server's folder to nobody"
  fi
  trap 'e2e_pg_stop; [ -n "${E2E_WM:-}" ] && kill "$E2E_WM" 2>/dev/null; [ -n "${ORIV_E2E_KEEP:-}" ] || rm -rf "$WORK"' EXIT
  PG_PORT=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])') \
    || fail "no free port"
  printf '%s\n' "$PG_PASSWORD" >"$PG_DIR/pw"
  [ -z "$PG_RUN_AS" ] || chown nobody "$PG_DIR/pw"
  (cd "$PG_DIR" && e2e_pg_run "$PG_BIN/initdb" -D "$PG_DIR/data" -U surveyor --auth=scram-sha-256 \
    --pwfile="$PG_DIR/pw" -E UTF8 --no-sync >"$PG_DIR/initdb.log" 2>&1) || { cat "$PG_DIR/initdb.log" >&2; fail "initdb failed"; }
  PG_DATA="$PG_DIR/data"
  (cd "$PG_DIR" && e2e_pg_run "$PG_BIN/pg_ctl" -D "$PG_DATA" -l "$PG_DIR/server.log" -w -t 60 start \
    -o "-p $PG_PORT -k $PG_DIR -c listen_addresses=localhost -c fsync=off" >/dev/null) \
    || { cat "$PG_DIR/server.log" >&2; fail "the server did not start"; }
  PGPASSWORD=$PG_PASSWORD "$PG_BIN/psql" -X -q -v ON_ERROR_STOP=1 -h localhost -p "$PG_PORT" -U surveyor -d postgres \
    -c "CREATE DATABASE gis" || fail "cannot make the database"
  PGPASSWORD=$PG_PASSWORD "$PG_BIN/psql" -X -q -v ON_ERROR_STOP=1 -h localhost -p "$PG_PORT" -U surveyor -d gis -c "
CREATE EXTENSION postgis;
CREATE TABLE buildings(id serial PRIMARY KEY, name text, height_m double precision, geom geometry(Polygon, 32633));
INSERT INTO buildings(name, height_m, geom) VALUES
  ('Depot', 7.5, ST_GeomFromText('POLYGON((500000 5500000, 500020 5500000, 500020 5500010, 500000 5500010, 500000 5500000))', 32633)),
  ('Office', 21.0, ST_GeomFromText('POLYGON((500100 5500000, 500130 5500000, 500130 5500030, 500100 5500030, 500100 5500000))', 32633)),
  ('Shed', 3.2, ST_GeomFromText('POLYGON((500200 5500000, 500205 5500000, 500205 5500004, 500200 5500004, 500200 5500000))', 32633));
CREATE TABLE owners(id serial PRIMARY KEY, owner text);" || fail "cannot fill the database"
}
