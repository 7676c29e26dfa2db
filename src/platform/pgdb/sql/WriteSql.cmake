# cmake -DSQL_DIR=... -DOUTPUT=... -P WriteSql.cmake: each sql/NAME.sql as the
# C string pgdb::sql::NAME.
set(text "// Written by WriteSql.cmake from sql/*.sql; edit those.\nnamespace pgdb::sql {\n")
foreach(name schema stored_code history demo_data)
  file(READ ${SQL_DIR}/${name}.sql body)
  string(FIND "${body}" ")erpdbsql\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${name}.sql holds the delimiter )erpdbsql\"")
  endif()
  string(APPEND text "extern const char ${name}[];\nconst char ${name}[] = R\"erpdbsql(${body})erpdbsql\";\n")
endforeach()
string(APPEND text "} // namespace pgdb::sql\n")
file(WRITE ${OUTPUT} "${text}")
