#!/usr/bin/env python3
"""Writes demo_data.sql from an embedded demo database, so that a planner sees
the same demo on both databases:

    erpdb init /tmp/demo.db --demo
    src/platform/pgdb/sql/demo_data.py /tmp/demo.db > src/platform/pgdb/sql/demo_data.sql
"""
import datetime
import sqlite3
import sys

EPOCH = datetime.datetime(1899, 12, 30)


def literal(value, declared):
    # Oracle holds no empty text: it is null there, and so here.
    if value is None or value == "":
        return "NULL"
    if declared == "DATE":
        moment = EPOCH + datetime.timedelta(days=value)
        moment = (moment + datetime.timedelta(microseconds=500000)).replace(microsecond=0)
        return "'%s'" % moment.strftime("%Y-%m-%d %H:%M:%S")
    if isinstance(value, (int, float)):
        return repr(value)
    text = str(value)
    if not any(ord(c) < 32 for c in text):
        return "'%s'" % text.replace("'", "''")
    # Control characters (the scales' start and end marks, line breaks of SQL
    # texts) as escapes: the file must survive being built into the program.
    escaped = text.replace("\\", "\\\\").replace("'", "\\'")
    return "E'%s'" % "".join("\\x%02X" % ord(c) if ord(c) < 32 else c for c in escaped)


def main(path):
    db = sqlite3.connect(path)
    out = [
        "-- The demo rows of the embedded database (DemoData), written by demo_data.py.",
        "-- Job 1 is due at 03:00 of the day after the demo is made, as there.",
        "",
        "DELETE FROM KAVRO.CONFIG_KAVRO;",
    ]
    tables = [row[0] for row in db.execute(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'KAVRO%' ORDER BY rowid")]
    for stored in tables:
        schema, table = stored.split("__", 1)
        columns = list(db.execute("SELECT name, type FROM pragma_table_info(?) ORDER BY cid",
                                  (stored,)))
        names = [c[0] for c in columns]
        rows = list(db.execute("SELECT %s FROM %s ORDER BY 1" % (", ".join(names), stored)))
        if not rows:
            continue
        out.append("")
        out.append("INSERT INTO %s.%s (%s) VALUES" % (schema, table, ", ".join(names)))
        values = []
        for row in rows:
            values.append("    (%s)" % ", ".join(
                literal(v, c[1]) for v, c in zip(row, columns)))
        out.append(",\n".join(values) + ";")

    for job in db.execute("SELECT JOB, LOG_USER, PRIV_USER, SCHEMA_USER, TOTAL_TIME, BROKEN, "
                          "INTERVAL, FAILURES, WHAT FROM DBA_JOBS ORDER BY JOB"):
        out.append("")
        out.append("INSERT INTO public.DBA_JOBS (JOB, LOG_USER, PRIV_USER, SCHEMA_USER, LAST_DATE, "
                   "NEXT_DATE, TOTAL_TIME, BROKEN, INTERVAL, FAILURES, WHAT) VALUES")
        out.append("    (%s, %s, %s, %s, date_trunc('day', public.erp_sysdate()) - interval "
                   "'21 hours', date_trunc('day', public.erp_sysdate()) + interval '27 hours', "
                   "%s, %s, %s, %s, %s);" % tuple(literal(v, None) for v in job))

    out.append("")
    out.append("-- Sequences continue after the highest demo key.")
    for name, last in db.execute("SELECT NAME, LAST_VALUE FROM ERPDB_SEQUENCE "
                                 "WHERE LAST_VALUE > 0 ORDER BY NAME"):
        out.append("SELECT setval('%s', %d);" % (name.lower(), last))
    print("\n".join(out))


if __name__ == "__main__":
    main(sys.argv[1])
