#!/usr/bin/env bash
# The planner's day on the server ERPDB_TEST_PG_URL names, in a database of
# its own made for the run; skipped (ctest status 77) without a server.
#   planner_day_server.sh BIN_DIR WORK_DIR
set -euo pipefail
if [ -z "${ERPDB_TEST_PG_URL:-}" ]; then
    echo "no server: ERPDB_TEST_PG_URL is unset (scripts/test starts one)"
    exit 77
fi
name=erp_planner_day
case "$ERPDB_TEST_PG_URL" in
    *"/erp?"*) url=${ERPDB_TEST_PG_URL/\/erp\?//$name?} ;;
    *) echo "ERPDB_TEST_PG_URL does not name the database erp: $ERPDB_TEST_PG_URL" >&2; exit 1 ;;
esac
psql -q "$ERPDB_TEST_PG_URL" -c "DROP DATABASE IF EXISTS $name" -c "CREATE DATABASE $name"
trap 'psql -q "$ERPDB_TEST_PG_URL" -c "DROP DATABASE IF EXISTS $name" || true' EXIT
"$(dirname "$0")/planner_day.sh" "$1" "$2" "$url"
